LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
USES Tabs;
TYPE TR = RECORD W: WORD; B: BYTE; S: STRING[3] END;
CONST CB: BYTE = 200; CW: WORD = $1234; CI: INTEGER = -2; CL: LONGINT = $11223344;
  CR: REAL = 1.0; CS: STRING[4] = 'AB'; CA: ARRAY[1..3] OF WORD = (1, 2, 3);
  CREC: TR = (W: 513; B: 7; S: 'xyz'); CM: ARRAY[1..2, 1..3] OF BYTE = ((1, 2, 3), (4, 5, 6));
E2CONST EB: BYTE = 9; ES: STRING[2] = 'e';
BEGIN
{#P  ldi r30,.LO(MAIN|CB)}
{#P  ldi r31,.HI(MAIN|CB)}
{#P  ldi r26,0}
{#P  ldi r27,2}
{#P  ldi r25,1}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CW)}
{#P  ldi r31,.HI(MAIN|CW)}
{#P  ldi r26,8}
{#P  ldi r27,2}
{#P  ldi r25,2}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CI)}
{#P  ldi r31,.HI(MAIN|CI)}
{#P  ldi r26,16}
{#P  ldi r27,2}
{#P  ldi r25,2}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CL)}
{#P  ldi r31,.HI(MAIN|CL)}
{#P  ldi r26,24}
{#P  ldi r27,2}
{#P  ldi r25,4}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CR)}
{#P  ldi r31,.HI(MAIN|CR)}
{#P  ldi r26,32}
{#P  ldi r27,2}
{#P  ldi r25,4}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CS)}
{#P  ldi r31,.HI(MAIN|CS)}
{#P  ldi r26,40}
{#P  ldi r27,2}
{#P  ldi r25,5}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CA)}
{#P  ldi r31,.HI(MAIN|CA)}
{#P  ldi r26,48}
{#P  ldi r27,2}
{#P  ldi r25,6}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CREC)}
{#P  ldi r31,.HI(MAIN|CREC)}
{#P  ldi r26,56}
{#P  ldi r27,2}
{#P  ldi r25,7}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(MAIN|CM)}
{#P  ldi r31,.HI(MAIN|CM)}
{#P  ldi r26,64}
{#P  ldi r27,2}
{#P  ldi r25,6}
{#P  rcall COPYFLASH}
{#P  ldi r30,.LO(TT)}
{#P  ldi r31,.HI(TT)}
{#P  ldi r26,72}
{#P  ldi r27,2}
{#P  ldi r25,3}
{#P  rcall COPYFLASH}
{#P  ldi r26,$80}
{#P  ldi r27,$02}
{#P  ldi r30,.LO(MAIN|EB)}
{#P  ldi r31,.HI(MAIN|EB)}
{#P  ldi r25,4}
{#PE2COPY: out $22,r31}
{#P  out $21,r30}
{#P  sbi $1F,0}
{#P  in r24,$20}
{#P  st X+,r24}
{#P  adiw r30,1}
{#P  dec r25}
{#P  brne E2COPY}
{#P  cli}
{#P  sleep}
{#PCOPYFLASH: lpm r24,Z+}
{#P  st X+,r24}
{#P  dec r25}
{#P  brne COPYFLASH}
{#P  ret}
END.
