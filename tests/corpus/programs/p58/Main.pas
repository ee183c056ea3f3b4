LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE PS = ^TS;
  TS = RECORD A, C: BYTE END;
  TR = RECORD A: BYTE; W: WORD; N: RECORD A, B: BYTE END; Q: PS END;
  TA = RECORD K: BYTE; AR: ARRAY[0..3] OF BYTE END;
VAR R: TR ABSOLUTE $0300;
  S: TS ABSOLUTE $0310;
  RA: ARRAY[0..2] OF TS ABSOLUTE $0320;
  X: BYTE ABSOLUTE $0330; Y: WORD ABSOLUTE $0332; Z: BYTE ABSOLUTE $0334;
  V: BYTE ABSOLUTE $0340; V2: BYTE ABSOLUTE $0341;
  K: BYTE; P: PS; T: TA ABSOLUTE $0350;
BEGIN
  R.A := 1; S.A := 2;
  WITH R, S DO BEGIN X := A; C := 9 END;
  WITH R DO BEGIN
    W := 1000; A := A + 10; Y := W + 1; N.A := 5;
    WITH R.N DO B := A + 1
  END;
  K := 1;
  WITH RA[K] DO BEGIN A := 3; C := A + 4 END;
  P := 800;
  WITH P^ DO A := 8;
  {#P  ldi r24,$24}{#P  sts $0305,r24}{#P  ldi r24,$03}{#P  sts $0306,r24}
  WITH R.Q^ DO BEGIN A := 12; C := 13 END;
  WITH R DO Z := Q^.C;
  WITH R DO Q^.A := 15;
  WITH T DO BEGIN K := 2; AR[K] := 21; AR[K + 1] := AR[K] + 1 END;
  ASM
    lds R24,$0330
    subi R24,216
    sts $0340,R24
  END;
  V2 := V + 1;
  {#P  cli}{#P  sleep}
END.
