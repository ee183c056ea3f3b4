// Designators whose address code is shared, in whole programs compared with Free Pascal:
// designators nested in indexes (with calls of functions and predeclared routines among them),
// WITH fields indexed by other designators, fields reached through a VAR parameter after a
// read from program memory, and a condition that follows a call of a routine with shared
// address code of its own.
#include "support/differential_run.h"

#include <gtest/gtest.h>

namespace {

// An index that holds a designator of its own, a string function, or calls of {#K+} and {#K-}
// functions (whose calls must all run, counted in N): the element's shared address code takes
// the whole index with it.
TEST(SharedAddressesOnTheTarget, DesignatorsAndCallsInsideIndexes) {
  ExpectSameOutput({
      {
          "TYPE TP = RECORD X, Y: INTEGER END;",
          "VAR A: ARRAY[1..6] OF INTEGER; B: ARRAY[1..4] OF BYTE; RA: ARRAY[1..4] OF TP;",
          "  I, N: INTEGER; S, T: STRING[10];",
          "{#K+}",
          "FUNCTION F(X: INTEGER): INTEGER;",
          "BEGIN",
          "  N := N + 1;",
          "  F := X MOD 5 + 1;",
          "END;",
          "{#K-}",
          "FUNCTION G(X: BYTE): BYTE;",
          "BEGIN",
          "  N := N + 10;",
          "  G := X + 1;",
          "END;",
          "PROCEDURE Show(X: INTEGER);",
          "BEGIN",
          "  WrL(X);",
          "END;",
      },
      {
          "  FOR I := 1 TO 6 DO A[I] := I * 7 - 20;",
          "  FOR I := 1 TO 4 DO BEGIN B[I] := 5 - I; RA[I].X := I * 100; RA[I].Y := -I END;",
          "  S := 'abcde'; T := 'c'; N := 0; I := 3;",
          "  Show(A[POS(T, S)]);",
          "  Show(A[F(ORD(S[1]))] + A[F(LENGTH(S))]);",
          "  A[F(I)] := A[F(I)] + A[G(B[2])] + A[B[1]];",
          "  Show(A[5]); Show(N);",
          "  I := 2;",
          "  RA[B[I]].X := RA[B[I + 1]].Y + RA[B[I]].X + A[B[I] + B[I]];",
          "  Show(RA[3].X);",
          "  FOR I := 1 TO 4 DO Show(A[B[I]] - RA[B[I]].X + A[F(B[I])]);",
          "  Show(N);",
      }});
}

// Array fields of a WITH record (not at offset 0) indexed by elements and by other fields:
// stored to, read, passed as VAR arguments, and under a WITH whose record is itself an element.
TEST(SharedAddressesOnTheTarget, WithFieldsIndexedByDesignators) {
  ExpectSameOutput({
      {
          "TYPE TR = RECORD P: BYTE; F: ARRAY[1..4] OF INTEGER; Q: BYTE; G: ARRAY[0..3] OF BYTE END;",
          "VAR R: TR; RS: ARRAY[1..2] OF TR; A: ARRAY[1..3] OF BYTE; X: INTEGER; I, J: BYTE;",
          "PROCEDURE Bump(VAR V: INTEGER);",
          "BEGIN",
          "  V := V + 100;",
          "END;",
      },
      {
          "  FOR I := 1 TO 4 DO R.F[I] := I * 10;",
          "  FOR I := 0 TO 3 DO R.G[I] := 4 - I;",
          "  A[1] := 2; A[2] := 3; A[3] := 4; R.Q := 1; R.P := 2; I := 2;",
          "  WITH R DO F[A[1]] := 3;",
          "  WITH R DO X := F[A[2]];",
          "  WrL(X);",
          "  WITH R DO Bump(F[A[3]]);",
          "  WITH R DO F[Q] := F[P] + F[A[I]] + F[G[A[I]]];",
          "  WITH R DO BEGIN F[G[Q]] := F[G[P]] - G[A[1]]; Bump(F[G[3]]) END;",
          "  RS[1] := R; RS[2] := R; J := 2;",
          "  WITH RS[A[1] - 1] DO F[A[J]] := F[G[A[J]]] + RS[J].F[G[Q]];",
          "  FOR I := 1 TO 4 DO WrL(R.F[I]);",
          "  FOR I := 1 TO 4 DO WrL(RS[1].F[I]);",
      }});
}

// Fields of a record passed as a VAR parameter lie in RAM, whatever the statement before read
// from program memory: LONGINT, string and INTEGER fields, and fields used as indexes of typed
// constants.
TEST(SharedAddressesOnTheTarget, VarParameterFieldsAfterTypedConstants) {
  ExpectSameOutput({
      {
          "TYPE TR = RECORD B: BYTE; L: LONGINT; S: STRING[8]; W: INTEGER END;",
          "CONST TC: ARRAY[1..3] OF LONGINT = (111111, 222222, 333333);",
          "  TW: ARRAY[0..3] OF INTEGER = (-7, 8, -9, 10);",
          "  TB: BYTE = 2;",
          "  TS: STRING[5] = 'xyz';",
          "VAR R: TR; X: LONGINT; Y: INTEGER; S: STRING[8];",
          "PROCEDURE Q(VAR V: TR);",
          "VAR Z: LONGINT;",
          "BEGIN",
          "  X := TC[V.B];",
          "  Z := V.L;",
          "  WrL(Z);",
          "  Y := TB;",
          "  S := V.S;",
          "  WrL(LENGTH(S)); WrL(ORD(S[1]));",
          "  S := TS;",
          "  WrL(V.W);",
          "  WrL(V.L + TC[TB]);",
          "  Y := TW[V.B];",
          "  WrL(V.W + Y + TW[V.B + 1]);",
          "  S := TS;",
          "  WrL(ORD(V.S[2]) + TB);",
          "END;",
      },
      {
          "  R.B := 1; R.L := 1234567; R.S := 'hello'; R.W := -5;",
          "  Q(R);",
      }});
}

// The UNTIL condition follows a call of a routine whose own shared address code refills the
// cache cell: the element's address is computed again, and the loop ends after one round.
TEST(SharedAddressesOnTheTarget, ConditionAfterACallComputesItsAddressAgain) {
  ExpectSameOutput({
      {
          "VAR A: ARRAY[1..5] OF INTEGER; B: ARRAY[1..5] OF INTEGER; I, J, K: INTEGER;",
          "PROCEDURE Show(C: CHAR; X: INTEGER);",
          "BEGIN",
          "  FOR J := 1 TO 5 DO B[J] := B[J] + 1;",
          "  WrL(X);",
          "END;",
      },
      {
          "  FOR I := 1 TO 5 DO A[I] := I * 7 - 20;",
          "  I := 2; K := 0;",
          "  REPEAT K := K + 1; Show('a', A[I]) UNTIL (K >= 3) OR (A[I] < 0);",
          "  WrL(K);",
      }});
}

} // namespace
