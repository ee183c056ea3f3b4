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
VAR w, r: WORD; b, n, rb: BYTE; l, lr: LONGINT;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  w := 1; b := 1; l := 1; n := 40;
  r := w SHL n; WrW(r); r := w SHL 40; WrW(r); lr := l SHL n; WrL(lr);
  n := 33; rb := b SHL n; WrB(rb); lr := l SHL n; WrL(lr);
  n := 8; rb := b SHL n; WrB(rb); n := 16; r := w SHL n; WrW(r);
  w := $8000; n := 20; r := w SHR n; WrW(r); n := 36; r := w SHR n; WrW(r);
  b := $80; n := 39; rb := b SHR n; WrB(rb); l := $40000000; n := 36; lr := l SHR n; WrL(lr);
  ;{#P  cli}{#P  sleep}
END.
