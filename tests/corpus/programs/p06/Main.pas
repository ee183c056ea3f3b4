LINK CODEADD, $0100 PROGRAM Main;
VECTOR SHORTJMP RESET;
TYPE TR = RECORD W: WORD; B: BYTE END;
CONST CB: BYTE = 200; CA: ARRAY[1..3] OF WORD = (1, $1234, 3); CS: STRING[5] = 'Hey';
  CR: TR = (W: 513; B: 7);
VAR B: BYTE; W: WORD; R: BYTE; E1, E2, E3, E4: BOOLEAN; I, J, L: SHORTINT; K: INTEGER;
  RA, RB: REAL;
BEGIN
  B := CB;
  W := CA[2];
  R := CR.B;
  E1 := CS = 'Hey';
  E2 := CS = 'Hex';
  E3 := 'abc' < 'abd';
  I := -5;
  J := SUCC(I);
  L := PRED(I);
  K := ABS(I);
  RA := 1.5;
  RB := -2.0;
  E4 := RB < RA;
{#P  cli}{#P  sleep}
END.
