// Integer operators whose operands differ in size or signedness give the numbers Free Pascal
// gives for the same program: a SHORTINT keeps its sign under every operator, a WORD against a
// signed operand divides as the numbers they hold, and a shift count from the width on leaves no
// bit.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

TEST(IntegerOperators, ShortintProductsQuotientsAndRemaindersKeepTheirSign) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"VAR si, t: SHORTINT; l: LONGINT; i: INTEGER;"},
       {"  si := -10; t := 3;",
        "  l := si * 2; WrL(l); l := si DIV 3; WrL(l); l := si MOD 3; WrL(l);",
        "  l := si * 100; WrL(l); l := si * t; WrL(l); l := si DIV t; WrL(l); l := si MOD t; WrL(l);",
        "  i := si * t; WrI(i); l := -128; si := -128; t := -1; l := si DIV t; WrL(l);",
        "  t := si DIV 64; WrSI(t); l := si * t + 1; WrL(l);"}}));
}

TEST(IntegerOperators, WordWithASignedOperandAppliesOneRuleToEveryOperator) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"VAR s: SHORTINT; w, r: WORD; i, k: INTEGER; l: LONGINT;"},
       {"  s := -2; w := 1000;",
        "  r := w + s; WrW(r); r := w - s; WrW(r); r := w * s; WrW(r);",
        "  r := w DIV s; WrW(r); r := w MOD s; WrW(r); r := s * w; WrW(r);",
        "  w := 40001; i := -3;",
        "  k := w DIV i; WrI(k); k := w MOD i; WrI(k); k := i DIV w; WrI(k); k := i MOD w; WrI(k);",
        "  r := w DIV s; WrW(r); r := w DIV 7; WrW(r); r := w MOD 7; WrW(r);",
        "  s := 7; r := w DIV s; WrW(r); r := w MOD s; WrW(r);"}}));
}

// A SHORTINT product, quotient, remainder or negation holds its whole 16-bit value, and a WORD
// meets it as it meets a SHORTINT: the operation around it stays a WORD operation.
TEST(IntegerOperators, ShortintResultsKeepTheWordOperationAroundThem) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"VAR w, r: WORD; s, t: SHORTINT; l: LONGINT;"},
       {"  w := 54088; s := 1; t := -100;",
        "  r := (w - s MOD 5) MOD 101; WrW(r); r := (w - s * 1) MOD 101; WrW(r); r := (w + s DIV 1) DIV 2; WrW(r);",
        "  r := (w + -s) MOD 101; WrW(r); r := (w - (s * 2)) MOD 101; WrW(r); r := (w - -(s * 2)) MOD 101; WrW(r);",
        "  r := (w - (s * 2 + s * 3)) MOD 101; WrW(r); r := (w - (s * 2 - t)) DIV 3; WrW(r);",
        "  l := t * 2; WrL(l); l := t * 100; WrL(l); l := w - t * 100; WrL(l); r := w DIV (t * 2); WrW(r);",
        "  r := w MOD (t DIV 3); WrW(r); l := w + t * 100; WrL(l); l := -t; WrL(l);"}}));
}

