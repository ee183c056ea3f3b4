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
TYPE TName = STRING[12];
CONST Greeting: STRING[10] = 'Hello';
  Names: ARRAY[1..3] OF TName = ('alpha', 'beta', 'gamma');
  Sep: CHAR = '-';
VAR s, t: STRING[20]; u: STRING[5]; c: CHAR; i, j: INTEGER; k: BYTE;
  list: ARRAY[1..4] OF TName;
FUNCTION Twice(x: TName): TName; BEGIN Twice := x + x END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  s := 'abc'; t := 'defgh'; WrS(s + t); WrS(s + 'X' + t);
  u := s + t; WrS(u); WrB(LENGTH(u));
  c := 'Z'; s := s + c; WrS(s); s := c + s; WrS(s); WrS(c + c);
  WrC(s[2]); s[2] := 'q'; WrS(s); WrB(ORD(s[0]));
  WrS(COPY(t, 2, 3)); WrS(COPY(t, 4, 10)); WrS(COPY(t, 9, 2));
  WrI(POS('fg', t)); WrI(POS('x', t)); WrI(POS('d', t));
  s := 'abcdef'; DELETE(s, 2, 3); WrS(s); s := 'abcdef'; DELETE(s, 5, 9); WrS(s);
  s := 'abcdef'; INSERT('XY', s, 3); WrS(s); s := 'abc'; INSERT('Z', s, 4); WrS(s);
  u := 'ab'; INSERT('12345', u, 2); WrS(u);
  WrBool('abc' < 'abd'); WrBool('abc' = 'abc'); WrBool('ab' < 'abc'); WrBool('bc' > 'abc');
  s := 'abc'; t := 'abd'; WrBool(s < t); WrBool(s >= t); WrBool(s <> t); WrBool(s = 'abc');
  WrS(Greeting); WrS(Greeting + '!'); WrB(LENGTH(Greeting)); WrC(Greeting[2]);
  FOR k := 1 TO 3 DO WrS(Names[k]);
  k := 2; WrS(Names[k]); WrC(Names[k][3]); WrC(Names[3][1]); WrB(LENGTH(Names[2])); WrB(LENGTH(Greeting));
  WrB(LENGTH(Names[k])); s := COPY(Names[k], 2, 2); WrS(s); WrI(POS('mm', Names[k + 1]));
  WrC(Sep); s := Sep + Greeting; WrS(s);
  FOR k := 1 TO 4 DO list[k] := Names[1 + (k - 1) MOD 3] + '_';
  FOR k := 4 DOWNTO 1 DO WrS(list[k]);
  list[2][1] := 'B'; WrS(list[2]); k := 3; list[k][2] := '#'; WrS(list[k]);
  WrS(Twice('ab')); WrS(Twice(Greeting)); t := Twice(list[1]); WrS(COPY(t, 3, 6));
  WrC(UPCASE('a')); WrC(UPCASE('Q')); WrC(UPCASE('1'));
  s := ''; FOR k := 1 TO 5 DO s := s + CHR(64 + k); WrS(s);
  ;{#P  cli}{#P  sleep}
END.
