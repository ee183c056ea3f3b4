#pragma once
// Calls of the routines a program declares: the actual parameters, checked against the formal
// ones and passed either on the run-time stack (a routine whose parameters live in its frame)
// or into the parameters' static cells; the caller's run-time stack estimate; the call itself;
// and, for a function, its result as the operand on top.

#include <cstdint>

#include "front/symbol_reader.h"

// Forgets the calls the last compile recorded.
void ResetRoutineCalls();

// From the symbol after the routine's name (at index, level 1 or deeper) to the end of its
// argument list. Errors end the compile.
void CallRoutine(const TSymbolSet& fsys, uint16_t index);
