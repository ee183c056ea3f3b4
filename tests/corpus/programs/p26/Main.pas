LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
CONST N = 10; HDR = 2;
VAR R: ARRAY[0..39] OF INTEGER ABSOLUTE $0300;
  V, LEN: INTEGER;
BEGIN
  V := 2; LEN := 10;
  R[0] := V*N+1;
  R[1] := 100-N-1;
  R[2] := 20-HDR-1;
  R[3] := V-N+HDR;
  R[4] := -N+1;
  R[5] := V*N*2;
  R[6] := V-N*2+1;
  R[7] := (N-1)*V;
  R[8] := N-1 * V;
  R[9] := N+1 DIV 2;
  R[10] := N*2 DIV 4;
  R[11] := N-1;
  R[12] := (V-N-1);
  R[13] := N-1 - V;
  R[14] := N*-3;
  R[15] := N+HDR*3;
  R[16] := V DIV N*2;
  R[17] := LEN-HDR-1;
  R[18] := N - HDR - 1;
{#P  cli}{#P  sleep}
END.
