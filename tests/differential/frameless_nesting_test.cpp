// Routines compiled without a frame ({#K-}) nested among routines with frames: a routine with a
// frame inside a frameless one reads the frameless routine's cells and its own frame, calls
// itself and a sibling, and a routine with a frame further out that never reads its link is
// called from both. Whole programs compared with Free Pascal.
#include "support/differential_run.h"

#include <gtest/gtest.h>

namespace {

TEST(FramelessNesting, RoutinesWithFramesInsideAFramelessOneRunAsFreePascalRunsThem) {
  ExpectSameOutput({{
                        "VAR G: INTEGER;",
                        "{#K+}",
                        "PROCEDURE Outer(P: INTEGER);",
                        "{#K-}",
                        "VAR S: INTEGER;",
                        "{#K+}",
                        "VAR L: INTEGER;",
                        "  PROCEDURE Keeps(K: INTEGER); BEGIN G := G + K END;",
                        "{#K-}",
                        "  PROCEDURE Inner(A: INTEGER);",
                        "  VAR V: INTEGER;",
                        "{#K+}",
                        "    PROCEDURE Deep(D: INTEGER);",
                        "    VAR DV: INTEGER;",
                        "    BEGIN",
                        "      DV := D + V + A + S;",
                        "      WrI(DV);",
                        "      IF DV < 100 THEN Deep(DV);",
                        "      Keeps(DV);",
                        "    END;",
                        "    PROCEDURE Deep2(D: INTEGER); BEGIN Deep(D + 1) END;",
                        "{#K-}",
                        "  BEGIN V := A + S; Deep2(V); Keeps(V) END;",
                        "{#K+}",
                        "BEGIN",
                        "  S := P; L := P * 2; Inner(P + L); WrI(G); WrI(L);",
                        "END;",
                    },
                    {"  G := 0; Outer(3); Outer(5);"}});
}

} // namespace
