// Strings of a typed-constant array (kept in program memory) chosen by a computed index are
// read from program memory by every string routine, as constant indexes are.
#include "support/differential_run.h"

#include <gtest/gtest.h>

TEST(ProgramMemoryStrings, ElementsChosenByAComputedIndexReadAsTheirText) {
  EXPECT_TRUE(ExpectSameOutput(
      {{"TYPE TDay = STRING[9];",
        "CONST Days: ARRAY[1..3] OF TDay = ('Monday', 'Tuesday', 'Wed');",
        "VAR i, n: BYTE; j: INTEGER; s: TDay; t: STRING[20];",
        "{#K+}",
        "PROCEDURE Show(d: TDay); BEGIN WrS(d); WrB(LENGTH(d)) END;",
        "FUNCTION Pick(k: BYTE): BYTE; VAR m: BYTE; BEGIN m := k; Pick := LENGTH(Days[m]) END;",
        "{#K-}"},
       {"  i := 2; j := 3;",
        "  WrB(LENGTH(Days[i])); WrB(LENGTH(Days[2])); WrB(LENGTH(Days[j])); WrB(LENGTH(Days[i + 1]));",
        "  s := COPY(Days[i], 2, 3); WrS(s); WrB(POS('s', Days[i])); WrB(POS('d', Days[j]));",
        "  s := Days[i]; WrS(s); t := Days[i] + '!'; WrS(t); t := 'x' + Days[j]; WrS(t);",
        "  WrBool(Days[i] = 'Tuesday'); WrBool(Days[i] < Days[j]); WrC(Days[i][3]);",
        "  Show(Days[i]); WrB(Pick(1)); n := 1; WrS(COPY(Days[n], n + 1, 2));",
        "  FOR i := 1 TO 3 DO WrB(LENGTH(Days[i]))"}}));
}
