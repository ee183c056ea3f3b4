// Expressions of literals and named constants compute what Free Pascal computes for them and,
// at the ends of each type's range, what the same operators compute at run time; constant
// expressions written with blanks are read wherever a constant stands: set elements, array
// bounds and string lengths.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Two literals fold into one whose type holds the folded value, never narrower than the
// operator's own: stored, compared, passed or met by a variable, it is the whole number.
TEST(ConstantExpressions, LiteralArithmeticKeepsTheWholeValue) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"CONST KB = 200; N = 10;", "VAR i: INTEGER; w: WORD; l: LONGINT; b: BYTE; a: ARRAY[0..400] OF BYTE;"},
       {"  i := 100 * 3; WrI(i); w := 1 SHL 8; WrW(w); l := 1000 * 1000; WrL(l); w := KB * 2; WrW(w);",
        "  l := 1000 - 2000; WrL(l); l := 40000 + 40000; WrL(l); w := 255 + 1; WrW(w); l := 1 SHL 16; WrL(l);",
        "  l := N * N * N * N * N; WrL(l); l := 1 SHL 31; WrL(l); i := 3 - 5; WrI(i); l := -7 DIV 2; WrL(l);",
        "  WrBool(200 + 100 > 255); WrBool(1000 - 2000 < 0); WrW(100 * 3); WrL(1000 * 1000);",
        "  a[300] := 7; WrB(a[100 * 3]); b := 1; w := b + 100 * 3; WrW(w); b := 200 + 100 - 250; WrB(b);",
        // A sign before a literal gives the type that holds the negative value.
        "  w := 100; WrBool(w > -40000); l := w + -40000; WrL(l); l := -40000 DIV w; WrL(l);",
        "  i := -5; l := i * -40000; WrL(l); l := -N * 4000; WrL(l); i := -N * 3000; WrI(i);",
        // A shift count of 32 or more leaves no bit, as in a constant declaration.
        "  l := 1 SHL 40; WrL(l); l := 1 SHL 32; WrL(l); l := 1024 SHR 40; WrL(l); l := 3 SHL 30; WrL(l);"}}));
}

TEST(ConstantExpressions, SetElementsAndBoundsWithBlanksAreConstantExpressions) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"CONST N = 10; KB = 3;",
        // The constants after a typed constant are still read as constant expressions.
        "  K: ARRAY[0 .. KB + 1] OF BYTE = (1, 2, 3, 4, N * 2 + 1); U = N * 4 + 1;",
        "TYPE TA = ARRAY[1 .. KB * 2] OF WORD; TR = RECORD f: ARRAY[1 .. KB * 2] OF BYTE; g: STRING[KB + 1] END;",
        "VAR a: ARRAY[0..KB + 1] OF BYTE; s: STRING[N + 1]; m: ARRAY[N - 9 .. N DIV 2, 1 .. 2] OF BYTE;",
        "  t: TA; r: TR; b: BYTE; c: CHAR;"},
       {"  WrL(SIZEOF(a)); WrL(SIZEOF(s)); WrL(SIZEOF(m)); WrL(SIZEOF(t)); WrL(SIZEOF(r)); WrB(K[4]); WrL(U);",
        "  b := 3; WrBool(b IN [1 .. 5]); b := 6; WrBool(b IN [1 .. 5]);",
        "  c := 'q'; WrBool(c IN ['a' .. 'z']); c := 'Q'; WrBool(c IN ['a' .. 'z']);",
        "  b := 11; WrBool(b IN [N + 1]); WrBool(b IN [N + 2, N - 1 .. N + 1]); WrBool(b IN [N + 2]);",
        "  b := 4; WrBool(b IN [1..3, KB + 1]); b := 2; WrBool(b IN [N MOD 4 .. N MOD 8]);",
        "  s := 'abcdefghijk'; WrS(s); m[N DIV 2, 2] := 9; WrB(m[5, 2]);"}}));
}

