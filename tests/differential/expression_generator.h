#pragma once
// Seeded random integer and boolean expressions with the value our dialect gives each of them,
// computed on the host under the dialect's own typing rules, which differ from Free Pascal's by
// design:
// - an operator computes in the larger of its operands' types (BYTE 1, SHORTINT 2, WORD 3,
//   INTEGER 4, TRIPLET 5, LONGINT 6 by type code), so BYTE + BYTE wraps at 256 and WORD with
//   INTEGER is an INTEGER; each operand enters with the value its own type gives it and the
//   result is cut to the result type, except that a TRIPLET result is computed and kept in 32
//   bits by the long routines until it is stored into a TRIPLET;
// - SHORTINT products, quotients and remainders are INTEGERs; BYTE * BYTE is a WORD only with
//   the hardware multiplier;
// - SHL and SHR shift within the result type by the count's whole value, a count from 32 on or
//   below 0 leaving no bit (SHR fills with zeros, also for signed types); RL and RR rotate within
//   it by the count modulo its width;
// - unary minus gives an INTEGER (a TRIPLET or LONGINT keeps its type); NOT of a SHORTINT,
//   WORD, INTEGER or LONGINT negates within its own type;
// - a comparison takes the larger type: BYTE and WORD compare unsigned, SHORTINT and INTEGER
//   signed (a WORD against an INTEGER as the 16-bit pattern read signed), LONGINT signed.
// Two literal operands of one operator are folded at compile time in 32 bits, so the generator
// never writes them side by side; nor does it negate a literal or divide by zero.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class TExprType { Byte, ShortInt, Word, Integer, Triplet, LongInt, Boolean };

struct TGeneratedExpression {
  std::string Text;
  TExprType Type = TExprType::Byte;
  int64_t Value = 0; // within the type's range; 0 or 1 for BOOLEAN
};

struct TExpressionProgram {
  std::vector<std::string> Declarations;
  std::vector<std::string> Statements;
  std::vector<std::string> ExpectedLines; // one per expression, in order
  std::vector<std::string> Expressions;   // the expression behind each line
  std::string VariableValues;             // " vb1 := 7; ..." as the program sets them
};

// A program that prints `count` random expressions, one line each, over variables of every
// integer type that it sets first, read directly or through copies of them: array elements by
// constant and variable indexes, record fields and function results. The same seed gives the
// same program.
TExpressionProgram GenerateExpressionProgram(uint32_t seed, int count, bool hasMult);
