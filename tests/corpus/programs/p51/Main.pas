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
VAR si, t: SHORTINT; l: LONGINT; i: INTEGER;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  si := -10; t := 3;
  l := si * 2; WrL(l); l := si DIV 3; WrL(l); l := si MOD 3; WrL(l);
  l := si * 100; WrL(l); l := si * t; WrL(l); l := si DIV t; WrL(l); l := si MOD t; WrL(l);
  i := si * t; WrI(i); l := -128; si := -128; t := -1; l := si DIV t; WrL(l);
  t := si DIV 64; WrSI(t); l := si * t + 1; WrL(l);
  ;{#P  cli}{#P  sleep}
END.
