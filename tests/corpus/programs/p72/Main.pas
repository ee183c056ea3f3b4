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
TYPE TA = ARRAY[1..4] OF BYTE;
  TW = ARRAY[0..2] OF INTEGER;
  TR = RECORD b: BYTE; w: WORD; s: STRING[6] END;
  TS = STRING[10];
CONST T: TA = (10, 20, 30, 40);
  W: WORD = 54321; L: LONGINT = -70000; C: CHAR = 'q';
  TWs: TW = (-300, 7, 1000);
  R: TR = (b: 5; w: 1234; s: 'abc');
  S: TS = 'hello';
  RA: ARRAY[1..2] OF TR = ((b: 1; w: 2; s: 'x'), (b: 3; w: 4; s: 'yz'));
{#K+}
PROCEDURE SumA(A: TA); VAR i: BYTE; s: WORD;
BEGIN s := 0; FOR i := 1 TO 4 DO s := s + A[i]; WrW(s) END;
PROCEDURE SumW(A: TW); VAR i: BYTE; s: INTEGER;
BEGIN s := 0; FOR i := 0 TO 2 DO s := s + A[i]; WrI(s) END;
PROCEDURE ShowR(x: TR); BEGIN WrB(x.b); WrW(x.w); WrS(x.s) END;
PROCEDURE ShowS(x: TS); BEGIN WrS(x); WrB(LENGTH(x)) END;
FUNCTION First(A: TA): BYTE; BEGIN First := A[1] END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  SumA(T); SumW(TWs); ShowR(R); ShowS(S); ShowR(RA[2]); WrB(First(T));
  ;{#P  cli}{#P  sleep}
END.
