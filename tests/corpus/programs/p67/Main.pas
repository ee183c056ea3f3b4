LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE TR = RECORD A: BYTE; W: WORD; L: LONGINT END; TA = ARRAY[1..3] OF WORD;
  TRA = ARRAY[1..2] OF TR;
VAR RV: TR ABSOLUTE $0300; AV: TA ABSOLUTE $0308; RA: TRA ABSOLUTE $0310;
  CR: TR ABSOLUTE $0320; ZR: TR ABSOLUTE $0328; DR: TR ABSOLUTE $0330;
  FW: WORD ABSOLUTE $0338; FB: BYTE ABSOLUTE $033A; FL: LONGINT ABSOLUTE $033C;
{#K+}
FUNCTION MakeR(B: BYTE): TR;
BEGIN MakeR.A := B; MakeR.W := 1000 + B; MakeR.L := 70000 + B; END;
FUNCTION MakeA(B: BYTE): TA;
BEGIN MakeA[1] := B; MakeA[2] := 500; MakeA[3] := 600 + B; END;
FUNCTION Fixed: TR; BEGIN Fixed.A := 11; Fixed.W := 22; Fixed.L := 33; END;
PROCEDURE Take(R: TR); BEGIN CR := R; END;
FUNCTION FieldSum(B: BYTE): WORD;
VAR R: TR;
BEGIN R := MakeR(B); FieldSum := R.W + R.A; END;
FUNCTION Deep(N: BYTE): TR;
VAR T, U: TR;
BEGIN
  WITH U DO BEGIN
    A := N;
    IF N = 0 THEN T := MakeR(0) ELSE BEGIN T := Deep(N - 1); T.A := T.A + A; END;
  END;
  Deep := T;
END;
BEGIN
  RV := MakeR(5);
  AV := MakeA(7);
  RA[2] := MakeR(9);
  Take(MakeR(3));
  FW := FieldSum(40);
  ZR := Fixed;
  MakeR(1);
  MakeA(1);
  FB := RV.A; FL := RV.L;
  DR := Deep(4);
  {#P  cli}{#P  sleep}
END.
