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
