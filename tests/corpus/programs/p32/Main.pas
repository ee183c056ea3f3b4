LINK $0068, $0100 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE WrString = STRING[255];
PROCEDURE WrCh(c: CHAR);
BEGIN
  REPEAT UNTIL (_UCSR0A AND $20) <> 0;
  _UDR0 := c
END;
PROCEDURE WrS(x: WrString);
VAR n: BYTE;
BEGIN
  n := 0;
  WHILE n < LENGTH(x) DO BEGIN n := n + 1; WrCh(x[n]) END;
  WrCh(#10)
END;
PROCEDURE WrB(x: BYTE); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrSI(x: SHORTINT); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrW(x: WORD); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrI(x: INTEGER); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrL(x: LONGINT); BEGIN WrS(INTTOSTR(x)) END;
PROCEDURE WrC(x: CHAR); BEGIN WrCh(x); WrCh(#10) END;
PROCEDURE WrBool(x: BOOLEAN); BEGIN IF x THEN WrS('TRUE') ELSE WrS('FALSE') END;
TYPE TDay = STRING[9];
CONST Days: ARRAY[1..3] OF TDay = ('Monday', 'Tuesday', 'Wed');
VAR i, n: BYTE; j: INTEGER; s: TDay; t: STRING[20];
{#K+}
PROCEDURE Show(d: TDay); BEGIN WrS(d); WrB(LENGTH(d)) END;
FUNCTION Pick(k: BYTE): BYTE; VAR m: BYTE; BEGIN m := k; Pick := LENGTH(Days[m]) END;
{#K-}
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  i := 2; j := 3;
  WrB(LENGTH(Days[i])); WrB(LENGTH(Days[2])); WrB(LENGTH(Days[j])); WrB(LENGTH(Days[i + 1]));
  s := COPY(Days[i], 2, 3); WrS(s); WrB(POS('s', Days[i])); WrB(POS('d', Days[j]));
  s := Days[i]; WrS(s); t := Days[i] + '!'; WrS(t); t := 'x' + Days[j]; WrS(t);
  WrBool(Days[i] = 'Tuesday'); WrBool(Days[i] < Days[j]); WrC(Days[i][3]);
  Show(Days[i]); WrB(Pick(1)); n := 1; WrS(COPY(Days[n], n + 1, 2));
  FOR i := 1 TO 3 DO WrB(LENGTH(Days[i]))
  ;{#P  cli}{#P  sleep}
END.
