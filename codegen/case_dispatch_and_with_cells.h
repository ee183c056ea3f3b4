#pragma once
// The code of CASE and WITH statements: the selector load and the dispatch through a table in
// program memory (a dense jump table or a table of value ranges, searched by the runtime
// routines __jpTable and __switchbyte), and the WITH cells, the data words that hold the
// address of each open record while its statement runs.

#include <cstdint>
#include <string>
#include <vector>

#include "front/compiler_tables.h"

// The selector on top of the operand stack into R16, or into WA for a WORD or INTEGER selector,
// whose high byte must be checked before the dispatch (EmitSelectorHighByteTest); drops it.
void LoadCaseSelector(TTypeCode selectorType);
// A selector wider than a byte matches no label when its high byte is not zero: jumps to
// noMatchLabel (the code after the dispatch call) then.
void EmitSelectorHighByteTest(uint16_t noMatchLabel);
// The dispatch call; n receives the label under which the caller writes the table.
void EmitSwitchByte(uint16_t& n);
void EmitJumpTable(uint16_t& n);

// The assembler name of WITH cell n, with the module prefix when names are scoped.
std::string WithCellName(uint16_t n);
// The record address pushed last goes into WITH cell n.
void StoreWithPointer(uint16_t n);
// The address of the field at offset in the record of WITH cell n, pushed and entered as an
// operand: one byte in the 8-bit address mode, else a word.
void LoadWithPointer(uint16_t n, uint16_t offset);

// A call that may run the caller's own WITH statements again (recursion) would overwrite the
// cells of the records the caller has open: their addresses are pushed before the call...
void SaveWithCells(const std::vector<uint16_t>& cells);
// ...and put back after it. resultBytes: the bytes of a result the callee left on the run-time
// stack above them (0 to 4), taken off meanwhile and pushed again unchanged; more than 4 for a
// string, of whatever length, which is moved up over them instead.
void RestoreWithCells(const std::vector<uint16_t>& cells, uint16_t resultBytes);
