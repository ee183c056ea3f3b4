// Expressions of literals and named constants compute what Free Pascal computes for them, and
// constant expressions written with blanks are read wherever a constant stands: set elements,
// array bounds and string lengths.
#include "support/differential_run.h"

#include <gtest/gtest.h>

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
