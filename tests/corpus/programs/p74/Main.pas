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
CONST N = 10; M = N * 2 + 1; K = 7 DIV 2; Neg = -N; E = 2 * (N + 3); F = N - 2 - 3; G = 100 DIV N DIV 2;
  H = N MOD 4 + K * 3; Big = 100000; BigSum = Big + N * 1000; Sh = 1 SHL 4;
VAR i: INTEGER; l: LONGINT; b: BYTE; w: WORD;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  i := M; WrI(i); i := K; WrI(i); i := Neg; WrI(i); i := E; WrI(i); i := F; WrI(i); i := G; WrI(i); i := H; WrI(i);
  l := BigSum; WrL(l); i := Sh; WrI(i);
  i := N+2*3; WrI(i); i := N + 2 * 3; WrI(i); i := (N+2)*3; WrI(i); i := N-1-1; WrI(i); i := N - 1 - 1; WrI(i);
  i := 2*N+1; WrI(i); i := 20 DIV N*3; WrI(i); i := 20 DIV N * 3; WrI(i); i := N*K-M; WrI(i); i := N * K - M; WrI(i);
  b := 3; i := b + N*2; WrI(i); i := b*N+M; WrI(i); i := -N+b; WrI(i); i := M - -N; WrI(i); i := N * -3; WrI(i);
  l := Big*2+N; WrL(l); l := Big * 2 + N; WrL(l); l := Big - N*N; WrL(l);
  w := M*M; WrW(w); i := Neg*Neg; WrI(i); i := Neg*3; WrI(i); i := Neg * 3; WrI(i); i := -K*2; WrI(i);
  ;{#P  cli}{#P  sleep}
END.
