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
PROCEDURE OpsBYTE(a, b: BYTE);
VAR r: BYTE; n: INTEGER; m: LONGINT; k: BYTE;
BEGIN
  r := a + b; WrB(r);
  r := a - b; WrB(r);
  r := a * b; WrB(r);
  r := a DIV b; WrB(r);
  r := a MOD b; WrB(r);
  r := a AND b; WrB(r);
  r := a OR b; WrB(r);
  r := a XOR b; WrB(r);
  WrBool(a = b);
  WrBool(a <> b);
  WrBool(a < b);
  WrBool(a <= b);
  WrBool(a > b);
  WrBool(a >= b);
  k := 0;
  WHILE k <= 10 DO BEGIN
    r := a SHL k; WrB(r);
    r := a SHR k; WrB(r);
    k := k + 3
  END;
  n := -a; WrI(n); n := -b; WrI(n);
  WrBool(NOT (a < b)); WrBool((a < b) AND (b > a)); WrBool((a = b) OR (a > b));
  WrBool((a < b) XOR (a <> b))
END;
PROCEDURE OpsSHORTINT(a, b: SHORTINT);
VAR r: SHORTINT; n: INTEGER; m: LONGINT; k: BYTE;
BEGIN
  r := a + b; WrSI(r);
  r := a - b; WrSI(r);
  r := a * b; WrSI(r);
  r := a DIV b; WrSI(r);
  r := a MOD b; WrSI(r);
  r := a AND b; WrSI(r);
  r := a OR b; WrSI(r);
  r := a XOR b; WrSI(r);
  WrBool(a = b);
  WrBool(a <> b);
  WrBool(a < b);
  WrBool(a <= b);
  WrBool(a > b);
  WrBool(a >= b);
  k := 0;
  WHILE k <= 10 DO BEGIN
    r := a SHL k; WrSI(r);
    IF a >= 0 THEN BEGIN r := a SHR k; WrSI(r) END;
    k := k + 3
  END;
  n := -a; WrI(n); n := -b; WrI(n);
  WrBool(NOT (a < b)); WrBool((a < b) AND (b > a)); WrBool((a = b) OR (a > b));
  WrBool((a < b) XOR (a <> b))
END;
PROCEDURE OpsWORD(a, b: WORD);
VAR r: WORD; n: INTEGER; m: LONGINT; k: BYTE;
BEGIN
  r := a + b; WrW(r);
  r := a - b; WrW(r);
  r := a * b; WrW(r);
  r := a DIV b; WrW(r);
  r := a MOD b; WrW(r);
  r := a AND b; WrW(r);
  r := a OR b; WrW(r);
  r := a XOR b; WrW(r);
  WrBool(a = b);
  WrBool(a <> b);
  WrBool(a < b);
  WrBool(a <= b);
  WrBool(a > b);
  WrBool(a >= b);
  k := 0;
  WHILE k <= 18 DO BEGIN
    r := a SHL k; WrW(r);
    r := a SHR k; WrW(r);
    k := k + 3
  END;
  n := -a; WrI(n); n := -b; WrI(n);
  WrBool(NOT (a < b)); WrBool((a < b) AND (b > a)); WrBool((a = b) OR (a > b));
  WrBool((a < b) XOR (a <> b))
END;
PROCEDURE OpsINTEGER(a, b: INTEGER);
VAR r: INTEGER; n: INTEGER; m: LONGINT; k: BYTE;
BEGIN
  r := a + b; WrI(r);
  r := a - b; WrI(r);
  r := a * b; WrI(r);
  r := a DIV b; WrI(r);
  r := a MOD b; WrI(r);
  r := a AND b; WrI(r);
  r := a OR b; WrI(r);
  r := a XOR b; WrI(r);
  WrBool(a = b);
  WrBool(a <> b);
  WrBool(a < b);
  WrBool(a <= b);
  WrBool(a > b);
  WrBool(a >= b);
  k := 0;
  WHILE k <= 18 DO BEGIN
    r := a SHL k; WrI(r);
    IF a >= 0 THEN BEGIN r := a SHR k; WrI(r) END;
    k := k + 3
  END;
  n := -a; WrI(n); n := -b; WrI(n);
  WrBool(NOT (a < b)); WrBool((a < b) AND (b > a)); WrBool((a = b) OR (a > b));
  WrBool((a < b) XOR (a <> b))
END;
PROCEDURE OpsLONGINT(a, b: LONGINT);
VAR r: LONGINT; n: INTEGER; m: LONGINT; k: BYTE;
BEGIN
  r := a + b; WrL(r);
  r := a - b; WrL(r);
  r := a * b; WrL(r);
  r := a DIV b; WrL(r);
  r := a MOD b; WrL(r);
  r := a AND b; WrL(r);
  r := a OR b; WrL(r);
  r := a XOR b; WrL(r);
  WrBool(a = b);
  WrBool(a <> b);
  WrBool(a < b);
  WrBool(a <= b);
  WrBool(a > b);
  WrBool(a >= b);
  k := 0;
  WHILE k <= 31 DO BEGIN
    r := a SHL k; WrL(r);
    IF a >= 0 THEN BEGIN r := a SHR k; WrL(r) END;
    k := k + 3
  END;
  m := -a; WrL(m); m := -b; WrL(m);
  WrBool(NOT (a < b)); WrBool((a < b) AND (b > a)); WrBool((a = b) OR (a > b));
  WrBool((a < b) XOR (a <> b))
END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  OpsBYTE(200, 100);
  OpsBYTE(7, 3);
  OpsBYTE(255, 255);
  OpsBYTE(0, 1);
  OpsBYTE(129, 2);
  OpsSHORTINT(-128, -1);
  OpsSHORTINT(100, -100);
  OpsSHORTINT(127, 1);
  OpsSHORTINT(-7, 3);
  OpsSHORTINT(5, -128);
  OpsWORD(65535, 2);
  OpsWORD(40000, 30000);
  OpsWORD(1000, 7);
  OpsWORD(256, 255);
  OpsWORD(3, 40000);
  OpsINTEGER(-32768, -1);
  OpsINTEGER(30000, 1000);
  OpsINTEGER(-7, 3);
  OpsINTEGER(7, -3);
  OpsINTEGER(-300, -7);
  OpsINTEGER(32767, -32768);
  OpsLONGINT(-2147483647, -1);
  OpsLONGINT(100000, -7);
  OpsLONGINT(-100000, 300);
  OpsLONGINT(2147483647, 2147483647);
  OpsLONGINT(123456789, 1000);
  OpsLONGINT(-5, 65536);
  ;{#P  cli}{#P  sleep}
END.
