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
TYPE TPair = RECORD Lo, Hi: BYTE; END; TOne = RECORD V: BYTE; END; TTwo = ARRAY[1..2] OF BYTE;
VAR pr: TPair; r1: TOne; a2: TTwo; w: WORD; b: BYTE; i: INTEGER;
{#K+}
PROCEDURE InFrame(p: WORD);
VAR q: WORD; t: TPair;
BEGIN q := p + 1; t := TPair(q); WrB(t.Lo); WrB(t.Hi); t := TPair(p); WrB(t.Lo); WrB(t.Hi) END;
{#K-}
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  w := $1234; pr := TPair(w); WrB(pr.Lo); WrB(pr.Hi);
  b := 7; r1 := TOne(b); WrB(r1.V);
  i := $0201; a2 := TTwo(i); WrB(a2[1]); WrB(a2[2]);
  pr.Lo := $78; pr.Hi := $56; w := WORD(pr); WrW(w);
  InFrame($ABCD);
  ;{#P  cli}{#P  sleep}
END.
