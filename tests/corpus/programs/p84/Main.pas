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
TYPE PNode = ^TNode; TNode = RECORD val: INTEGER; next: PNode END;
  PInt = ^INTEGER;
VAR i, j: INTEGER; b: BYTE; w: WORD; l: LONGINT; c: CHAR; s: STRING[20]; head, p: PNode; pi: PInt; si: SHORTINT;
FUNCTION Classify(x: INTEGER): BYTE;
BEGIN
  CASE x OF
    0: Classify := 0;
    1..9: Classify := 1;
    10, 20, 30: Classify := 2
  ELSE Classify := 9
  END
END;
FUNCTION FirstOver(limit: WORD): WORD;
VAR k: WORD;
BEGIN
  FirstOver := 0;
  FOR k := 1 TO 1000 DO IF k * k > limit THEN BEGIN FirstOver := k; EXIT END
END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  FOR i := -6 TO 31 DO IF i MOD 5 = 0 THEN WrB(Classify(i)) ELSE IF i < 0 THEN WrB(Classify(i));
  c := 'k'; CASE c OF 'a'..'j': WrS('low'); 'k', 'z': WrS('k or z') ELSE WrS('other') END;
  b := 200; CASE b OF 0..99: WrS('small'); 100..199: WrS('mid'); 200..255: WrS('big') END;
  l := 0; FOR b := 10 DOWNTO 1 DO l := l + b * b; WrL(l);
  w := 0; i := 0; WHILE w < 60000 DO BEGIN w := w + 7919; i := i + 1 END; WrW(w); WrI(i);
  j := 0; REPEAT j := j + 3 UNTIL j > 100; WrI(j);
  l := 0; FOR i := 1 TO 100 DO BEGIN IF i MOD 7 = 0 THEN CONTINUE; IF i > 50 THEN BREAK; l := l + i END; WrL(l);
  WrW(FirstOver(5000)); WrW(FirstOver(0));
  si := -100; WHILE si < 100 DO si := si + 37; WrSI(si);
  head := NIL; FOR i := 1 TO 5 DO BEGIN NEW(p); p^.val := i * i; p^.next := head; head := p END;
  p := head; l := 0; WHILE p <> NIL DO BEGIN l := l * 10 + p^.val MOD 10; p := p^.next END; WrL(l);
  NEW(pi); pi^ := -1234; pi^ := pi^ * 2; WrI(pi^);
  WITH head^ DO BEGIN val := val + 100; WrI(val) END; WrI(head^.next^.val);
  b := 5; WrBool(b IN [1..5]); WrBool(b IN [6, 7]); c := 'x'; WrBool(c IN ['a'..'f', 'x']);
  s := ''; FOR b := 97 TO 101 DO s := s + CHR(b); WrS(s);
  i := 0; FOR b := 255 DOWNTO 250 DO i := i + 1; WrI(i); i := 0; FOR b := 250 TO 255 DO i := i + 1; WrI(i);
  ;{#P  cli}{#P  sleep}
END.
