#pragma once
// Seeded random programs in the subset that both this dialect and Free Pascal accept, to be
// compared line by line with Free Pascal (support/differential_run.h).
//
// The base programs hold statements over arrays of records, record fields, typed constants,
// designators nested in indexes, WITH statements, VAR parameters and calls of {#K+} and {#K-}
// functions inside indexes and conditions: the places where shared address code and the state
// the code generator carries from one designator to the next go wrong without an error.
//
// Corners add declarations and statements of their own to the base:
// - Literals: expressions that mix variables with literal-only subexpressions and named
//   constants (`TI1-100*3`, `(1 SHL 8) + TW1`, `CB * 2`), with and without blanks, and the
//   results assigned, printed and compared in every integer type that holds them.
// - Strings: COPY, DELETE, INSERT and POS, and FILLCHAR and MOVE on a 300-byte array, with
//   positions and counts of every value of BYTE, SHORTINT, WORD and INTEGER that matters.
// - NestedCalls: {#K-} routines (whose parameters live in static cells) called inside their own
//   argument lists, directly and through another routine that calls them.
// - WithConstants: WITH over records whose fields are named like a constant, a typed constant
//   and variables.
// - ShortintInWord: SHORTINT +, -, *, DIV and MOD inside WORD, INTEGER and LONGINT operations.
// - FarCode: programs over 8 KB, built without the device's CALL and JMP.
// - SignBoundary: STRTOINTDEF with defaults of every integer type and form (variables, elements,
//   negations, casts, ABS), and typecasts under {#B+} between the integer types at their sign
//   boundaries, into wider targets: assignment, value parameters of static and frame routines,
//   a function result, arithmetic, comparison and INTTOSTR.
//
// Every value stays where both compilers must agree: indexes in range, no intermediate value
// outside the type the dialect computes it in, nothing the dialect does differently by design.

#include "support/differential_run.h"

#include <cstdint>
#include <string>

enum class TCorner : uint8_t { Literals, Strings, NestedCalls, WithConstants, ShortintInWord, FarCode, SignBoundary };
constexpr int CornerCount = 7;

using TCorners = uint32_t; // one bit per corner
constexpr TCorners CornerBit(TCorner corner) { return TCorners{1} << static_cast<int>(corner); }
constexpr TCorners AllCorners = (TCorners{1} << CornerCount) - 1;


struct TRandomProgram {
  TDifferentialProgram Program;
  TTargetOptions Options;
};

// The same seed and corners give the same program; without corners the program is the base
// program of that seed.
TRandomProgram GenerateRandomProgram(uint32_t seed, TCorners corners);
