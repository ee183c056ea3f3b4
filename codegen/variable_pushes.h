#pragma once
// Variables as operands: what the parser's variable references enter on the operand stack (most
// of them without code; strings are copied onto the run-time stack at once), the address of a
// routine, a function's result on its way back to the caller, and the passing of actual
// parameters on the run-time stack or into a routine's static parameter cells.

#include <cstdint>

#include "front/compiler_tables.h"

// The variable's address as an operand; no code.
void PushAddress(uint16_t id);
// The routine's word address, pushed.
void PushCodeAddress(uint16_t id);
// A variable as an operand: values without code, records and arrays by address, strings pushed.
void PushVariable(TTypeCode typ, uint16_t id);
// The variable a VAR parameter (or a dereferenced pointer) designates.
void PushVarParam(TTypeCode typ, uint16_t id);
// After the call of a static function: its result registers pushed as the top operand says.
void PushReturnedValue(uint16_t id);
// Writes nothing: a stack-frame function's string result is on the run-time stack already and
// needs no push.
void LeaveStringResultOnStack();
// At a static function's end: its result variable into the result registers.
void LoadFunctionResult(uint16_t id);
// A value parameter of a stack-frame routine, widened or cut to the formal's size; value is the
// caller's stack byte count, kept as the entries' Value.
void PushParameter(TTypeCode formalTyp, TTypeCode actualTyp, uint16_t formalId, int32_t value);
// The address of a VAR argument: pushed for a stack-frame routine, else into the parameter's cell.
void PassAddressParam(uint16_t formalId);
