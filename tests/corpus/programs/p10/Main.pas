LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE PR = ^TR;
  TR = RECORD B: BYTE; W: WORD; L: LONGINT; Q: PR END;
VAR W: ARRAY[1..5] OF WORD ABSOLUTE $0300;
  R: TR ABSOLUTE $0310;
  M: ARRAY[0..2, 1..3] OF BYTE ABSOLUTE $0320;
  RA: ARRAY[1..3] OF TR ABSOLUTE $0330;
  B: BYTE ABSOLUTE $0360; I: INTEGER ABSOLUTE $0362; L: LONGINT ABSOLUTE $0364;
  C: CHAR ABSOLUTE $0368; P: PR; PA: PR ABSOLUTE $036C; PB: PR ABSOLUTE PA;
  T: ARRAY[0..3] OF TRIPLET ABSOLUTE $0370;
BEGIN
{#P  ldi r24,$3C}
{#P  sts $0317,r24}
{#P  ldi r24,$03}
{#P  sts $0318,r24}
  W[2] := 1234;
  W[5] := 7;
  R.W := 4660;
  R.L := 100000;
  M[1, 2] := 7;
  M[2][3] := 9;
  RA[2].B := 200;
  RA[3].L := 5;
  T[2] := 70000;
  B := 77;
  I := 5;
  L := 70000;
  C := 65;
  P := 816;
  PB := 4660;
  P^.W := 3;
  P^.B := 42;
  R.Q^.W := 4097;
{#P  lds r24,MAIN|P}
{#P  sts $036A,r24}
{#P  lds r24,MAIN|P+1}
{#P  sts $036B,r24}
{#P  cli}
{#P  sleep}
END.
