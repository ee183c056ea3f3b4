LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE TR = RECORD F1: WORD; F2: BYTE END;
VAR A: BYTE; W: WORD; X: ARRAY[1..3] OF BYTE; R: TR; S: STRING[4];
  HW: BYTE ABSOLUTE $0300; F: BYTE ABSOLUTE A; LAST: BYTE;
E2VAR EA: BYTE; EB: WORD;
BEGIN
{#P  ldi r24,.LO(MAIN|X)}
{#P  sts $0310,r24}
{#P  ldi r24,.HI(MAIN|X)}
{#P  sts $0311,r24}
{#P  ldi r24,.LO(MAIN|R)}
{#P  sts $0312,r24}
{#P  ldi r24,.LO(MAIN|LAST)}
{#P  sts $0313,r24}
{#P  ldi r24,.LO(MAIN|EB)}
{#P  sts $0314,r24}
{#P  ldi r24,77}
{#P  sts MAIN|F,r24}
{#P  ldi r24,88}
{#P  sts MAIN|HW,r24}
{#P  cli}
{#P  sleep}
END.
