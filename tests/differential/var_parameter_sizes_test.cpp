// A VAR parameter stands for a variable of its type: SIZEOF gives that type's size, FILLCHAR
// with it fills the whole argument, and typecasts measure it as they measure a variable, in a
// static cell or in a frame, read from RAM or (under {#X CODE}) from program memory. Both
// compilers must print the same lines.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::vector<std::string> Declarations = {
    "TYPE TR = RECORD A, B: BYTE; W: WORD; C: ARRAY[1..6] OF BYTE END;",
    "  T3 = ARRAY[1..3] OF WORD; S8 = STRING[8];",
    "CONST TC: T3 = (11, 22, 33);",
    "VAR GW: WORD; GL: LONGINT; GA: T3; GR: TR; GS: S8;",
};

std::vector<std::string> Routines(const std::string& directive) {
  return {
      directive,
      "PROCEDURE Sizes(VAR W: WORD; VAR L: LONGINT; VAR A: T3; VAR R: TR; VAR S: S8);",
      "  PROCEDURE Nested; BEGIN WrL(SIZEOF(A) + SIZEOF(R)) END;",
      "BEGIN",
      "  WrL(SIZEOF(W)); WrL(SIZEOF(L)); WrL(SIZEOF(A)); WrL(SIZEOF(R)); WrL(SIZEOF(S)); Nested;",
      "  FILLCHAR(W, SIZEOF(W), 7); FILLCHAR(L, SIZEOF(L), 7); FILLCHAR(A, SIZEOF(A), 7);",
      "  FILLCHAR(R, SIZEOF(R), 7); FILLCHAR(S, SIZEOF(S), 65); S[0] := CHR(8);",
      "  WrI(INTEGER(W)); INTEGER(W) := -2; WrW(W); WrW(WORD(W));",
      "{#B+}",
      "  WrB(BYTE(L));",
      "{#B-}",
      "END;",
      "{#X CODE}",
      "PROCEDURE Code(VAR A: T3); BEGIN WrL(SIZEOF(A)); WrW(A[3]) END;",
      "{#X DATA}",
      "{#K-}",
  };
}

const std::vector<std::string> Statements = {
    "  Sizes(GW, GL, GA, GR, GS);",
    "  WrW(GW); WrL(GL); WrW(GA[1]); WrW(GA[3]); WrB(GR.A); WrW(GR.W); WrB(GR.C[6]); WrS(GS);",
    "  Code(TC);",
};

TEST(VarParameterSizes, VarParameterHasTheSizeOfItsType) {
  ExpectSameOutputUnderEachFrameState({Declarations, Statements}, Routines);
}

} // namespace
