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
TYPE TPair = RECORD lo: BYTE; hi: INTEGER END;
CONST Small: BYTE = 200; Neg: SHORTINT = -100; Big: WORD = 60000; Minus: INTEGER = -1234;
  Huge: LONGINT = -123456789; Letter: CHAR = 'q'; Flag: BOOLEAN = TRUE;
  Primes: ARRAY[1..6] OF BYTE = (2, 3, 5, 7, 11, 13);
  Ints: ARRAY[0..3] OF INTEGER = (-1, 1000, -32768, 32767);
  Longs: ARRAY[1..2] OF LONGINT = (100000, -2);
  Grid: ARRAY[1..2, 1..3] OF WORD = ((1, 2, 3), (400, 500, 60000));
  Pair: TPair = (lo: 7; hi: -9);
  Pairs: ARRAY[1..2] OF TPair = ((lo: 1; hi: -1), (lo: 255; hi: 300));
VAR i, j: BYTE; s: INTEGER; l: LONGINT; p: TPair; w: WORD;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  WrB(Small); WrSI(Neg); WrW(Big); WrI(Minus); WrL(Huge); WrC(Letter); WrBool(Flag); WrBool(NOT Flag);
  s := 0; FOR i := 1 TO 6 DO s := s + Primes[i]; WrI(s);
  i := 4; WrB(Primes[i]); WrB(Primes[i + 2]); WrB(Primes[7 - i]);
  FOR i := 0 TO 3 DO WrI(Ints[i]); l := Longs[1] * Longs[2]; WrL(l);
  FOR i := 1 TO 2 DO FOR j := 1 TO 3 DO WrW(Grid[i, j]);
  i := 2; j := 3; w := Grid[i, j] - Grid[1, j]; WrW(w);
  WrB(Pair.lo); WrI(Pair.hi); p := Pair; WrI(p.hi + p.lo);
  FOR i := 1 TO 2 DO BEGIN WrB(Pairs[i].lo); WrI(Pairs[i].hi) END;
  p := Pairs[2]; WrB(p.lo); WrI(p.hi);
  l := Small + Big; WrL(l); l := Huge DIV Minus; WrL(l); s := Neg * 3; WrI(s);
  IF Small > Primes[6] THEN WrS('greater') ELSE WrS('not greater');
  IF Letter = 'q' THEN WrS('q') ;
  ;{#P  cli}{#P  sleep}
END.
