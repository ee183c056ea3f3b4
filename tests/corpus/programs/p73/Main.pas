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
VAR b: BYTE; si: SHORTINT; w: WORD; i: INTEGER; l: LONGINT; s: STRING[20];
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  b := 255; WrB(b); b := 0; WrB(b);
  si := -128; WrSI(si); si := 127; WrSI(si);
  w := 65535; WrW(w); i := -32768; WrI(i); i := 32767; WrI(i);
  l := -2147483647; l := l - 1; WrL(l); l := 2147483647; WrL(l);
  s := 'Hello'; WrS(s); s := ''; WrS(s); WrC('x'); WrCh('y'); WrCh('z'); WrCh(#10);
  WrBool(b = 0); WrBool(b <> 0);
  ;{#P  cli}{#P  sleep}
END.
