#pragma once
// Comparisons: each emitter takes the left operand from depth 2 and the right one from depth 1
// of the operand stack, loads them into the registers of its runtime routine, calls it, and
// pushes the boolean result as a byte on the run-time stack. The call line carries the
// boolean-call tag, by which a following conditional jump recognises the comparison.
//
// leftTyp and rightTyp are the operands' own type codes, as the parser had them before it chose
// the family; they only select sign extension. The equality emitters take them too, so that a
// SHORTINT or INTEGER meets a wider operand with its sign (callers without types pass none).

#include "front/compiler_tables.h"

// BYTE, BOOLEAN and CHAR: R16 with R20, unsigned.
void EmitCompareByteEqual();
void EmitCompareByteNotEqual();
void EmitCompareByteLess();
void EmitCompareByteLessOrEqual();
void EmitCompareByteGreater();
void EmitCompareByteGreaterOrEqual();

// WORD (all operators) and SHORTINT, INTEGER ("=" and "<>"): WA with WB.
void EmitCompareWordEqual(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareWordNotEqual(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareWordLess(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareWordLessOrEqual(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareWordGreater(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareWordGreaterOrEqual(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);

// SHORTINT and INTEGER orderings: WA with WB, signed.
void EmitCompareIntegerLess(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitCompareIntegerLessOrEqual(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitCompareIntegerGreater(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitCompareIntegerGreaterOrEqual(TTypeCode leftTyp, TTypeCode rightTyp);

// TRIPLET and LONGINT (all operators), SINGLE ("=" and "<>"): LA with LB, signed.
void EmitCompareLongintEqual(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareLongintNotEqual(TTypeCode leftTyp = tyNone, TTypeCode rightTyp = tyNone);
void EmitCompareLongintLess(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitCompareLongintLessOrEqual(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitCompareLongintGreater(TTypeCode leftTyp, TTypeCode rightTyp);
void EmitCompareLongintGreaterOrEqual(TTypeCode leftTyp, TTypeCode rightTyp);

// SINGLE orderings: the right operand in LA, the left one in LB.
void EmitCompareSingleLess();
void EmitCompareSingleLessOrEqual();
void EmitCompareSingleGreater();
void EmitCompareSingleGreaterOrEqual();

// Strings: both already lie on the run-time stack, and the routine takes them from there.
void EmitCompareStringEqual();
void EmitCompareStringNotEqual();
void EmitCompareStringLess();
void EmitCompareStringLessOrEqual();
void EmitCompareStringGreater();
void EmitCompareStringGreaterOrEqual();

// Widens the A and B long accumulators from SHORTINT or INTEGER (R24 is the scratch register);
// writes nothing for other type codes.
void SignExtendToLong(TTypeCode aTyp, TTypeCode bTyp);
// Widens R16 into R17 (left) and R20 into R21 (right) for each operand that is a SHORTINT.
void SignExtendShortintToWord(TTypeCode leftTyp, TTypeCode rightTyp);
