// Typed constants lie in program memory; given as arguments, the routine must see their values
// whether it takes them by value (copied out of program memory) or, declared under {#X CODE},
// by reference (read where they lie). Both compilers must print the same lines.
#include "support/differential_run.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> Types = {
    "TYPE TA = ARRAY[1..4] OF BYTE;",
    "  TW = ARRAY[0..2] OF INTEGER;",
    "  TR = RECORD b: BYTE; w: WORD; s: STRING[6] END;",
    "  TS = STRING[10];",
    "CONST T: TA = (10, 20, 30, 40);",
    "  W: WORD = 54321; L: LONGINT = -70000; C: CHAR = 'q';",
    "  TWs: TW = (-300, 7, 1000);",
    "  R: TR = (b: 5; w: 1234; s: 'abc');",
    "  S: TS = 'hello';",
    "  RA: ARRAY[1..2] OF TR = ((b: 1; w: 2; s: 'x'), (b: 3; w: 4; s: 'yz'));",
};

TEST(TypedConstantArguments, ValueParametersSeeTheConstant) {
  for (const char* directives : {"{#K-}", "{#K+}", "{#K-}{#X CODE}", "{#K+}{#X CODE}"}) {
    SCOPED_TRACE(directives);
    TDifferentialProgram program{Types, {}};
    program.Declarations.insert(program.Declarations.end(),
                                {
                                    std::string(directives),
                                    "PROCEDURE SumA(A: TA); VAR i: BYTE; s: WORD;",
                                    "BEGIN s := 0; FOR i := 1 TO 4 DO s := s + A[i]; WrW(s) END;",
                                    "PROCEDURE SumW(A: TW); VAR i: BYTE; s: INTEGER;",
                                    "BEGIN s := 0; FOR i := 0 TO 2 DO s := s + A[i]; WrI(s) END;",
                                    "PROCEDURE ShowR(x: TR); BEGIN WrB(x.b); WrW(x.w); WrS(x.s) END;",
                                    "PROCEDURE ShowS(x: TS); BEGIN WrS(x); WrB(LENGTH(x)) END;",
                                    "FUNCTION First(A: TA): BYTE; BEGIN First := A[1] END;",
                                });
    program.Statements = {
        "  SumA(T); SumW(TWs); ShowR(R); ShowS(S); ShowR(RA[2]); WrB(First(T));",
    };
    ExpectSameOutput(program);
  }
}

TEST(TypedConstantArguments, CodeMemoryVarParametersReadTheConstant) {
  for (const char* dynamicVars : {"{#K-}", "{#K+}"}) {
    SCOPED_TRACE(dynamicVars);
    TDifferentialProgram program{Types, {}};
    program.Declarations.insert(
        program.Declarations.end(),
        {
            std::string(dynamicVars) + "{#X CODE}",
            "PROCEDURE Scalars(VAR w: WORD; VAR l: LONGINT; VAR c: CHAR); BEGIN WrW(w); WrL(l); WrC(c) END;",
            "PROCEDURE SumA(VAR A: TA); VAR i: BYTE; s: WORD;",
            "BEGIN s := 0; FOR i := 1 TO 4 DO s := s + A[i]; WrW(s) END;",
            "PROCEDURE SumW(VAR A: TW); VAR i: BYTE; s: INTEGER;",
            "BEGIN s := 0; FOR i := 0 TO 2 DO s := s + A[i]; WrI(s) END;",
            "PROCEDURE ShowR(VAR x: TR); BEGIN WrB(x.b); WrW(x.w); WrS(x.s) END;",
            "PROCEDURE PassOn(VAR A: TA); BEGIN SumA(A); WrB(A[2]) END;",
            // Copied, opened with WITH, and a string read where {#X} says DATA: the parameter's
            // memory is the one it was declared for.
            "PROCEDURE CopyA(VAR A: TA); VAR B: TA; BEGIN MOVE(A, B, 4); WrB(B[3]) END;",
            "PROCEDURE WithR(VAR x: TR); BEGIN WITH x DO BEGIN WrB(b); WrW(w); WrS(s) END END;",
            "PROCEDURE ShowS(VAR x: TS); {#X DATA} BEGIN WrS(x) END; {#X CODE}",
            "{#X PREV}",
        });
    program.Statements = {"  SumA(T); SumW(TWs); ShowR(R); ShowR(RA[1]); Scalars(W, L, C); PassOn(T);",
                          "  CopyA(T); WithR(RA[2]); ShowS(S);"};
    ExpectSameOutput(program);
  }
}

} // namespace
