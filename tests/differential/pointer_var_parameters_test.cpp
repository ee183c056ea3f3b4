// A VAR parameter of a pointer type refers to the caller's pointer variable: "^" after it reaches
// what that pointer points to, for reads, stores, fields, elements, strings and the predeclared
// routines that take a designator, whether the parameter lives in a static cell or in a frame.
// Both compilers must print the same lines, and the caller's variables must show the writes.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::vector<std::string> Declarations = {
    "TYPE TRec = RECORD A: BYTE; F: INTEGER; G: ARRAY[1..3] OF WORD END; PRec = ^TRec;",
    "  PW = ^WORD; PL = ^LONGINT; TS = STRING[8]; PS = ^TS; TA = ARRAY[1..3] OF BYTE; PA = ^TA;",
    "VAR R, R2: TRec; Q0, Q1: PRec; W: WORD; PW0: PW; L: LONGINT; PL0: PL; S: TS; PS0: PS;",
    "  A: TA; PA0: PA;",
    "PROCEDURE Show(P: PRec); BEGIN WrI(P^.F) END;",
};

// The same body as a routine at the program's level and as one nested in another routine, which
// under {#K+} puts its parameters in a frame; the outer routine passes its own parameters on.
std::vector<std::string> Routines(const std::string& directive) {
  const std::vector<std::string> body = {
      "  VAR K: BYTE; T: TRec; B: TA; V: TS;",
      "  BEGIN",
      "    Q^.F := 5; WrI(Q^.F); Q^.A := 7; WrB(Q^.A); K := 2; Q^.G[K] := 1234; WrW(Q^.G[K]);",
      "    INC(Q^.F); INC(Q^.G[K]); WITH Q^ DO BEGIN A := A + 10; WrB(A); WrI(F) END;",
      "    T := Q^; WrI(T.F); Q^ := R2; WrI(Q^.F); WrB(R.A);",
      "    PP^ := 4321; WrW(PP^); INC(PP^); PP^ := PP^ * 2; WrW(PP^); LL^ := -70000; WrL(LL^);",
      "    SS^ := 'abc'; SS^[2] := 'x'; WrS(SS^); WrC(SS^[3]); WrB(LENGTH(SS^)); V := COPY(SS^, 2, 2);",
      "    WrS(V); WrI(POS('c', SS^)); INSERT('<', SS^, 1); DELETE(SS^, 2, 1); SS^ := SS^ + '!'; WrS(SS^);",
      "    AA^[K] := 77; WrB(AA^[K]); AA^[1] := AA^[K] + 1; INC(AA^[3]); MOVE(AA^, B, 3); WrB(B[3]);",
      "    FILLCHAR(AA^, 1, 9);",
      "    IF Q <> NIL THEN Show(Q); Q := Q1; Q^.F := 99;",
      "  END;",
  };
  std::vector<std::string> lines = {directive};
  lines.push_back("PROCEDURE Outer(VAR Q: PRec; VAR PP: PW; VAR LL: PL; VAR SS: PS; VAR AA: PA);");
  lines.push_back("  PROCEDURE Inner(VAR Q: PRec; VAR PP: PW; VAR LL: PL; VAR SS: PS; VAR AA: PA);");
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("BEGIN Inner(Q, PP, LL, SS, AA); WrW(PP^); Q^.G[3] := Q^.G[2] + 1 END;");
  lines.push_back("PROCEDURE Flat(VAR Q: PRec; VAR PP: PW; VAR LL: PL; VAR SS: PS; VAR AA: PA);");
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("{#K-}");
  return lines;
}

const std::vector<std::string> Statements = {
    "  R2.A := 3; R2.F := -5; R2.G[1] := 7; A[3] := 5;",
    "  Q0 := @R; Q1 := @R2; PW0 := @W; PL0 := @L; PS0 := @S; PA0 := @A;",
    "  Flat(Q0, PW0, PL0, PS0, PA0);",
    "  WrB(R.A); WrI(R.F); WrW(R.G[2]); WrI(R2.F); WrW(W); WrL(L); WrS(S); WrB(A[1]); WrB(A[2]); WrB(A[3]);",
    "  WrBool(Q0 = Q1); Q0 := @R; R2.F := -5;",
    "  Outer(Q0, PW0, PL0, PS0, PA0);",
    "  WrB(R.A); WrI(R.F); WrW(R.G[2]); WrW(R.G[3]); WrI(R2.F); WrW(W); WrS(S); WrB(A[1]); WrBool(Q0 = Q1);",
};

TEST(PointerVarParameters, CaretReachesThePointersTarget) {
  ExpectSameOutputUnderEachFrameState({Declarations, Statements}, Routines);
}

} // namespace
