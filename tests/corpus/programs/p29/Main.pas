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
VAR s, t, p: SHORTINT; w, w2, c: WORD; i, k: INTEGER; l: LONGINT;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  s := -1; t := -100; p := 5; w2 := s; c := 4; w := 32868; i := -2; k := 3; l := 4;
  WrBool(s = w2);
  WrBool(w2 = s);
  WrBool(s <> w2);
  WrBool(w < s);
  WrBool(s > w);
  WrBool(s <= w);
  WrBool(w >= s);
  WrBool(p < w);
  WrBool(s < 65535);
  WrBool(s = 65535);
  WrW(s SHR c);
  WrW(s SHL c);
  WrW(s RL c);
  WrW(s RR c);
  WrW(t SHR c);
  WrL(s SHR l);
  WrL(i SHR l);
  WrL(i SHL l);
  WrI(s SHR k);
  WrBool(s < l);
  WrBool(l > s);
  WrBool(s = i);
  ;{#P  cli}{#P  sleep}
END.
