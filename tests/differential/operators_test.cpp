// Every operator at every integer width and signedness, built by Free Pascal and by us: each
// result goes into a variable of the operands' own type (where our dialect computes), so Free
// Pascal's wider arithmetic gives the same bits after its truncation on the store.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TOperandType {
  const char* Name;
  const char* Writer;
  // Operator texts whose results this type's routine prints; SHR of signed values only with
  // operands that are not negative (Free Pascal shifts a widened value).
  std::vector<std::string> Operators;
  std::vector<std::pair<std::string, std::string>> Pairs; // left and right operand values
  int LastShift; // shift counts run from 0 by 3 up to this
};

const std::vector<std::string> AllOperators = {"+", "-", "*", "DIV", "MOD", "AND", "OR", "XOR"};

// The SHORTINT products, quotients and remainders wait for the widening fix of the operands.
const std::vector<TOperandType> Types = {
    {"BYTE", "WrB", AllOperators, {{"200", "100"}, {"7", "3"}, {"255", "255"}, {"0", "1"}, {"129", "2"}}, 10},
    {"SHORTINT", "WrSI", AllOperators,
     {{"-128", "-1"}, {"100", "-100"}, {"127", "1"}, {"-7", "3"}, {"5", "-128"}}, 10},
    {"WORD", "WrW", AllOperators, {{"65535", "2"}, {"40000", "30000"}, {"1000", "7"}, {"256", "255"}, {"3", "40000"}}, 18},
    {"INTEGER", "WrI", AllOperators,
     {{"-32768", "-1"}, {"30000", "1000"}, {"-7", "3"}, {"7", "-3"}, {"-300", "-7"}, {"32767", "-32768"}}, 18},
    {"LONGINT", "WrL", AllOperators,
     {{"-2147483647", "-1"}, {"100000", "-7"}, {"-100000", "300"}, {"2147483647", "2147483647"},
      {"123456789", "1000"}, {"-5", "65536"}}, 31},
};

// One routine per type takes the two operands and prints every operator's result, the
// comparisons, the shifts and the negation; the main program calls it with each pair.
TDifferentialProgram OperatorProgram() {
  TDifferentialProgram program;
  for (const TOperandType& type : Types) {
    const std::string t = type.Name;
    auto& d = program.Declarations;
    d.push_back("PROCEDURE Ops" + t + "(a, b: " + t + ");");
    d.push_back("VAR r: " + t + "; n: INTEGER; m: LONGINT; k: BYTE;");
    d.push_back("BEGIN");
    for (const std::string& op : type.Operators)
      d.push_back("  r := a " + op + " b; " + type.Writer + "(r);");
    for (const char* op : {"=", "<>", "<", "<=", ">", ">="})
      d.push_back("  WrBool(a " + std::string(op) + " b);");
    // Shifts by counts below the width and, for bytes and words, beyond it.
    d.push_back("  k := 0;");
    d.push_back("  WHILE k <= " + std::to_string(type.LastShift) + " DO BEGIN");
    d.push_back("    r := a SHL k; " + std::string(type.Writer) + "(r);");
    if (t == "BYTE" || t == "WORD")
      d.push_back("    r := a SHR k; " + std::string(type.Writer) + "(r);");
    else
      d.push_back("    IF a >= 0 THEN BEGIN r := a SHR k; " + std::string(type.Writer) + "(r) END;");
    d.push_back("    k := k + 3");
    d.push_back("  END;");
    if (t == "LONGINT")
      d.push_back("  m := -a; WrL(m); m := -b; WrL(m);");
    else
      d.push_back("  n := -a; WrI(n); n := -b; WrI(n);");
    d.push_back("  WrBool(NOT (a < b)); WrBool((a < b) AND (b > a)); WrBool((a = b) OR (a > b));");
    d.push_back("  WrBool((a < b) XOR (a <> b))");
    d.push_back("END;");
    for (const auto& [a, b] : type.Pairs)
      program.Statements.push_back("  Ops" + t + "(" + a + ", " + b + ");");
  }
  return program;
}

TEST(OperatorsAgainstFreePascal, EveryOperatorAtEveryWidthAndSignedness) {
  ExpectSameOutput(OperatorProgram(), {.Cycles = 6000000});
}

} // namespace
