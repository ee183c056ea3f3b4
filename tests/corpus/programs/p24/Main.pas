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
  IF (VL + SR(R) - KI[KB[VC] + 1] > AL[AB[VB + 3]]) THEN R.L := (KL[0] + -71) MOD 1000000 ELSE WrI(R.A[2 + 1] + SR(AR[KB[0] MOD 3 + 1]));
  R.A[AR[VB MOD 3 + 1].B MOD 4 + 1] := (Q.A[Q.C[KB[KB[VB]]] + 1]) MOD 1000;
  WrI(3);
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
  BEGIN WITH PT^ DO BEGIN WrI(R.I + R.A[VC + 1]); WrI(VI) END; FOR J2 := 1 TO KB[AR[VB MOD 3 + 1].B] MOD 3 + 1 DO INC(AR[VB MOD 3 + 1].A[VB + 1]) END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((AR[AB[FK(AR[VB MOD 3 + 1].A[VC + 1]) + 2] MOD 3 + 1].A[AB[FN(VB) + 4] + 1] >= R.A[2 + 1] + 38 - AB[KB[AR[VB MOD 3 + 1].C[VC] * 2] + 1])) DO BEGIN K1 := K1 + 1; WITH PT^ DO BEGIN PV(VI); INC(R.A[C[VB] + 1]) END END END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((AR[FK(KI[3 + 1]) MOD 3 + 1].L > 45) OR (AI[VB + 1] - AI[AB[VB + 2] + 1] - AI[R.C[KB[KB[KB[VC]]]] + 1] <> KI[PT^.C[2] + 1])) DO BEGIN K1 := K1 + 1; WrI(AB[2 + 1]) END END;
  INC(AR[FN(AR[KB[KB[VC]] MOD 3 + 1].B MOD 4) MOD 3 + 1].A[KB[KN * 2] + 1]);
  FOR J1 := 1 TO KB[KN] MOD 3 + 1 DO CASE AR[KN MOD 3 + 1].C[AR[VB MOD 3 + 1].C[3]] OF 0: PV(VI); 1, 2: WrI(PT^.C[KB[KB[2]]]) ELSE AR[3 MOD 3 + 1].L := (VL) MOD 1000000 END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((KL[KB[KB[VC] * 2]] + KL[KN] + AR[PT^.C[PT^.C[VB]] MOD 3 + 1].L < KL[1])) DO BEGIN K1 := K1 + 1; WITH R DO BEGIN DEC(AI[0 + 2]); C[AB[VC + 0]] := VC END END END;
  IF (M[FN(PT^.C[VC]) MOD 3 + 1, KN] + SR(R) = AR[AR[KN MOD 3 + 1].B MOD 4 MOD 3 + 1].A[FN(R.C[VB]) + 1]) THEN BEGIN WrI(VI - SA(VA, R.A[KB[VC] + 1] - -83 - 68) + KI[2 + 1]); PV(VA[VC]) END ELSE WITH R DO BEGIN INC(PT^.A[C[VB] + 1]); DEC(PT^.A[VC + 1]) END;
  WrI(AI[KB[AR[VB MOD 3 + 1].C[VC]] + 3]);
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