namespace {

struct TRangeType {
  const char* Name;
  const char* Writer;
  const char* Cast; // Free Pascal's unsigned type of the width, for a SHR that fills with zeros
  int Bits;
  int64_t Min, Max;
};

void PrintTo(const TRangeType& t, std::ostream* os) { *os << t.Name; }

std::string Literal(int64_t v) {
  if (v == INT32_MIN)
    return "(-2147483647 - 1)";
  return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
}

// A Op B, written once with the two literals and once with variables holding them.
struct TRangeCase {
  std::string Op;
  int64_t A, B;
};

class FoldedAgainstRunTime : public testing::TestWithParam<TRangeType> {};

// Each operator at the ends of its operands' range, once of two literals (folded) and once of
// two variables of the type (computed at run time), both stored at the type's width. Free Pascal
// computes the same where it defines the result; where it does not, its side states the rule
// this dialect keeps: a division by zero gives the quotient with every bit set (1 for a negative
// dividend) and the dividend as remainder, a shift count from 32 on or below 0 leaves no bit,
// literals are folded in 32 bits, SHR at run time fills with zeros at the value's own width (so
// a negative value below LONGINT shifts right to another number folded), and NOT negates.
TEST_P(FoldedAgainstRunTime, AgreeAtTheEndsOfTheRange) {
  const TRangeType& t = GetParam();
  const bool isSigned = t.Min < 0;
  const int64_t m1 = isSigned ? -1 : 1;
  std::vector<TRangeCase> cases = {
      {"*", t.Max, t.Max}, {"*", t.Min, m1},     {"*", t.Min, t.Min},  {"*", t.Max, 2},      {"DIV", t.Min, m1},
      {"DIV", t.Max, m1},  {"DIV", t.Min, 0},    {"DIV", t.Max, 0},    {"DIV", 0, 0},        {"DIV", t.Min, t.Max},
      {"MOD", t.Min, m1},  {"MOD", t.Min, 0},    {"MOD", t.Max, 0},    {"MOD", t.Max, t.Min}, {"MOD", t.Min, t.Max},
      {"+", t.Max, 1},     {"-", t.Min, 1},      {"+", t.Min, m1},
  };
  for (const char* op : {"SHL", "SHR"})
    for (const auto& [a, b] : std::vector<std::pair<int64_t, int64_t>>{
             {t.Max, t.Bits - 1}, {t.Max, t.Bits}, {t.Min, 1}, {m1, 31}, {t.Max, 32}, {m1, 33}, {t.Min, 100}, {t.Max, m1}})
      cases.push_back({op, a, b});
  const std::string declarations = std::string("VAR z, va, vb: ") + t.Name + ";";
  TDifferentialProgram ours{{declarations}, {}};
  TDifferentialProgram host{{declarations, "FUNCTION DivByZero(a: LONGINT): LONGINT;",
                             "BEGIN IF a < 0 THEN DivByZero := 1 ELSE DivByZero := -1 END;",
                             "FUNCTION Shr32(a, n: LONGINT): LONGINT; BEGIN Shr32 := a SHR n END;"},
                            {}};
  const auto add = [&](const std::string& set, const std::string& o, const std::string& h) {
    ours.Statements.push_back("  " + set + o);
    host.Statements.push_back("  " + set + h);
  };
  const std::string write = std::string(" ") + t.Writer + "(z);";
  for (const TRangeCase& c : cases) {
    const std::string set = "va := " + Literal(c.A) + "; vb := " + Literal(c.B) + ";";
    const std::string folded = Literal(c.A) + " " + c.Op + " " + Literal(c.B);
    const std::string runTime = "va " + c.Op + " vb";
    std::string hostFolded = folded;
    std::string hostRunTime = runTime;
    if ((c.Op == "DIV" || c.Op == "MOD") && c.B == 0)
      hostFolded = hostRunTime = c.Op == "DIV" ? "DivByZero(" + Literal(c.A) + ")" : Literal(c.A);
    else if ((c.Op == "SHL" || c.Op == "SHR") && (c.B < 0 || c.B > 31))
      hostFolded = hostRunTime = "0";
    else if (c.Op == "SHR" && c.A < 0) {
      // Free Pascal folds in 64 bits; a run-time shift of a LONGINT is one of 32.
      hostFolded = "Shr32(" + Literal(c.A) + ", " + Literal(c.B) + ")";
      hostRunTime = std::string(t.Cast) + "(va) SHR vb";
    }
    add(set, "z := " + folded + ";" + write, "z := " + hostFolded + ";" + write);
    add(set, "z := " + runTime + ";" + write, "z := " + hostRunTime + ";" + write);
  }
  for (const int64_t a : {t.Min, t.Max, m1}) {
    const std::string set = "va := " + Literal(a) + ";";
    add(set, "z := -" + Literal(a) + ";" + write, "z := -" + Literal(a) + ";" + write);
    add(set, "z := -va;" + write, "z := -va;" + write);
    // NOT of an integer negates; a BYTE and a literal that a BYTE holds take no NOT.
    if (t.Min == 0 && t.Max == 255)
      continue;
    if (a < 0 || a > 255)
      add(set, "z := NOT " + Literal(a) + ";" + write, "z := -" + Literal(a) + ";" + write);
    add(set, "z := NOT va;" + write, "z := -va;" + write);
  }
  for (const auto& [a, b] : std::vector<std::pair<int64_t, int64_t>>{
           {t.Min, t.Max}, {t.Max, t.Min}, {t.Min, t.Min}, {t.Max, t.Max}, {m1, 0}})
    for (const char* op : {"=", "<>", "<", "<=", ">", ">="}) {
      const std::string set = "va := " + Literal(a) + "; vb := " + Literal(b) + ";";
      const std::string folded = "WrBool(" + Literal(a) + " " + op + " " + Literal(b) + ");";
      const std::string runTime = std::string("WrBool(va ") + op + " vb);";
      add(set, folded, folded);
      add(set, runTime, runTime);
    }
  const TSideRun hostRun = RunOnHost(HostSource(host));
  const TSideRun targetRun = RunOnTarget(TargetSource(ours), {.Cycles = 6000000});
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error;
  EXPECT_EQ(targetRun.Output, hostRun.Output);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FoldedAgainstRunTime,
    testing::Values(TRangeType{"BYTE", "WrB", "Byte", 8, 0, 255}, TRangeType{"SHORTINT", "WrSI", "Byte", 8, -128, 127},
                    TRangeType{"WORD", "WrW", "Word", 16, 0, 65535},
                    TRangeType{"INTEGER", "WrI", "Word", 16, -32768, 32767},
                    TRangeType{"LONGINT", "WrL", "LongInt", 32, INT32_MIN, INT32_MAX}),
    [](const testing::TestParamInfo<TRangeType>& info) { return std::string(info.param.Name); });

} // namespace
