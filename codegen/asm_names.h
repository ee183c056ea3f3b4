#pragma once
// Assembler names of the module's symbols ("<module>|<owner>|<name>" and its shorter forms) and
// the Y displacement of variables that live in a routine's frame on the run-time stack.

#include <cstdint>
#include <string>

std::string SymbolAsmName(uint16_t id);
// `name`, a name formed for symbol id, with "|" in front when the symbol is no routine and the
// assembler would read the name as a number ("CH" is $C, "X1" is 1, "B" and "H" are 0) or as a
// register ("R5"): with scoped names off the plain name of a variable can look like one. No
// Pascal name holds "|", so the spelling cannot meet another symbol's. Routine labels begin
// with "@" and keep their plain names.
std::string NumberSafeAsmName(uint16_t id, const std::string& name);
// The part of the non-external name before the symbol's own name; "" for an external symbol.
std::string SymbolScopePrefix(uint16_t id);
// "<owner>|<name>" or the plain name, never with the module part.
std::string OwnerScopedName(uint16_t id);
// For a frame variable: its displacement from Y in decimal, after a comment line naming the
// variable. For any other symbol: its assembler name, and nothing is written.
std::string FrameDisplacementText(uint16_t id);
// True when an access of `size` bytes to a frame variable stays within ldd/std reach (Y+63).
bool FrameOffsetFits(uint16_t id, uint16_t size);
// The displacement itself (no line written); meaningful for frame variables.
int16_t FrameDisplacement(uint16_t id);

// ProgramName followed by "|" when scoped names are on, else "".
std::string GetUnitPrefix();
// "@<asmname>:" as a raw line.
void EmitProcLabel(uint16_t id);
// ".jmp @<asmname>".
void EmitJumpToProc(uint16_t id);
