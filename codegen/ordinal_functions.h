#pragma once
// The predeclared ordinal functions ABS, ODD, CHR, ORD, SUCC and PRED, and the single-step
// increment and decrement of a variable shared by INC, DEC and the FOR loop. NOT lives with the
// operators (not_operators.h).

#include <cstdint>

#include "front/compiler_tables.h"

// The predeclared function numbers that EmitOrdinalFunction serves.
namespace OrdinalFunction {
constexpr uint16_t Abs = 0;
constexpr uint16_t Odd = 4;
constexpr uint16_t Chr = 5;
constexpr uint16_t Ord = 6;
constexpr uint16_t Succ = 7;
constexpr uint16_t Pred = 8;
} // namespace OrdinalFunction

// The function of the top operand, whose type is typ; the result replaces it. Where the value
// does not change (ABS of an unsigned type, ORD) nothing is written and the operand stays.
void EmitOrdinalFunction(TTypeCode typ, uint16_t number);

// Adds or subtracts 1 in the variable whose address is the top operand (on the run-time stack,
// as PushAddressInZ leaves it); the operand is consumed and nothing is entered. The identifier
// index is not needed by the code.
void EmitIncDec(TTypeCode typ, bool isDec, int32_t index);
