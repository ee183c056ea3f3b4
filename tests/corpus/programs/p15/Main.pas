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
  BEGIN Q.S := 'q'; WrI(LENGTH(Q.S)); WrI(ORD(Q.S[1])) END;
  PV(VI);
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
  WITH PT^ DO BEGIN BEGIN WrL(AR[VB MOD 3 + 1].L); WrI(KB[1 * 2]) END; BEGIN WrL(KL[VC]); INC(VA[VB]) END END;
  AB[FK(PT^.I)] := KB[PT^.C[AR[0 MOD 3 + 1].B MOD 4]];
  WITH PT^ DO BEGIN WrL(AR[AR[C[1] MOD 3 + 1].B MOD 4 MOD 3 + 1].L + KL[R.C[VC]] - I); BEGIN K2 := 0; REPEAT K2 := K2 + 1; WrI(R.C[VB]) UNTIL (K2 >= 3) OR ((I > A[FK(PT^.A[VB + 1] + 67) + 1] + SR(R) - AI[C[1] + 1])) END END;
  BEGIN K1 := 0; WHILE (K1 < 2) AND ((R.C[AR[FN(VB) MOD 3 + 1].B MOD 4] < PT^.C[VB])) DO BEGIN K1 := K1 + 1; WITH R DO BEGIN WrI(R.I); WrL(AR[VC MOD 3 + 1].L - PT^.A[VC + 1] + VL) END END END;
  INC(AI[AB[AR[KB[VB] MOD 3 + 1].C[2] + 0] + 2]);
  BEGIN K1 := 0; REPEAT K1 := K1 + 1; WITH PT^ DO BEGIN M[VC MOD 3 + 1, 2] := (AR[C[0] MOD 3 + 1].A[VB + 1] + SA(KA, A[C[VC] + 1] - -74 - 16)) MOD 1000; WrL(L - 64 + L) END UNTIL (K1 >= 3) OR ((KB[R.C[AR[VC MOD 3 + 1].C[KB[KB[KB[VB]]]]]] <> AB[AB[KB[KB[3]] + 1] + 2]) OR (KL[1] + KL[KB[1]] - AL[KB[KB[3] * 2]] <> AR[AR[KB[KB[VB]] MOD 3 + 1].C[KB[2]] MOD 3 + 1].L)) END;
  WITH R DO BEGIN BEGIN K2 := 0; REPEAT K2 := K2 + 1; BEGIN S := 'q'; WrI(LENGTH(S)); WrI(ORD(S[1])) END UNTIL (K2 >= 3) OR ((L - SR(PT^) - VL < AR[AR[VC MOD 3 + 1].B MOD 4 MOD 3 + 1].L)) END; WrI(A[0 + 1] + AI[AR[VB MOD 3 + 1].C[C[VB]] + 3]) END;
  CASE AB[2 + 4] OF 0: DEC(VI); 1, 2: WrL(R.L) ELSE WrI(KI[KB[1 * 2] + 1]) END;
  WrI(N);
  ;{#P  cli}{#P  sleep}
END.
