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
TYPE TR = RECORD P: BYTE; F: ARRAY[1..4] OF INTEGER; Q: BYTE; G: ARRAY[0..3] OF BYTE END;
VAR R: TR; RS: ARRAY[1..2] OF TR; A: ARRAY[1..3] OF BYTE; X: INTEGER; I, J: BYTE;
PROCEDURE Bump(VAR V: INTEGER);
BEGIN
  V := V + 100;
END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  FOR I := 1 TO 4 DO R.F[I] := I * 10;
  FOR I := 0 TO 3 DO R.G[I] := 4 - I;
  A[1] := 2; A[2] := 3; A[3] := 4; R.Q := 1; R.P := 2; I := 2;
  WITH R DO F[A[1]] := 3;
  WITH R DO X := F[A[2]];
  WrL(X);
  WITH R DO Bump(F[A[3]]);
  WITH R DO F[Q] := F[P] + F[A[I]] + F[G[A[I]]];
  WITH R DO BEGIN F[G[Q]] := F[G[P]] - G[A[1]]; Bump(F[G[3]]) END;
  RS[1] := R; RS[2] := R; J := 2;
  WITH RS[A[1] - 1] DO F[A[J]] := F[G[A[J]]] + RS[J].F[G[Q]];
  FOR I := 1 TO 4 DO WrL(R.F[I]);
  FOR I := 1 TO 4 DO WrL(RS[1].F[I]);
  ;{#P  cli}{#P  sleep}
END.
