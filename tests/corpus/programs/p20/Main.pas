LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
USES Cells;
{#L-}
VAR H, X0C, R5, ABH: BYTE; AL: BYTE ABSOLUTE H; TB: ARRAY[0..7] OF BYTE ABSOLUTE $0300;
BEGIN
  CH := 1; B := 2; H := 3; X0C := 4; R5 := 5; ABH := 6;
  TB[0] := CH; TB[1] := B; TB[2] := H; TB[3] := X0C; TB[4] := R5; TB[5] := ABH; TB[6] := AL;
{#P  cli}
{#P  sleep}
END.
