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
