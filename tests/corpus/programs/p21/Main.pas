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
{#K+}
VAR total: LONGINT; depth: BYTE;
FUNCTION Fact(n: BYTE): LONGINT;
BEGIN IF n <= 1 THEN Fact := 1 ELSE Fact := n * Fact(n - 1) END;
FUNCTION Fib(n: INTEGER): INTEGER;
BEGIN IF n < 2 THEN Fib := n ELSE Fib := Fib(n - 1) + Fib(n - 2) END;
FUNCTION Ack(m, n: WORD): WORD;
BEGIN
  IF m = 0 THEN Ack := n + 1
  ELSE IF n = 0 THEN Ack := Ack(m - 1, 1)
  ELSE Ack := Ack(m - 1, Ack(m, n - 1))
END;
FUNCTION Gcd(a, b: LONGINT): LONGINT;
BEGIN IF b = 0 THEN Gcd := a ELSE Gcd := Gcd(b, a MOD b) END;
PROCEDURE Hanoi(n: BYTE; src, dst, via: CHAR);
BEGIN
  IF n > 0 THEN BEGIN
    Hanoi(n - 1, src, via, dst);
    total := total + 1;
    IF n = 3 THEN BEGIN WrCh(src); WrCh(dst); WrCh(#10) END;
    Hanoi(n - 1, via, dst, src)
  END
END;
FUNCTION IsEven(n: WORD): BOOLEAN; FORWARD;
FUNCTION IsOdd(n: WORD): BOOLEAN;
BEGIN IF n = 0 THEN IsOdd := FALSE ELSE IsOdd := IsEven(n - 1) END;
FUNCTION IsEven(n: WORD): BOOLEAN;
BEGIN IF n = 0 THEN IsEven := TRUE ELSE IsEven := IsOdd(n - 1) END;
PROCEDURE Outer(k: INTEGER);
VAR acc: INTEGER; tag: STRING[6];
  PROCEDURE Add(x: INTEGER);
  BEGIN acc := acc + x * k END;
  FUNCTION Level(n: BYTE): INTEGER;
    FUNCTION Inner(m: BYTE): INTEGER;
    BEGIN Inner := m + acc END;
  BEGIN IF n = 0 THEN Level := Inner(100) ELSE Level := Level(n - 1) + n END;
  PROCEDURE Rename; BEGIN tag := tag + '!' END;
BEGIN
  acc := 0; tag := 'outer';
  Add(3); Add(-5); WrI(acc);
  WrI(Level(4)); Rename; Rename; WrS(tag);
  IF k > 0 THEN Outer(k - 1);
  WrI(acc)
END;
FUNCTION SumTo(n: INTEGER): INTEGER;
VAR s: INTEGER;
  PROCEDURE Step(i: INTEGER);
  BEGIN s := s + i; IF i < n THEN Step(i + 1) END;
BEGIN s := 0; Step(1); SumTo := s END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  WrL(Fact(12)); WrL(Fact(1)); WrI(Fib(15)); WrW(Ack(2, 3)); WrL(Gcd(1071, 462)); WrL(Gcd(-48, 18));
  total := 0; Hanoi(5, 'a', 'c', 'b'); WrL(total);
  WrBool(IsEven(10)); WrBool(IsOdd(7)); WrBool(IsEven(7));
  Outer(2); WrI(SumTo(20));
  ;{#P  cli}{#P  sleep}
END.
