// A BYTE or WORD variable cast to a record or array type of its size is read as its own bytes,
// as Free Pascal reads it: from global and frame variables.
#include "support/differential_run.h"

#include <gtest/gtest.h>

TEST(Typecasts, SmallVariablesCastToRecordsAndArraysReadTheirOwnBytes) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"TYPE TPair = RECORD Lo, Hi: BYTE; END; TOne = RECORD V: BYTE; END; TTwo = ARRAY[1..2] OF BYTE;",
        "VAR pr: TPair; r1: TOne; a2: TTwo; w: WORD; b: BYTE; i: INTEGER;",
        "{#K+}",
        "PROCEDURE InFrame(p: WORD);",
        "VAR q: WORD; t: TPair;",
        "BEGIN q := p + 1; t := TPair(q); WrB(t.Lo); WrB(t.Hi); t := TPair(p); WrB(t.Lo); WrB(t.Hi) END;",
        "{#K-}"},
       {"  w := $1234; pr := TPair(w); WrB(pr.Lo); WrB(pr.Hi);",
        "  b := 7; r1 := TOne(b); WrB(r1.V);",
        "  i := $0201; a2 := TTwo(i); WrB(a2[1]); WrB(a2[2]);",
        "  pr.Lo := $78; pr.Hi := $56; w := WORD(pr); WrW(w);",
        "  InFrame($ABCD);"}}));
}
