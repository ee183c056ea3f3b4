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
{$B+}
TYPE TRec = RECORD B: BYTE; I: INTEGER; C: ARRAY[0..3] OF BYTE; L: LONGINT;
    A: ARRAY[1..4] OF INTEGER; S: STRING[6] END;
  PRec = ^TRec; TArr = ARRAY[0..3] OF INTEGER;
CONST KB: ARRAY[0..7] OF BYTE = (3, 1, 0, 2, 2, 3, 1, 0);
  KI: ARRAY[1..5] OF INTEGER = (-300, 17, 250, -4, 99);
  KL: ARRAY[0..3] OF LONGINT = (70000, -123456, 5, 99999);
  KS: STRING[5] = 'xyz';
  KN: BYTE = 2;
  KA: TArr = (5, -6, 7, -8);
VAR AB: ARRAY[0..7] OF BYTE; AI: ARRAY[1..6] OF INTEGER; AL: ARRAY[0..3] OF LONGINT;
  M: ARRAY[1..3, 0..3] OF INTEGER; PT: PRec; VA: TArr;
  AR: ARRAY[1..3] OF TRec; R: TRec; VB, VC: BYTE; VI: INTEGER; VL: LONGINT; N: INTEGER;
  K1, K2: INTEGER; J1, J2: BYTE; VS: STRING[6];
{#K+}
FUNCTION FK(X: INTEGER): BYTE;
BEGIN
  N := N + 1;
  FK := ABS(X) MOD 4;
END;
{#K-}
FUNCTION FN(X: BYTE): BYTE;
BEGIN
  N := N + 10;
  FN := (X + 1) MOD 4;
END;
{#K+}
FUNCTION SA(X: TArr; Y: INTEGER): INTEGER;
BEGIN
  N := N + 100;
  SA := X[0] - X[3] + X[ABS(Y) MOD 4];
END;
FUNCTION SR(Q: TRec): INTEGER;
BEGIN
  SR := Q.I + Q.A[Q.C[1] + 1] + Q.B;
END;
{#K-}
PROCEDURE PV(VAR X: INTEGER);
BEGIN
  X := (X + 3) MOD 1000;
END;
PROCEDURE PR(VAR Q: TRec; VAR X: TArr);
VAR LA: TArr; LB: BYTE;
BEGIN
  LA := X; LB := KN;
  IF (AL[PT^.C[3]] > KL[Q.C[VB]]) THEN PV(VI) ELSE DEC(LA[1]);
  DEC(AR[KB[3] MOD 3 + 1].I);
END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  N := 0; VB := 1; VC := 2; VI := -7; VL := 100000; VS := 'ab';
  FOR J1 := 0 TO 7 DO AB[J1] := (J1 * 3 + 1) MOD 4;
  FOR K1 := 1 TO 6 DO AI[K1] := K1 * 37 - 100;
  AL[0] := -60000; AL[1] := 5679; AL[2] := 48642; AL[3] := -102963;
  FOR K1 := 1 TO 3 DO BEGIN
    AR[K1].B := K1; AR[K1].I := K1 * 11 - 15; AR[K1].L := K1 * 7777;
    FOR K2 := 0 TO 3 DO AR[K1].C[K2] := (K1 + K2) MOD 4;
    FOR K2 := 1 TO 4 DO AR[K1].A[K2] := K1 * K2 - 5;
    AR[K1].S := 'rec';
  END;
  R := AR[2];
  FOR K1 := 1 TO 3 DO FOR K2 := 0 TO 3 DO M[K1, K2] := K1 * 10 - K2 * 7;
  NEW(PT); PT^ := AR[3]; FOR K1 := 0 TO 3 DO VA[K1] := K1 * 5 - 8;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((KB[2 * 2] < AR[VC MOD 3 + 1].B MOD 4)) DO BEGIN K1 := K1 + 1; BEGIN K2 := 0; WHILE (K2 < 2) AND ((R.A[FN(VC) + 1] - SA(VA, VI - AI[2 + 2]) - SR(AR[1 MOD 3 + 1]) < AR[VB MOD 3 + 1].A[KN + 1] - PT^.I - SR(R))) DO BEGIN K2 := K2 + 1; WrL(KL[VB] - AI[VB + 2] + KI[1 + 1]) END END END END;
  CASE AR[KB[KN * 2] MOD 3 + 1].B MOD 4 OF 0: WrI(VC); 1, 2: AI[AB[VB + 4] + 1] := (AR[PT^.C[VB] MOD 3 + 1].A[FK(M[0 MOD 3 + 1, 1] + -38 + -50) + 1] + VA[PT^.C[VC]]) MOD 1000 ELSE WrI(1) END;
  VA[PT^.C[PT^.C[KB[0]]]] := (AR[FK(KI[KB[0] + 1] - VA[VB] + AI[1 + 3]) MOD 3 + 1].A[R.C[2] + 1] - SR(AR[VC MOD 3 + 1])) MOD 1000;
  DEC(PT^.A[AB[AR[VC MOD 3 + 1].C[VB] + 0] + 1]);
  FOR J1 := 1 TO KB[VB] MOD 3 + 1 DO FOR J2 := 1 TO 1 DO WrI(AI[VB + 1] + VA[KB[VC]]);
  WITH PT^ DO BEGIN BEGIN INC(AR[C[0] MOD 3 + 1].A[VC + 1]); WrI(AI[3 + 3] + SA(KA, M[VB MOD 3 + 1, C[VC]] + PT^.A[VB + 1] + 29)) END; IF (AR[KN MOD 3 + 1].L + L - AR[AB[3 + 0] MOD 3 + 1].L > AI[VC + 1]) THEN M[VB MOD 3 + 1, 3] := (R.A[C[C[C[VC]]] + 1]) MOD 1000 ELSE PV(R.I) END;
  WITH R DO BEGIN BEGIN K2 := 0; REPEAT K2 := K2 + 1; C[PT^.C[0]] := FK(AR[C[2] MOD 3 + 1].A[VC + 1]) UNTIL (K2 >= 3) OR ((AR[FK(PT^.I) MOD 3 + 1].L <> AR[KN MOD 3 + 1].L)) END; AR[VB MOD 3 + 1].L := (VL) MOD 1000000 END;
  AB[1] := PT^.C[AR[PT^.C[2] MOD 3 + 1].C[KB[VC * 2]]];
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
