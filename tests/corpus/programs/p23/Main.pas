LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE PR = ^TR;
  TR = RECORD B: BYTE; W: WORD; I: INTEGER; Q: PR END;
VAR A: ARRAY[1..8] OF BYTE ABSOLUTE $0300;
  V: ARRAY[0..5] OF WORD ABSOLUTE $0310;
  M: ARRAY[1..3, 0..3] OF WORD ABSOLUTE $0320;
  RA: ARRAY[1..4] OF TR ABSOLUTE $0340;
  R: TR ABSOLUTE $0360;
  L: ARRAY[1..3] OF LONGINT ABSOLUTE $0370;
  P: PR ABSOLUTE $0380;
  I, J: BYTE; K: WORD;
  Out: ARRAY[0..15] OF WORD ABSOLUTE $0400;
  OutL: LONGINT ABSOLUTE $0440;
  Flag: BOOLEAN ABSOLUTE $0444;
BEGIN
  FOR I := 1 TO 8 DO A[I] := I * 3 + 1;
  FOR K := 0 TO 5 DO V[K] := K * 100 + 7;
  FOR I := 1 TO 3 DO FOR J := 0 TO 3 DO M[I, J] := I * 10 + J;
  FOR I := 1 TO 4 DO BEGIN RA[I].B := I; RA[I].W := I * 1000; RA[I].I := -I * 5 END;
  R.B := 9; R.W := 500; R.I := -20;
  L[1] := 100000; L[2] := 2; L[3] := -7;
  P := $0347;
{#P  ldi r24,$4E}{#P  sts $0365,r24}{#P  ldi r24,$03}{#P  sts $0366,r24}
  I := 1; K := 3;
  Out[0] := V[K] + V[K] * 2;
  Out[1] := V[K];
  Out[2] := V[K] + SUCC(K) + V[K];
  Out[3] := 0;
  FOR J := A[I] TO A[I] + 2 DO Out[3] := Out[3] + V[J - 4];
  K := 0;
  REPEAT K := K + 1; IF K = 2 THEN Out[4] := A[K] UNTIL A[K] > 9;
  Out[5] := K;
  {#P  cli}{#P  sleep}
END.
