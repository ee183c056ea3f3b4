#pragma once
// The predeclared procedures: each reads its arguments by its own rules (expressions,
// designators whose address is wanted, names of pointer variables, I/O registers and bits) and
// asks the code generator for its one operation. Nothing is left on the operand stack. Also the
// single-step increment and decrement of a variable that INC, DEC and the FOR loop share.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "compiler/block_parser.h"
#include "front/symbol_reader.h"

// The numbers of the predeclared procedures, as the initialisation enters them.
namespace StandardProcedureNumber {
constexpr uint16_t Inc = 5;
constexpr uint16_t Dec = 6;
constexpr uint16_t Move = 7;
constexpr uint16_t FillChar = 8;
constexpr uint16_t E2Write = 9;
constexpr uint16_t E2BlockRead = 10;
constexpr uint16_t Insert = 11;
constexpr uint16_t Delete = 12;
constexpr uint16_t New = 13;
constexpr uint16_t Mark = 14;
constexpr uint16_t Release = 15;
constexpr uint16_t GetMem = 16;
constexpr uint16_t E2BlockWrite = 17;
constexpr uint16_t Wdr = 18;
constexpr uint16_t Sleep = 19;
constexpr uint16_t Out = 20;
constexpr uint16_t InterruptEntry = 21;
constexpr uint16_t InterruptExit = 22;
constexpr uint16_t Ei = 23;
constexpr uint16_t Di = 24;
constexpr uint16_t SetIoBit = 25;
constexpr uint16_t ClrIoBit = 26;
constexpr uint16_t ToggleBit = 27;
constexpr uint16_t StrAdd = 46;
constexpr uint16_t Breaker = 47;
} // namespace StandardProcedureNumber

// A statement calling the predeclared procedure with that number, from the symbol after its
// name. context: the block being compiled (the interrupt procedures name its routine); fsys: the
// statement's followers. Errors end the compile.
void StandardProcedure(TBlockContext& context, uint16_t number, const TSymbolSet& fsys);

// Adds one to the variable, or subtracts one (isDec), by item's type. pushFirst: the variable at
// index is entered here (the FOR loop); otherwise its designator's address is on the operand
// stack already (INC and DEC).
void IncDecVariable(const TItem& item, uint16_t index, bool isDec, bool pushFirst);
