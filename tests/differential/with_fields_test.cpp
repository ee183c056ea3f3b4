// Inside WITH the fields of the open records hide every other identifier of their names:
// constants, types, routines and variables of the enclosing scopes, when read, assigned and
// measured.
#include "support/differential_run.h"

#include <gtest/gtest.h>

TEST(WithFields, AFieldComesBeforeEveryOtherIdentifierOfItsName) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"CONST Magic = 5; K = 3;",
        "TYPE Small = BYTE;",
        "  TR = RECORD Magic: INTEGER; Small: WORD; Twice: BYTE; Total: LONGINT; Count: BYTE; END;",
        "VAR r: TR; x: INTEGER; l: LONGINT; Total: LONGINT;",
        "FUNCTION Twice(a: BYTE): BYTE; BEGIN Twice := a * 2 END;",
        "PROCEDURE Count; BEGIN WrS('proc') END;",
        "PROCEDURE Bump(VAR v: INTEGER); BEGIN v := v + 1 END;"},
       {"  r.Magic := 1000; r.Small := 40000; r.Twice := 9; r.Total := 123456; r.Count := 4; Total := 0;",
        "  WITH r DO x := Magic; WrI(x); WITH r DO Magic := 77; WrI(r.Magic);",
        "  WITH r DO l := Magic + 1; WrL(l); WITH r DO l := K+Magic; WrL(l); WITH r DO l := 2*Magic; WrL(l);",
        "  WITH r DO l := Magic * 2 + K; WrL(l); WITH r DO IF Magic = 77 THEN WrS('field');",
        "  WITH r DO Bump(Magic); WrI(r.Magic); WITH r DO INC(Magic); WrI(r.Magic);",
        "  WITH r DO l := Small; WrL(l); WITH r DO Small := 5; WrW(r.Small);",
        "  WITH r DO l := Twice; WrL(l); WITH r DO Twice := 11; WrB(r.Twice);",
        "  WITH r DO Total := 7; WrL(r.Total); WrL(Total); WITH r DO l := Total; WrL(l);",
        "  WITH r DO Count := 6; WrB(r.Count); WITH r DO CASE Count OF 6: WrS('six'); ELSE WrS('else') END;",
        // SIZEOF measures the field too.
        "  WITH r DO l := SIZEOF(Small) + SIZEOF(Count); WrL(l); WITH r DO l := SIZEOF(Magic)*2; WrL(l);",
        "  l := Magic; WrL(l); l := Twice(4); WrL(l); l := SIZEOF(Small); WrL(l); Count;"}}));
}

// A WITH statement that runs again before it ends, through a call that comes back into its
// routine: a function whose string result lies on the run-time stack (with a frame or without,
// up to 255 characters, with two records open), a routine declared inside another without a
// frame, a function with a frame returning a record or an array. Each run goes on with its own
// record after the inner one returns.
TEST(WithFields, ARecordOpenAgainInAnInnerRunStaysEachRunsOwn) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"TYPE TR = RECORD a, b: INTEGER END; TS = STRING[10]; TL = STRING[255];",
        "  TR6 = RECORD x, y, z: INTEGER END; TA = ARRAY[1..3] OF INTEGER;",
        "VAR G, H: ARRAY[1..16] OF TR; depth, i: INTEGER; Str: TS; Long: TL; T6: TR6; A3: TA;",
        "{#K+}",
        "FUNCTION S(n: INTEGER): TS; FORWARD;",
        "FUNCTION SL(n: INTEGER): TL; FORWARD;",
        "FUNCTION RF(n: INTEGER): TR6; FORWARD;",
        "FUNCTION AF(n: INTEGER): TA; FORWARD;",
        "FUNCTION Gx(r: TR6): INTEGER; BEGIN Gx := r.x END;",
        "PROCEDURE P(n: INTEGER);",
        "BEGIN",
        "  WITH G[n] DO BEGIN a := n; IF n < 3 THEN Str := S(n + 1) + 'y'; WrS(Str); b := n * 10 + a END",
        "END;",
        "FUNCTION S(n: INTEGER): TS; BEGIN P(n); S := 'x' END;",
        "PROCEDURE PL(n: INTEGER);",
        "BEGIN",
        "  WITH G[n], H[n] DO BEGIN",
        "    a := n; b := 2 * n;",
        "    IF n < 12 THEN BEGIN Long := SL(n + 1); WrI(LENGTH(Long)); WrC(Long[255]) END;",
        "    a := a + 100; b := b + 100",
        "  END",
        "END;",
        "FUNCTION SL(n: INTEGER): TL; VAR t: TL; k: INTEGER;",
        "BEGIN PL(n); t := ''; FOR k := 1 TO 255 DO t := t + CHR(64 + n); SL := t END;",
        "PROCEDURE P2(n: INTEGER);",
        "BEGIN",
        "  WITH G[n] DO BEGIN",
        "    a := n;",
        "    IF n < 8 THEN IF Gx(RF(n + 1)) > 0 THEN a := a + 100;",
        "    IF n = 8 THEN BEGIN A3 := AF(n + 1); a := a + A3[2] END;",
        "    b := n * 10 + a",
        "  END",
        "END;",
        "FUNCTION RF(n: INTEGER): TR6; VAR r: TR6; BEGIN P2(n); r.x := n; r.y := 0; r.z := 0; RF := r END;",
        "FUNCTION AF(n: INTEGER): TA; VAR r: TA; BEGIN P2(n); r[1] := 1; r[2] := 2 * n; r[3] := 3; AF := r END;",
        "{#K-}",
        "FUNCTION SK(n: INTEGER): TS; FORWARD;",
        "PROCEDURE PK(n: INTEGER);",
        "BEGIN",
        "  WITH G[n] DO BEGIN a := n; IF n < 6 THEN IF SK(n + 1) = 'xy' THEN a := a + 100; b := 50 + a END",
        "END;",
        "FUNCTION SK(n: INTEGER): TS; BEGIN PK(n); SK := 'xy' END;",
        "PROCEDURE P3(n: INTEGER);",
        "  PROCEDURE Q; BEGIN IF depth < 16 THEN BEGIN depth := depth + 1; P3(depth) END END;",
        "BEGIN",
        "  WITH G[n] DO BEGIN a := n; Q; b := 70 + a END",
        "END;"},
       {"  P(1); PK(4); P2(7); depth := 14; P3(14);",
        "  FOR i := 1 TO 16 DO BEGIN WrI(G[i].a); WrI(G[i].b) END;",
        "  PL(11); FOR i := 11 TO 12 DO BEGIN WrI(G[i].a); WrI(G[i].b); WrI(H[i].a); WrI(H[i].b) END;"}}));
}
