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
  AB[PT^.C[AR[VC MOD 3 + 1].B MOD 4]] := VC;
  BEGIN AR[2 MOD 3 + 1].A[VB + 1] := (R.A[KB[VB] + 1] - SA(KA, KI[2 + 1] - 96 - -22)) MOD 1000; WrI(R.A[3 + 1]) END;
  BEGIN Q.S := 'q'; WrI(LENGTH(Q.S)); WrI(ORD(Q.S[1])) END;
  IF (KI[AR[VB MOD 3 + 1].C[2] + 1] + Q.I = KI[AR[VC MOD 3 + 1].B MOD 4 + 1] + PT^.C[AR[VB MOD 3 + 1].C[KB[KB[KB[VC]]]]] + -68) THEN Q.I := (VI) MOD 1000 ELSE BEGIN VS := VS; WrI(LENGTH(VS)); WrI(ORD(VS[1])) END;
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
  BEGIN WITH AR[AR[AB[VC + 1] MOD 3 + 1].B MOD 4 MOD 3 + 1] DO BEGIN R.A[2 + 1] := (KI[VC + 1]) MOD 1000; DEC(M[VC MOD 3 + 1, C[VC]]) END; BEGIN K2 := 0; WHILE (K2 < 2) AND ((KL[AR[VC MOD 3 + 1].C[0]] + R.L - AR[R.C[VC] MOD 3 + 1].L < AR[KN MOD 3 + 1].L)) DO BEGIN K2 := K2 + 1; BEGIN VS := 'q'; WrI(LENGTH(VS)); WrI(ORD(VS[1])) END END END END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((KI[R.C[VB] + 1] + 80 > VA[AR[VB MOD 3 + 1].C[PT^.C[VC]]] - SA(KA, M[FN(VC) MOD 3 + 1, KN] + SR(AR[FN(0) MOD 3 + 1])) + SA(KA, KI[AB[3 + 0] + 1] - KI[R.C[KB[VC]] + 1]))) DO BEGIN K1 := K1 + 1; BEGIN R.S := KS; WrI(LENGTH(R.S)); WrI(ORD(R.S[1])) END END END;
  IF (KL[AR[AR[VC MOD 3 + 1].C[VB] MOD 3 + 1].C[AR[VC MOD 3 + 1].B MOD 4]] > 80) OR (PT^.C[FN(KB[VB])] = AR[1 MOD 3 + 1].C[KB[VC * 2]]) THEN BEGIN K2 := 0; REPEAT K2 := K2 + 1; R.I := (KI[VC + 1]) MOD 1000 UNTIL (K2 >= 3) OR ((KI[KB[3 * 2] + 1] <> M[KB[VB * 2] MOD 3 + 1, KN] + SR(AR[VC MOD 3 + 1]) - SR(R))) END ELSE BEGIN BEGIN R.S := KS; WrI(LENGTH(R.S)); WrI(ORD(R.S[1])) END; DEC(VI) END;
  WITH AR[KN MOD 3 + 1] DO BEGIN BEGIN S := 'q'; WrI(LENGTH(S)); WrI(ORD(S[1])) END; FOR J2 := 1 TO KB[AR[VB MOD 3 + 1].B] MOD 3 + 1 DO PV(M[C[0] MOD 3 + 1, C[VC]]) END;
  CASE PT^.C[PT^.C[0]] OF 0: AB[AR[R.C[VC] MOD 3 + 1].B MOD 4] := R.C[AR[VB MOD 3 + 1].B MOD 4]; 1, 2: M[KB[2 * 2] MOD 3 + 1, VB] := (M[VC MOD 3 + 1, KB[KB[0]]] + SA(KA, M[VC MOD 3 + 1, VC] - KI[VB + 1]) - SA(KA, AR[VB MOD 3 + 1].A[VB + 1] - SR(AR[KB[VC] MOD 3 + 1]))) MOD 1000 ELSE WrI(AR[1 MOD 3 + 1].B MOD 4) END;
  FOR J1 := 1 TO 3 DO FOR J2 := 1 TO KB[VC] MOD 3 + 1 DO VI := (AI[1 + 1]) MOD 1000;
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; BEGIN K2 := 0; REPEAT K2 := K2 + 1; AR[1 MOD 3 + 1].L := (KL[1] + KL[VB] + KL[VB]) MOD 1000000 UNTIL (K2 >= 3) OR ((VC <> AB[PT^.C[KB[3]] + 1])) END UNTIL (K1 >= 3) OR ((KL[FN(AB[VB + 3])] - KL[KB[AR[VC MOD 3 + 1].C[KB[KB[VB]]] * 2]] - VL > KL[PT^.C[KN]])) END;
  WITH AR[AR[KB[FK(M[VC MOD 3 + 1, 0])] MOD 3 + 1].B MOD 4 MOD 3 + 1] DO BEGIN IF (PT^.C[FN(1)] < VC) THEN WrI(AI[VB + 1]) ELSE L := (KL[VB] - AL[C[1]]) MOD 1000000; CASE VB OF 0: R.A[VB + 1] := (A[C[VC] + 1] - SA(KA, AR[VB MOD 3 + 1].A[0 + 1] - M[C[VB] MOD 3 + 1, VC])) MOD 1000; 1, 2: C[FK(PT^.A[C[VB] + 1] - M[VC MOD 3 + 1, 3])] := VB ELSE WrL(KL[C[0]]) END END;
  CASE AB[KB[FN(2)] + 0] OF 0: AB[R.C[AB[VC + 3]]] := VC; 1, 2: AB[AR[KB[VB] MOD 3 + 1].B MOD 4] := 2 ELSE DEC(VI) END;
  AR[VB MOD 3 + 1].L := (R.L - AR[2 MOD 3 + 1].L - R.L) MOD 1000000;
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; WrL(AR[KB[KB[VB]] MOD 3 + 1].L + AR[2 MOD 3 + 1].C[VC] - KL[KN]) UNTIL (K1 >= 3) OR ((KL[KN] + AR[PT^.C[KB[1]] MOD 3 + 1].L <> KL[2])) END;
  PR(AR[PT^.C[PT^.C[VC]] MOD 3 + 1], VA);
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
