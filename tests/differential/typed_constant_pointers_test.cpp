// A pointer held in a typed constant lies in program memory with the constant, while what it
// designates lies where {#X} puts pointer targets: in RAM by default, in program memory under
// {#X CODE}. Every way of reading such a pointer, or of reading and writing through it, must
// find the target Free Pascal finds.
#include "support/differential_run.h"

#include <gtest/gtest.h>

namespace {

// The targets are RAM variables: each pointer is read from program memory, what it designates
// from RAM, and written there too.
TEST(TypedConstantPointers, ReachTheirRamTargets) {
  const TDifferentialProgram program{
      {
          "TYPE PB = ^BYTE; PW = ^WORD; PL = ^LONGINT; PS = ^WrString;",
          "  TQ = RECORD N: BYTE; Q: PB END;",
          "  TR = RECORD A: BYTE; W: WORD; S: STRING[5] END; PR = ^TR;",
          "  TA = ARRAY[1..4] OF BYTE; PA = ^TA;",
          "VAR B, X, I: BYTE; W, V: WORD; L: LONGINT; R, R2: TR; A, C: TA; S: WrString; Q: PB;",
          "CONST P: PB = @B; N0: PB = NIL; PWc: PW = @W; PLc: PL = @L; PRc: PR = @R; PAc: PA = @A;",
          "  PSc: PS = @S; K: WORD = 3;",
          "  PP: ARRAY[1..2] OF PB = (@B, @X); RC: TQ = (N: 3; Q: @X);",
          "PROCEDURE ShowP(Z: PB); BEGIN WrB(Z^) END;",
          "PROCEDURE ShowR(Z: TR); BEGIN WrB(Z.A); WrW(Z.W); WrS(Z.S) END;",
          "PROCEDURE SetB(VAR v: BYTE); BEGIN v := v + 100 END;",
          "{#K+}",
          "PROCEDURE ShowInFrame(Z: PB; Y: BYTE; G: TA);",
          "VAR T: BYTE; BEGIN T := Z^; WrB(T); WrB(Y); WrW(PRc^.W); WrB(G[4]) END;",
          "{#K-}",
      },
      {
          "  B := 5; X := 66; W := 1234; L := 100000; R.A := 7; R.W := 4321; R.S := 'ab';",
          "  A[1] := 11; A[2] := 22; A[3] := 33; A[4] := 44; S := 'hello';",
          "  X := P^; WrB(X); WrB(P^); WrW(PWc^); WrL(PLc^); WrB(PRc^.A); WrW(PRc^.W); WrS(PRc^.S);",
          "  I := 2; WrB(PAc^[I]); WrB(PAc^[3]); WrB(A[K]); WrB(A[P^ - 2]); WrB(PAc^[P^ - 3]);",
          "  Q := P; WrB(Q^); WrBool(P = NIL); WrBool(N0 = NIL); WrBool(P <> Q); WrBool(N0 <> Q);",
          "  ShowP(P); ShowR(PRc^); ShowInFrame(P, P^, PAc^); C := PAc^; WrB(C[3]); R2 := PRc^; WrW(R2.W);",
          "  WITH PRc^ DO BEGIN WrB(A); WrW(W) END; MOVE(PAc^, C, 4); WrB(C[4]);",
          "  FOR I := 1 TO K DO WrB(A[I]); FOR I := P^ - 3 TO 3 DO WrB(A[I]);",
          "  CASE P^ OF 5: WrB(50) ELSE WrB(0) END; V := PWc^ + K; WrW(V);",
          "  WrS(PSc^); WrB(LENGTH(PSc^)); WrS(COPY(PSc^, 2, 3)); WrBool(PSc^ = 'hello'); WrC(PSc^[2]);",
          "  WrB(PP[1]^); I := 2; WrB(PP[I]^); WrB(RC.Q^); WITH RC DO BEGIN WrB(N); WrB(Q^) END;",
          // Writes through the pointers land in the RAM targets.
          "  P^ := 9; WrB(B); INC(P^); WrB(B); PWc^ := K * 2; WrW(W); PLc^ := -5; WrL(L);",
          "  PRc^.W := 999; WrW(R.W); PAc^[2] := 77; WrB(A[2]); PRc^.S := 'xyz'; WrS(R.S);",
          "  R2.W := 55; PRc^ := R2; WrW(R.W); C[1] := 5; PAc^ := C; WrB(A[1]); FILLCHAR(PAc^, 4, 8); WrB(A[3]);",
          "  WITH PRc^ DO BEGIN A := 1; W := 2 END; WrB(R.A); WrW(R.W);",
          "  PSc^ := 'world'; WrS(S); PSc^[1] := 'W'; WrS(S);",
          "  PP[2]^ := 67; WrB(X); RC.Q^ := 68; WrB(X); WITH RC DO Q^ := 69; WrB(X); INC(PP[2]^); WrB(X);",
          "  SetB(RC.Q^); WrB(X);",
      }};
  ExpectSameOutput(program);
}

// Under {#X CODE} pointer targets lie in program memory: every pointer here designates a typed
// constant, so the value read is the constant's, as Free Pascal reads it.
TEST(TypedConstantPointers, ReachTypedConstantsUnderCodeTargets) {
  const TDifferentialProgram program{
      {
          "TYPE PB = ^BYTE; PW = ^WORD; PL = ^LONGINT; PS = ^WrString;",
          "  TQ = RECORD N: BYTE; Q: PB END; PQ = ^TQ;",
          "  TR = RECORD A: BYTE; W: WORD END; PR = ^TR; TA = ARRAY[1..4] OF BYTE; PA = ^TA;",
          "VAR I, X: BYTE; V: WORD; C: TA; S: WrString; Q: PB; RV: TQ; QA: ARRAY[1..2] OF PB;",
          "{#X CODE}",
          "CONST T: BYTE = 42; U: BYTE = 43; TW: WORD = 54321; TL: LONGINT = -70000; TS: WrString = 'flash';",
          "  R: TR = (A: 7; W: 1234); TAc: TA = (1, 2, 3, 4);",
          "  P: PB = @T; PWc: PW = @TW; PLc: PL = @TL; PRc: PR = @R; PAc: PA = @TAc; PSc: PS = @TS;",
          "  PP: ARRAY[1..2] OF PB = (@T, @U); RC: TQ = (N: 3; Q: @U); PQc: PQ = @RC;",
          "PROCEDURE ShowP(Z: PB); BEGIN WrB(Z^) END;",
          "PROCEDURE GetP(VAR Z: PB); BEGIN WrB(Z^) END;",
          "PROCEDURE GetB(VAR Z: BYTE); BEGIN WrB(Z) END;",
          "{#K+}",
          "PROCEDURE GetInFrame(VAR Z: PB; VAR Y: PW); BEGIN WrB(Z^); WrW(Y^); WrW(PRc^.W) END;",
          "{#K-}",
      },
      {
          "  X := P^; WrB(X); WrW(PWc^); WrL(PLc^); WrB(PRc^.A); WrW(PRc^.W); I := 3; WrB(PAc^[I]);",
          "  WrB(PAc^[2]); Q := P; WrB(Q^); WrBool(P <> Q); ShowP(P); GetP(P); GetInFrame(P, PWc);",
          "  WITH PRc^ DO BEGIN WrB(A); WrW(W) END; MOVE(PAc^, C, 4); WrB(C[4]);",
          "  V := PWc^ + 1; WrW(V); FOR I := 1 TO P^ - 40 DO WrB(PAc^[I]);",
          "  WrS(PSc^); WrB(LENGTH(PSc^)); S := COPY(PSc^, 2, 3); WrS(S);",
          "  WrB(PP[1]^); I := 2; WrB(PP[I]^); WrB(RC.Q^); WITH RC DO BEGIN WrB(N); WrB(Q^) END;",
          "  WrB(PQc^.Q^); WITH PQc^ DO WrB(Q^); GetB(RC.Q^); GetB(PP[2]^);",
          // A pointer copied into RAM still designates program memory.
          "  RV.Q := @U; WrB(RV.Q^); WITH RV DO WrB(Q^); QA[2] := P; WrB(QA[I]^); Q := @U; WrB(Q^);",
          "  Q := ADDR(TAc[3]); WrB(Q^); Q := PP[1]; WrB(Q^);",
      }};
  ExpectSameOutput(program);
}

} // namespace