// A shift by a count from the width of the value on shifts every bit out, whatever the count's
// type: a WORD count of 256 is no count of 0, and a negative count (a huge one when its bits are
// read unsigned) leaves no bit either, as in a constant expression. Free Pascal takes a count
// modulo 32 at run time, so its side shifts through ShlL and ShrL, which state the rule and
// leave counts 0 to 31 to Free Pascal; its value is cast to the unsigned type of the result's
// width, since SHR fills with zeros at that width here. One routine per count type shifts every
// value by its parameter, directly and through an expression on the run-time stack; the main
// program calls it with each count that the type holds, and shifts by literal counts.
TEST(IntegerOperators, ShiftCountsFromTheWidthOnLeaveNoBit) {
  struct TType {
    const char* Ours;
    const char* Host;
    int Code;             // the dialect's type code: the larger of two is the operation's type
    const char* Variable; // the value shifted, of this type; none of TRIPLET, which the host lacks
    const char* Result;   // the variable that takes a result of this type
    const char* Writer;
    const char* Cast;     // the host's unsigned type of the width
    int64_t Low, High;
  };
  const TType types[] = {
      {"BYTE", "BYTE", 1, "b", "zb", "WrB", "Byte", 0, 255},
      {"SHORTINT", "SHORTINT", 2, "s", "zs", "WrSI", "Byte", -128, 127},
      {"WORD", "WORD", 3, "w", "zw", "WrW", "Word", 0, 65535},
      {"INTEGER", "INTEGER", 4, "i", "zi", "WrI", "Word", -32768, 32767},
      {"TRIPLET", "LONGINT", 5, nullptr, "zl", "WrL", "LongInt", 0, 16777215},
      {"LONGINT", "LONGINT", 6, "l", "zl", "WrL", "LongInt", INT32_MIN, INT32_MAX},
  };
  const int64_t counts[] = {0, 1, 7, 8, 15, 16, 31, 32, 33, 255, 256, 300, 65535, 65536, 16777215, -1, -128, -32768,
                            INT32_MIN};
  const std::string variables = "VAR b, zb: BYTE; s, zs: SHORTINT; w, zw: WORD; i, zi: INTEGER; l, zl: LONGINT;";
  const std::string start = "  b := 181; s := -3; w := 40000; i := -16; l := -74565;";
  TDifferentialProgram ours{{variables}, {start}};
  TDifferentialProgram host{{variables, "FUNCTION ShlL(v, n: LONGINT): LONGINT;",
                             "BEGIN IF (n < 0) OR (n > 31) THEN ShlL := 0 ELSE ShlL := v SHL n END;",
                             "FUNCTION ShrL(v, n: LONGINT): LONGINT;",
                             "BEGIN IF (n < 0) OR (n > 31) THEN ShrL := 0 ELSE ShrL := v SHR n END;"},
                            {start}};
  const auto shifts = [&](const TType& value, const TType& count, const std::string& v, const std::string& c) {
    const TType& result = value.Code >= count.Code ? value : count;
    std::string oursText, hostText;
    for (const char* op : {"SHL", "SHR"}) {
      oursText += std::string(" ") + result.Result + " := " + v + " " + op + " " + c + "; " + result.Writer + "(" +
                  result.Result + ");";
      hostText += std::string(" ") + result.Result + " := Sh" + (op[2] == 'L' ? "lL(" : "rL(") + result.Cast + "(" +
                  v + "), " + c + "); " + result.Writer + "(" + result.Result + ");";
    }
    return std::pair{oursText, hostText};
  };
  for (const TType& count : types) {
    const std::string head = std::string("PROCEDURE ShiftBy") + count.Ours + "(c: ";
    std::string oursBody = "BEGIN", hostBody = "BEGIN";
    for (const TType& value : types) {
      if (value.Variable == nullptr)
        continue;
      const auto [o, h] = shifts(value, count, value.Variable, "c");
      oursBody += o;
      hostBody += h;
    }
    const auto [o, h] = shifts(types[5], count, "l", "(c OR 0)");
    ours.Declarations.insert(ours.Declarations.end(), {head + count.Ours + ");", oursBody + o + " END;"});
    host.Declarations.insert(host.Declarations.end(), {head + count.Host + ");", hostBody + h + " END;"});
    for (const int64_t n : counts) {
      if (n < count.Low || n > count.High)
        continue;
      const std::string call = std::string("  ShiftBy") + count.Ours + "(" + std::to_string(n) + ");";
      ours.Statements.push_back(call);
      host.Statements.push_back(call);
    }
  }
  // Literal counts, each of the type that holds it: 256 and 300 are WORDs, 65536 a LONGINT.
  const std::pair<const char*, const char*> literals[] = {
      {" zb := b SHL 8; WrB(zb); zb := b SHR 200; WrB(zb);", " zb := ShlL(b, 8); WrB(zb); zb := ShrL(b, 200); WrB(zb);"},
      {" zw := w SHL 256; WrW(zw); zw := b SHR 300; WrW(zw);",
       " zw := ShlL(w, 256); WrW(zw); zw := ShrL(b, 300); WrW(zw);"},
      {" zl := l SHL 40; WrL(zl); zl := l SHR 32; WrL(zl); zl := w SHR 65536; WrL(zl); zl := l SHR 31; WrL(zl);",
       " zl := ShlL(l, 40); WrL(zl); zl := ShrL(l, 32); WrL(zl); zl := ShrL(w, 65536); WrL(zl); zl := ShrL(l, 31);"
       " WrL(zl);"},
  };
  for (const auto& [o, h] : literals) {
    ours.Statements.push_back(o);
    host.Statements.push_back(h);
  }
  const TSideRun hostRun = RunOnHost(HostSource(host));
  const TSideRun targetRun = RunOnTarget(TargetSource(ours), {.Cycles = 6000000});
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error;
  EXPECT_EQ(targetRun.Output, hostRun.Output);
}

