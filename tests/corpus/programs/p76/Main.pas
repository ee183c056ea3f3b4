LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
CONST N = 10; HDR = 2;
  F = 7 DIV 2 * 2; G = 4 + 2 AND 3; H = -N+1; K = 100-N-1;
  P = 2 + 3 * 4 - 5 MOD 3; Q = 1 SHL 4 OR 3 XOR 1; NM = -N*2;
  Z = -N DIV 3 * 3; SH = 1 SHL N - 2 SHL 8;
  TC: INTEGER = -N+1;
VAR R: ARRAY[0..39] OF INTEGER ABSOLUTE $0300;
  V, LEN: INTEGER;
BEGIN
  V := 2; LEN := 10;
  R[0] := F;
  R[1] := G;
  R[2] := H;
  R[3] := K;
  R[4] := P;
  R[5] := Q;
  R[6] := NM;
  R[7] := Z;
  R[8] := TC;
  R[9] := SH;
{#P  cli}{#P  sleep}
END.
