LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
USES Cells;
VAR MINE: ARRAY[0..COUNT] OF BYTE;
BEGIN
{#P  ldi r24,.LO(FLAGS)}
{#P  sts $0310,r24}
{#P  ldi r24,.LO(MAIN|MINE)}
{#P  sts $0311,r24}
{#P  ldi r24,.LO(TOTAL)}
{#P  sts $0312,r24}
{#P  ldi r24,99}
{#P  sts TOTAL+1,r24}
{#P  cli}
{#P  sleep}
END.
