#pragma once
// The loaders: code that brings one operand of the operand stack into a register, a register
// pair or a register group, choosing the cheapest sequence for its class and kind: a pop
// (through the push/pop peephole), a direct load of a global, a program-memory read of a typed
// constant, a frame read relative to Y, a read through a pointer, or immediate loads of a
// literal. Narrower values are widened with zeros; wider values on the run-time stack are cut
// by popping their surplus bytes into R15. A loader never removes the entry: the caller lowers
// the operand count afterwards.

#include "codegen/operand_stack.h"
#include "codegen/registers.h"

#include <cstdint>

// The operand's value, or its lowest byte, into reg.
void LoadOperandByte(uint8_t depth, TByteRegister reg);
// The operand's value, or its lower two bytes, into pair (WA, WB or Z).
void LoadOperandWord(uint8_t depth, TRegisterPair pair);
// The operand widened to four bytes into group.
void LoadOperandLong(uint8_t depth, TRegisterGroup group);
// The loader for addresses and pointers, into pair (WA, WB, X or Z): a class-9 entry's
// address, a word entry's value, and for a VAR parameter or pointer entry the address it holds.
// Sets ExprInFlash from the entry. Z is used freely whatever the pair; save is always false.
void LoadOperandPair(uint8_t depth, TRegisterPair pair, bool save);
// The word at the program-memory address in Z into pair: a pointer that lies in program
// memory, once Z holds its address. R0, and R15 where the device lacks the LPM forms
// with a destination register, are used on the way.
void ReadProgramWordThroughZ(TRegisterPair pair);
// The top operand's pointer or address into Z, pushed with ".PushZ" and entered as a word on
// the run-time stack in its place.
void PushPointerInZ();
void PushAddressInZ();
// The result in R16, WA or LA, by its class (a byte, a long, else a word), pushed with the
// tagged push that the pops look for (written `text` where that differs) and entered as the top
// operand, on the run-time stack.
void PushResult(TOperandClass cls, uint8_t inFlash = 0, const char* text = nullptr);
// Whether the load in LastLoadText already stands in one of the last lines with nothing in
// between that could have changed its register.
bool IsRecentLoad();
