LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE WrString = STRING[255];
PROCEDURE WrCh(c: CHAR);
BEGIN
  REPEAT UNTIL (_UCSR0A AND $20) <> 0;
  _UDR0 := c
END;
PROCEDURE WrS(x: WrString);
VAR n: BYTE;
BEGIN
  n := 0;
  WHILE n < LENGTH(x) DO BEGIN n := n + 1; WrCh(x[n]) END;
  WrCh(#10)
END;
PROCEDURE WrB(x: BYTE); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrSI(x: SHORTINT); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrW(x: WORD); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrI(x: INTEGER); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrL(x: LONGINT); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrC(x: CHAR); BEGIN WrCh(x); WrCh(#10) END;
PROCEDURE WrBool(x: BOOLEAN); BEGIN IF x THEN WrS('TRUE') ELSE WrS('FALSE') END;
TYPE TP = RECORD X, Y: INTEGER END;
VAR A: ARRAY[1..6] OF INTEGER; B: ARRAY[1..4] OF BYTE; RA: ARRAY[1..4] OF TP;
  I, N: INTEGER; S, T: STRING[10];
{#K+}
FUNCTION F(X: INTEGER): INTEGER;
BEGIN
  N := N + 1;
  F := X MOD 5 + 1;
END;
{#K-}
FUNCTION G(X: BYTE): BYTE;
BEGIN
  N := N + 10;
  G := X + 1;
END;
PROCEDURE Show(X: INTEGER);
BEGIN
  WrL(X);
END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  FOR I := 1 TO 6 DO A[I] := I * 7 - 20;
  FOR I := 1 TO 4 DO BEGIN B[I] := 5 - I; RA[I].X := I * 100; RA[I].Y := -I END;
  S := 'abcde'; T := 'c'; N := 0; I := 3;
  Show(A[POS(T, S)]);
  Show(A[F(ORD(S[1]))] + A[F(LENGTH(S))]);
  A[F(I)] := A[F(I)] + A[G(B[2])] + A[B[1]];
  Show(A[5]); Show(N);
  I := 2;
  RA[B[I]].X := RA[B[I + 1]].Y + RA[B[I]].X + A[B[I] + B[I]];
  Show(RA[3].X);
  FOR I := 1 TO 4 DO Show(A[B[I]] - RA[B[I]].X + A[F(B[I])]);
  Show(N);
  ;{#P  cli}{#P  sleep}
END.
