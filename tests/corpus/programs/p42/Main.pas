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
  WrI(KI[LB + 1]);
  IF (AL[AR[2 MOD 3 + 1].C[2]] + AR[LB MOD 3 + 1].L + KL[FN(KB[KB[KB[VB]]])] <> KI[AR[KB[VB] MOD 3 + 1].C[VC] + 1]) THEN PV(Q.I) ELSE WrL(KL[KB[VC]]);
  VI := (AR[Q.C[VB] MOD 3 + 1].A[Q.C[VC] + 1] + Q.I) MOD 1000;
  AL[R.C[KB[VB]]] := (AL[VC] - PT^.C[FK(KI[KB[VC] + 1] - M[KB[KB[KB[VB]]] MOD 3 + 1, VC] + -39)] - Q.C[AR[VC MOD 3 + 1].C[VB]]) MOD 1000000;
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
  AR[KB[KB[1] * 2] MOD 3 + 1].L := (KL[FN(R.C[3])] + R.L + AI[KN + 2]) MOD 1000000;
  FOR J1 := 1 TO KB[AR[VB MOD 3 + 1].B] MOD 3 + 1 DO CASE AR[1 MOD 3 + 1].C[KB[VB * 2]] OF 0: AB[VB] := FN(VC); 1, 2: WrI(KN) ELSE AB[PT^.C[VC]] := FK(AR[KB[VC] MOD 3 + 1].I + AI[VC + 2] + -49) END;
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; IF (AR[FK(R.I) MOD 3 + 1].A[AR[VB MOD 3 + 1].B MOD 4 + 1] - 65 <> AR[VB MOD 3 + 1].I) AND (FK(R.A[KB[KB[0]] + 1]) = VB) THEN PR(AR[FK(KI[VC + 1] - -74) MOD 3 + 1], VA) ELSE BEGIN VS := 'q'; WrI(LENGTH(VS)); WrI(ORD(VS[1])) END UNTIL (K1 >= 3) OR ((AI[FN(VB) + 3] <> VI - VB)) END;
  BEGIN AB[FN(1)] := KB[AR[VB MOD 3 + 1].B MOD 4 * 2]; AI[KB[KB[VC] * 2] + 1] := (R.I) MOD 1000 END;
  WrL(KL[PT^.C[FK(KI[VC + 1] + -31 - 15)]] + KL[KB[0]]);
  BEGIN BEGIN K2 := 0; WHILE (K2 < 2) AND ((VA[VC] + AI[FN(KB[KB[VB]]) + 1] > R.I) OR (AR[KB[VB] MOD 3 + 1].L - KL[0] + AI[2 + 1] <> AL[VC])) DO BEGIN K2 := K2 + 1; M[VC MOD 3 + 1, KB[VB]] := (VI) MOD 1000 END END; R.A[PT^.C[VB] + 1] := (VI) MOD 1000 END;
  BEGIN VL := (KL[KB[KB[1]]] - M[KB[VC] MOD 3 + 1, AB[0 + 3]] - AR[VC MOD 3 + 1].L) MOD 1000000; INC(PT^.I) END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((VL > R.L)) DO BEGIN K1 := K1 + 1; BEGIN K2 := 0; WHILE (K2 < 2) AND ((KL[FN(VC)] > AR[KB[KB[0] * 2] MOD 3 + 1].L) AND (R.C[VB] = 1) OR (KI[0 + 1] + AI[KB[VC] + 1] >= KI[2 + 1] + AR[VB MOD 3 + 1].I + -57)) DO BEGIN K2 := K2 + 1; R.I := (VA[0] - KI[2 + 1] - KI[KB[KB[VC]] + 1]) MOD 1000 END END END END;
  WITH AR[KB[FK(PT^.I - -4 - -7)] MOD 3 + 1] DO BEGIN IF (VB <> R.C[FN(3)]) THEN PV(VI) ELSE WrI(I); CASE FN(C[VC]) OF 0: WrI(AI[VC + 1] + SA(KA, PT^.I - -48)); 1, 2: AR[C[C[C[VC]]] MOD 3 + 1].A[VC + 1] := (KI[VB + 1] - VA[VB]) MOD 1000 ELSE AI[C[VC] + 3] := (KI[3 + 1] + -91 + FN(C[1])) MOD 1000 END END;
  VL := (R.L + VL) MOD 1000000;
  BEGIN AB[AR[FK(PT^.A[0 + 1]) MOD 3 + 1].B MOD 4] := KN; WITH PT^ DO BEGIN BEGIN S := S; WrI(LENGTH(S)); WrI(ORD(S[1])) END; WrI(M[VB MOD 3 + 1, 3] - SA(VA, R.A[VB + 1] - I)) END END;
  BEGIN AI[PT^.C[1] + 3] := (AR[KB[1 * 2] MOD 3 + 1].A[KB[VB] + 1]) MOD 1000; IF (R.C[AR[VB MOD 3 + 1].C[1]] = AB[KN + 4]) THEN AB[FK(PT^.A[2 + 1])] := PT^.C[3] ELSE WrI(AR[VB MOD 3 + 1].A[3 + 1] + VA[VB] + KI[VC + 1]) END;
  CASE VC OF 0: WrL(VL + M[FN(VB) MOD 3 + 1, AR[KB[KB[0]] MOD 3 + 1].B MOD 4] + KL[FK(AR[VC MOD 3 + 1].I - AI[VB + 2] - -9)]); 1, 2: WrI(KI[VB + 1]) ELSE AB[PT^.C[R.C[KB[VB]]]] := KB[AR[2 MOD 3 + 1].B MOD 4] END;
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
