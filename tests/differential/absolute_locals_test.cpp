// A routine's ABSOLUTE variables lie at their targets and take no cell of the routine's own:
// its parameters, its other variables and its function result keep their places, under {#K+}
// (frame variables) and {#K-} (static cells) alike. Compared with Free Pascal, whose ABSOLUTE
// takes a variable only: a numeric address is written there as the global that lies at it, and
// the GLOBAL that may follow ABSOLUTE here is left out.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> Routines = {
    "TYPE TR = RECORD a: INTEGER; b: BYTE END;",
    "VAR G: INTEGER; GL: LONGINT; GS: WrString; GR: TR; GH: WORD ABSOLUTE $0300;",
    // Over a global, declared between other variables.
    "PROCEDURE OverGlobal(V: INTEGER; B: BYTE); VAR K: WORD; X: INTEGER ABSOLUTE G; C: BYTE;",
    "BEGIN K := 77; C := 5; WrI(V); WrB(B); X := V + 1; WrI(G); WrW(K); WrB(C) END;",
    "PROCEDURE OverGlobalExported(V: INTEGER); VAR X: INTEGER ABSOLUTE G; GLOBAL; K: BYTE;",
    "BEGIN K := 4; WrI(V); X := V + K; WrI(G); WrB(K) END;",
    "PROCEDURE OverAddress(V: INTEGER); VAR K: BYTE; X: WORD ABSOLUTE $0300;",
    "BEGIN K := 3; WrI(V); X := V + K; WrW(GH); WrB(K) END;",
    // Over the routine's own parameters, a value and a VAR one; results read after them.
    "FUNCTION OverParameter(V: INTEGER; L: LONGINT): LONGINT; VAR Y: INTEGER ABSOLUTE V; Z: INTEGER;",
    "BEGIN Z := 3; Y := Y + 1; OverParameter := V * 10 + Z + L END;",
    "FUNCTION OverVarParameter(VAR V: LONGINT; N: INTEGER): INTEGER;",
    "VAR W: ARRAY[0..1] OF WORD ABSOLUTE V; X: LONGINT ABSOLUTE V;",
    "BEGIN WrW(W[1]); W[0] := N; X := X + 1; OverVarParameter := N * 2 END;",
    "PROCEDURE OverVarString(VAR T: WrString; VAR Q: TR); VAR U: WrString ABSOLUTE T; R: TR ABSOLUTE Q;",
    "BEGIN WrS(U); U := U + 'x'; WrS(T); R.b := R.b + 1; WrB(Q.b) END;",
    // Over another variable of the routine; a string result read after it.
    "FUNCTION OverLocal(V: INTEGER): WrString; VAR A: LONGINT; B: BYTE ABSOLUTE A; C: INTEGER; S: WrString;",
    "BEGIN A := 0; C := V; B := 9; S := 'v'; OverLocal := S + CHR(48 + C + A) END;",
    // Nested routines reach the variables, parameters and ABSOLUTE variables around them.
    "PROCEDURE Outer(V: INTEGER);",
    "VAR X: INTEGER ABSOLUTE G; W: INTEGER; Q: INTEGER ABSOLUTE W;",
    "  PROCEDURE Inner(U: INTEGER); VAR Z: INTEGER ABSOLUTE V; T: BYTE;",
    "  BEGIN T := 1; WrI(U); WrI(V); WrI(W); Z := Z + U + T; Q := Q * 2; X := 44 END;",
    "  FUNCTION InnerResult(U: INTEGER): INTEGER; VAR R: INTEGER ABSOLUTE Q;",
    "  BEGIN InnerResult := R + U + V END;",
    "BEGIN W := 5; Inner(100); WrI(V); WrI(W); WrI(G); WrI(InnerResult(1000)); WrI(V) END;",
};

const std::vector<std::string> Statements = {
    "  G := 7; OverGlobal(1234, 9); WrI(G); OverGlobalExported(-20); WrI(G); OverAddress(-5);",
    "  WrL(OverParameter(4, 100000)); GL := 1000000; WrI(OverVarParameter(GL, 5)); WrL(GL);",
    "  GS := 'ab'; GR.b := 1; OverVarString(GS, GR); WrS(GS); WrB(GR.b);",
    "  WrS(OverLocal(3)); WrI(G); Outer(10); WrI(G);",
};

std::string Replaced(std::string line, const std::string& what, const std::string& by) {
  for (size_t at = line.find(what); at != std::string::npos; at = line.find(what, at + by.size()))
    line.replace(at, what.size(), by);
  return line;
}

class AbsoluteLocals : public testing::TestWithParam<const char*> {};

TEST_P(AbsoluteLocals, LeaveParametersVariablesAndResultsInPlace) {
  TDifferentialProgram ours{{GetParam()}, Statements};
  TDifferentialProgram host{{"VAR GA: WORD;"}, Statements};
  for (const std::string& line : Routines) {
    ours.Declarations.push_back(line);
    host.Declarations.push_back(Replaced(Replaced(line, "ABSOLUTE $0300", "ABSOLUTE GA"), " GLOBAL;", ""));
  }
  const TSideRun hostRun = RunOnHost(HostSource(host));
  const TSideRun targetRun = RunOnTarget(TargetSource(ours));
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error;
  EXPECT_EQ(targetRun.Output, hostRun.Output);
}

INSTANTIATE_TEST_SUITE_P(FrameStates, AbsoluteLocals, testing::Values("{#K+}", "{#K-}"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[3] == '+' ? "FrameVariables" : "StaticVariables");
                         });

} // namespace
