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
  Q.I := (Q.A[PT^.C[VB] + 1] + AB[VC + 1]) MOD 1000;
  BEGIN AB[AR[1 MOD 3 + 1].C[VC]] := LB; Q.I := (KI[VB + 1]) MOD 1000 END;
  CASE 1 OF 0: INC(AI[KB[VC] + 1]); 1, 2: INC(Q.A[VB + 1]) ELSE AB[Q.C[KB[VB]]] := VC END;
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
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; AB[VC] := VB UNTIL (K1 >= 3) OR ((R.A[FK(AI[VB + 2]) + 1] - AI[AR[AR[VB MOD 3 + 1].C[VC] MOD 3 + 1].C[KN] + 1] < KI[VB + 1] + AI[VC + 2])) END;
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; BEGIN R.S := R.S; WrI(LENGTH(R.S)); WrI(ORD(R.S[1])) END UNTIL (K1 >= 3) OR ((AB[FK(KI[VB + 1] - AB[VB + 3] - KI[KB[KB[VC]] + 1]) + 1] < AR[PT^.C[AR[3 MOD 3 + 1].C[VC]] MOD 3 + 1].B MOD 4) AND (VC <> AB[AR[VC MOD 3 + 1].B MOD 4 + 4]) AND (AR[KB[KB[KB[VC]]] MOD 3 + 1].B MOD 4 = KB[VB])) END;
  CASE 2 OF 0: WrL(R.L + KL[KN] - KL[FK(PT^.A[1 + 1])]); 1, 2: R.I := (M[KB[VB] MOD 3 + 1, VC] - SR(R)) MOD 1000 ELSE DEC(AR[KB[1 * 2] MOD 3 + 1].A[FK(KI[VC + 1] - 66) + 1]) END;
  WrI(FN(KN));
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((AR[KN MOD 3 + 1].B MOD 4 = R.C[KB[FK(AI[VB + 2]) * 2]])) DO BEGIN K1 := K1 + 1; BEGIN K2 := 0; WHILE (K2 < 2) AND ((VB <> PT^.C[KN])) DO BEGIN K2 := K2 + 1; WrL(AR[VC MOD 3 + 1].L - VL) END END END END;
  WrI(R.A[AR[AR[KB[VB] MOD 3 + 1].B MOD 4 MOD 3 + 1].B MOD 4 + 1] - AI[FK(KI[KB[VC] + 1] - SR(PT^)) + 3] + AB[R.C[KB[VB * 2]] + 2]);
  VL := (VL + KL[VC] + AR[VB MOD 3 + 1].L) MOD 1000000;
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; BEGIN K2 := 0; WHILE (K2 < 2) AND ((KI[AR[VB MOD 3 + 1].B MOD 4 + 1] + 24 < KI[1 + 1] + 34) AND (AL[KB[VB]] - KL[VC] > SR(AR[VB MOD 3 + 1]))) DO BEGIN K2 := K2 + 1; AR[KB[3] MOD 3 + 1].A[VC + 1] := (R.A[VC + 1] + -82 + 87) MOD 1000 END END UNTIL (K1 >= 3) OR ((AL[KB[AR[KB[KB[VB]] MOD 3 + 1].C[2]]] - VL + AL[FN(VC)] < AR[KB[KN] MOD 3 + 1].L) AND (KB[KB[2 * 2] * 2] = KN)) END;
  FOR J1 := 1 TO 3 DO BEGIN K2 := 0; REPEAT K2 := K2 + 1; WrI(KI[0 + 1] - PT^.I) UNTIL (K2 >= 3) OR ((VA[KB[VB]] + AR[0 MOD 3 + 1].I - SA(KA, R.I) = AI[3 + 3] + SA(VA, KI[VC + 1] - SR(R) - FN(VC)))) END;
  WrI(R.C[KB[AR[VC MOD 3 + 1].B MOD 4 * 2]]);
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
