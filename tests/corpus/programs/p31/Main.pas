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
  WrI(VI);
  WrI(VB);
  Q.I := (AI[AB[VB + 3] + 2] - Q.I - AB[AR[KB[0] MOD 3 + 1].C[1] + 3]) MOD 1000;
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
  WITH AR[R.C[FK(AI[3 + 3] + PT^.I - 38)] MOD 3 + 1] DO BEGIN IF (R.C[0] < KN) THEN WrI(KI[VB + 1]) ELSE WrI(KI[3 + 1] + 19 + PT^.A[VC + 1]); DEC(VA[VB]) END;
  BEGIN AR[KB[0] MOD 3 + 1].L := (KL[1] + VL) MOD 1000000; PR(R, VA) END;
  CASE KB[AR[VB MOD 3 + 1].C[2] * 2] OF 0: WrL(AR[AR[VC MOD 3 + 1].C[VB] MOD 3 + 1].L); 1, 2: AB[KB[KB[2] * 2]] := FK(KI[KB[VC] + 1]) ELSE R.A[AR[2 MOD 3 + 1].C[VC] + 1] := (KI[FN(KB[3]) + 1]) MOD 1000 END;
  CASE FN(KB[VB * 2]) OF 0: PR(AR[PT^.C[AB[VC + 1]] MOD 3 + 1], VA); 1, 2: WrL(R.L) ELSE BEGIN AR[PT^.C[2] MOD 3 + 1].S := 'q'; WrI(LENGTH(AR[PT^.C[2] MOD 3 + 1].S)); WrI(ORD(AR[PT^.C[2] MOD 3 + 1].S[1])) END END;
  PR(R, VA);
  AR[1 MOD 3 + 1].L := (AR[KB[R.C[KB[KB[2]]] * 2] MOD 3 + 1].L - -77) MOD 1000000;
  FOR J1 := 1 TO KB[AR[VB MOD 3 + 1].B] MOD 3 + 1 DO WITH R DO BEGIN VI := (M[VB MOD 3 + 1, VB] + SA(KA, A[1 + 1] - I + VI) + PT^.A[VC + 1]) MOD 1000; AR[VC MOD 3 + 1].A[VC + 1] := (I) MOD 1000 END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((VL < VL) OR (KL[FK(KI[VC + 1] + R.A[0 + 1] - 17)] - KL[FK(VI - R.A[2 + 1] + AR[KB[KB[VC]] MOD 3 + 1].A[VB + 1])] + KL[VB] <> VL) OR (KI[VC + 1] - 12 + -74 <> KI[KB[3] + 1]) OR (VB <> VB) OR (R.I - VI < KI[2 + 1])) DO BEGIN K1 := K1 + 1; PV(M[AR[2 MOD 3 + 1].B MOD 4 MOD 3 + 1, VC]) END END;
  BEGIN IF (KI[1 + 1] <> KI[3 + 1] + AI[0 + 1]) AND (PT^.C[VC] = VB) THEN BEGIN VS := AR[FK(KI[VB + 1] - AI[VC + 1]) MOD 3 + 1].S; WrI(LENGTH(VS)); WrI(ORD(VS[1])) END ELSE PR(R, VA); DEC(VA[VC]) END;
  WrI(FN(KB[AB[VC + 0]]));
  PV(M[FN(1) MOD 3 + 1, KB[AR[3 MOD 3 + 1].B MOD 4 * 2]]);
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((PT^.A[R.C[FK(VI)] + 1] + VI >= VI + SR(AR[KB[AR[2 MOD 3 + 1].C[2]] MOD 3 + 1]))) DO BEGIN K1 := K1 + 1; AB[PT^.C[PT^.C[VC]]] := KB[PT^.C[VB] * 2] END END;
  CASE AR[PT^.C[R.C[VB]] MOD 3 + 1].B MOD 4 OF 0: PV(AR[FK(VA[3]) MOD 3 + 1].A[KB[KB[VB]] + 1]); 1, 2: VA[KN] := (R.I) MOD 1000 ELSE AR[VC MOD 3 + 1].I := (KI[R.C[KB[KB[KB[VB]]]] + 1]) MOD 1000 END;
  CASE KN OF 0: WrI(FK(KI[VB + 1])); 1, 2: VI := (PT^.I) MOD 1000 ELSE WrI(R.I) END;
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
