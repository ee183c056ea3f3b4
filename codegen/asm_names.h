#pragma once
// Assembler names of the module's symbols ("<module>|<owner>|<name>" and its shorter forms) and
// the Y displacement of variables that live in a routine's frame on the run-time stack.

#include "codegen/registers.h"

#include <array>
#include <cstdint>
#include <string>

// Frame bytes and function-result size of the routine open at each level under {#K+}, and the
// routine itself, set by the block parser; the frame addressing of outer variables walks them.
struct TFrameLevels {
  std::array<uint16_t, 8> LevelParamSize{};
  std::array<uint16_t, 8> LevelLocalSize{};
  std::array<uint16_t, 8> Routine{};
};
extern TFrameLevels FrameLevels;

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
// The displacement itself (no line written); meaningful for frame variables of the current
// routine.
int16_t FrameDisplacement(uint16_t id);

// A frame variable of an enclosing routine. Its frame does not lie at a fixed distance from the
// current one (operands may be pending, a sibling or the routine itself may be the caller), so
// it is reached through the frame links instead of from Y; FrameOffsetFits is false for it.
bool IsOuterFrameVariable(uint16_t id);
// pair (Z or X) := the top of the frame `levelsOut` levels out from the current routine:
// the address just above its parameters, where a nested routine's link lies. 0 is the current
// routine's own frame; each further level follows one link. Changes R0 when it follows one.
void EmitFrameTop(int levelsOut, TRegisterPair pair);
// pair (Z or X) := the address of a frame variable of an enclosing routine, after the
// comment line naming it. A variable whose frame the links do not lead to ends the compile.
void EmitOuterFrameAddress(uint16_t id, TRegisterPair pair);
// The routine open at `level` that has no link while the current routine needs the frame of
// the routine at `reachedLevel`: a routine nested in that one without a frame ({#K-}) breaks
// the chain of links. 0 when the links lead there.
uint16_t FrameChainBreak(int reachedLevel);

// ProgramName followed by "|" when scoped names are on, else "".
std::string GetUnitPrefix();
// "@<asmname>:" as a raw line.
void EmitProcLabel(uint16_t id);
// ".jmp @<asmname>".
void EmitJumpToProc(uint16_t id);