// A SHORTINT meeting a WORD in a comparison, shift or rotation is the WORD that assigning it
// gives (-1 is 65535), and a signed operand shifted within a LONGINT keeps its sign. Free Pascal
// compares and shifts these pairs by other rules, so its side states the widening explicitly
// and its rotations through RolWord and RorWord; each row is (ours, Free Pascal's, writer).
TEST(IntegerOperators, ShortintMeetingWordComparesAndShiftsAsTheWordItAssigns) {
  struct TCase {
    const char* Ours;
    const char* Host;
    const char* Writer;
  };
  const TCase cases[] = {
      {"s = w2", "Word(s) = w2", "WrBool"},
      {"w2 = s", "w2 = Word(s)", "WrBool"},
      {"s <> w2", "Word(s) <> w2", "WrBool"},
      {"w < s", "w < Word(s)", "WrBool"},
      {"s > w", "Word(s) > w", "WrBool"},
      {"s <= w", "Word(s) <= w", "WrBool"},
      {"w >= s", "w >= Word(s)", "WrBool"},
      {"p < w", "Word(p) < w", "WrBool"},
      {"s < 65535", "Word(s) < 65535", "WrBool"},
      {"s = 65535", "Word(s) = 65535", "WrBool"},
      {"s SHR c", "Word(s) SHR c", "WrW"},
      {"s SHL c", "Word(s) SHL c", "WrW"},
      {"s RL c", "RolWord(Word(s), c)", "WrW"},
      {"s RR c", "RorWord(Word(s), c)", "WrW"},
      {"t SHR c", "Word(t) SHR c", "WrW"},
      {"s SHR l", "LongInt(s) SHR l", "WrL"},
      {"i SHR l", "LongInt(i) SHR l", "WrL"},
      {"i SHL l", "LongInt(i) SHL l", "WrL"},
      {"s SHR k", "Integer(Word(s) SHR k)", "WrI"},
      {"s < l", "s < l", "WrBool"},
      {"l > s", "l > s", "WrBool"},
      {"s = i", "s = i", "WrBool"},
  };
  TDifferentialProgram ours{{"VAR s, t, p: SHORTINT; w, w2, c: WORD; i, k: INTEGER; l: LONGINT;"},
                            {"  s := -1; t := -100; p := 5; w2 := s; c := 4; w := 32868; i := -2; k := 3; l := 4;"}};
  TDifferentialProgram host = ours;
  for (const TCase& c : cases) {
    ours.Statements.push_back(std::string("  ") + c.Writer + "(" + c.Ours + ");");
    host.Statements.push_back(std::string("  ") + c.Writer + "(" + c.Host + ");");
  }
  const TSideRun hostRun = RunOnHost(HostSource(host));
  const TSideRun targetRun = RunOnTarget(TargetSource(ours));
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error;
  EXPECT_EQ(targetRun.Output, hostRun.Output);
}

// A FOR over a WORD tests its SHORTINT limit as that WORD too: up to -1 runs to 65535 and
// stops there, down to -2 stops at 65534.
TEST(IntegerOperators, WordForLoopTakesAShortintLimitAsTheWordItAssigns) {
  const char* const declarations = "VAR s, t: SHORTINT; w: WORD;";
  const TSideRun hostRun = RunOnHost(HostSource(
      {{declarations},
       {"  s := -1; t := -2; FOR w := 65533 TO Word(s) DO WrW(w); FOR w := 3 DOWNTO Word(s) DO WrW(w);",
        "  FOR w := 65535 DOWNTO Word(t) DO WrW(w); s := 3; FOR w := 1 TO Word(s) DO WrW(w);"}}));
  const TSideRun targetRun = RunOnTarget(TargetSource(
      {{declarations},
       {"  s := -1; t := -2; FOR w := 65533 TO s DO WrW(w); FOR w := 3 DOWNTO s DO WrW(w);",
        "  FOR w := 65535 DOWNTO t DO WrW(w); s := 3; FOR w := 1 TO s DO WrW(w);"}}));
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error;
  EXPECT_EQ(targetRun.Output, hostRun.Output);
}
