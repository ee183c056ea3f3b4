LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE TS = STRING[4];
VAR S: STRING[5] ABSOLUTE $0300;
  A: ARRAY[1..3] OF TS ABSOLUTE $0310;
  C: CHAR ABSOLUTE $0308;
  P: ^TS;
BEGIN
{#P  ldi r24,$EE}
{#P  sts $0301,r24}
{#P  sts $0302,r24}
{#P  sts $0317,r24}
{#P  sts $031C,r24}
  S := 'A';
  C := 'q';
  A[2] := C;
  A[3] := 'z';
  P := 810;
  P^ := C;
{#P  cli}
{#P  sleep}
END.
