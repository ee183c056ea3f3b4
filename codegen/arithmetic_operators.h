#pragma once
// Arithmetic and logic operators: each emitter takes the left operand from depth 2 and the
// right one from depth 1 of the operand stack. Two literal operands are folded into one literal
// at compile time; otherwise the operands are loaded into the accumulators, the result is
// computed inline or by a runtime routine, pushed on the run-time stack and entered as the new
// operand. leftTyp and rightTyp are the operands' own type codes; they only select sign
// extension.

#include "front/compiler_tables.h"
#include "front/symbol_reader.h"

bool EmitAddByte();
bool EmitSubByte();
// The word and long additions, subtractions and logic operators take the operands' types too:
// a SHORTINT or INTEGER operand meets a wider one with its sign (callers without types pass
// none and get the operands as loaded).
void EmitAddWord(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitSubWord(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitAddLongint(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitSubLongint(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitAddSingle();
void EmitSubSingle();
void EmitMulSingle();
void EmitDivSingle();
// A byte product is a word with the hardware multiplier (the parser then takes WORD), else the
// low byte.
void EmitMulByte();
void EmitDivByte();
void EmitMulWord(bool isSigned, TTypeCode leftTyp, TTypeCode rightTyp);
void EmitDivWord(bool isSigned, TTypeCode leftTyp, TTypeCode rightTyp);
// MOD of bytes and words; a signed remainder takes the sign of the left operand.
void EmitModWord(bool isSigned = false, TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitMulLongint(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitDivLongint(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitModLongint(TTypeCode leftTyp, TTypeCode rightTyp);
// op: syAnd, syOr, syXor, syShl, syShr, syRr or syRl.
void EmitLogicByte(TSymbolCode op);
void EmitLogicWord(TSymbolCode op, TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitLogicLongint(TSymbolCode op, TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
// "+" giving a string; the strings lie on the run-time stack and the result replaces them.
void EmitAddStringString();
void EmitAddStringChar();
void EmitAddCharString();
void EmitAddCharChar();
// Unary minus of the top operand; a negated BYTE, SHORTINT, WORD or CHAR becomes INTEGER.
void EmitNegate(TTypeCode& typ);

// The compile-time value of left op right on 32-bit literal values, as the folding computes it.
// Rotations are never folded (false). REAL operands are values in the target's real format.
bool FoldLiteralOperator(TSymbolCode op, bool real, int32_t left, int32_t right, int32_t& result);
