// Integer operators whose operands differ in size or signedness give the numbers Free Pascal
// gives for the same program: a SHORTINT keeps its sign under every operator, a WORD against a
// signed operand divides as the numbers they hold, and shift counts are taken modulo 32.
#include "support/differential_run.h"

#include <gtest/gtest.h>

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

// A count beyond the operand's width is taken modulo 32 at run time, as constant folding and
// Free Pascal take it; a word shifted by 40 is shifted by 8.
TEST(IntegerOperators, ShiftCountsAreTakenModulo32) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"VAR w, r: WORD; b, n, rb: BYTE; l, lr: LONGINT;"},
       {"  w := 1; b := 1; l := 1; n := 40;",
        "  r := w SHL n; WrW(r); r := w SHL 40; WrW(r); lr := l SHL n; WrL(lr);",
        "  n := 33; rb := b SHL n; WrB(rb); lr := l SHL n; WrL(lr);",
        "  n := 8; rb := b SHL n; WrB(rb); n := 16; r := w SHL n; WrW(r);",
        "  w := $8000; n := 20; r := w SHR n; WrW(r); n := 36; r := w SHR n; WrW(r);",
        "  b := $80; n := 39; rb := b SHR n; WrB(rb); l := $40000000; n := 36; lr := l SHR n; WrL(lr);"}}));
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
