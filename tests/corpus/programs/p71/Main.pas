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
VAR s: SHORTINT; w, r: WORD; i, k: INTEGER; l: LONGINT;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  s := -2; w := 1000;
  r := w + s; WrW(r); r := w - s; WrW(r); r := w * s; WrW(r);
  r := w DIV s; WrW(r); r := w MOD s; WrW(r); r := s * w; WrW(r);
  w := 40001; i := -3;
  k := w DIV i; WrI(k); k := w MOD i; WrI(k); k := i DIV w; WrI(k); k := i MOD w; WrI(k);
  r := w DIV s; WrW(r); r := w DIV 7; WrW(r); r := w MOD 7; WrW(r);
  s := 7; r := w DIV s; WrW(r); r := w MOD s; WrW(r);
  ;{#P  cli}{#P  sleep}
END.
