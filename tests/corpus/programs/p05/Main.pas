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
VAR acc: LONGINT; hits: WORD;
PROCEDURE R1(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 10 + acc MOD 1000;
  b := x - 13; c := hits + 1;
  d := c MOD 200; d := d + 1;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x = 1 THEN WrL(acc)
END;
PROCEDURE R2(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 17 + acc MOD 1000;
  b := x - 26; c := hits + 2;
  d := c MOD 200; d := d + 2;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R1(x - 2);
  IF x = 2 THEN WrL(acc)
END;
PROCEDURE R3(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 24 + acc MOD 1000;
  b := x - 39; c := hits + 3;
  d := c MOD 200; d := d + 3;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R1(x - 3);
  IF x = 3 THEN WrL(acc)
END;
PROCEDURE R4(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 31 + acc MOD 1000;
  b := x - 52; c := hits + 4;
  d := c MOD 200; d := d + 4;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R2(x - 4);
  IF x = 4 THEN WrL(acc)
END;
PROCEDURE R5(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 38 + acc MOD 1000;
  b := x - 65; c := hits + 5;
  d := c MOD 200; d := d + 5;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R2(x - 5);
  IF x = 5 THEN WrL(acc)
END;
PROCEDURE R6(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 45 + acc MOD 1000;
  b := x - 78; c := hits + 6;
  d := c MOD 200; d := d + 6;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R3(x - 6);
  IF x = 6 THEN WrL(acc)
END;
PROCEDURE R7(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 52 + acc MOD 1000;
  b := x - 91; c := hits + 7;
  d := c MOD 200; d := d + 7;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R3(x - 7);
  IF x = 7 THEN WrL(acc)
END;
PROCEDURE R8(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 59 + acc MOD 1000;
  b := x - 104; c := hits + 8;
  d := c MOD 200; d := d + 8;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R4(x - 8);
  IF x = 8 THEN WrL(acc)
END;
PROCEDURE R9(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 66 + acc MOD 1000;
  b := x - 117; c := hits + 9;
  d := c MOD 200; d := d + 9;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R4(x - 9);
  IF x = 9 THEN WrL(acc)
END;
PROCEDURE R10(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 73 + acc MOD 1000;
  b := x - 130; c := hits + 10;
  d := c MOD 200; d := d + 10;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R5(x - 10);
  IF x = 10 THEN WrL(acc)
END;
PROCEDURE R11(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 80 + acc MOD 1000;
  b := x - 143; c := hits + 11;
  d := c MOD 200; d := d + 11;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R5(x - 11);
  IF x = 11 THEN WrL(acc)
END;
PROCEDURE R12(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 87 + acc MOD 1000;
  b := x - 156; c := hits + 12;
  d := c MOD 200; d := d + 12;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R6(x - 12);
  IF x = 12 THEN WrL(acc)
END;
PROCEDURE R13(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 94 + acc MOD 1000;
  b := x - 169; c := hits + 13;
  d := c MOD 200; d := d + 13;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R6(x - 13);
  IF x = 13 THEN WrL(acc)
END;
PROCEDURE R14(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 101 + acc MOD 1000;
  b := x - 182; c := hits + 14;
  d := c MOD 200; d := d + 14;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R7(x - 14);
  IF x = 14 THEN WrL(acc)
END;
PROCEDURE R15(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 108 + acc MOD 1000;
  b := x - 195; c := hits + 15;
  d := c MOD 200; d := d + 15;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R7(x - 15);
  IF x = 15 THEN WrL(acc)
END;
PROCEDURE R16(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 115 + acc MOD 1000;
  b := x - 208; c := hits + 16;
  d := c MOD 200; d := d + 16;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R8(x - 16);
  IF x = 16 THEN WrL(acc)
END;
PROCEDURE R17(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 122 + acc MOD 1000;
  b := x - 221; c := hits + 17;
  d := c MOD 200; d := d + 17;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R8(x - 17);
  IF x = 17 THEN WrL(acc)
END;
PROCEDURE R18(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 129 + acc MOD 1000;
  b := x - 234; c := hits + 18;
  d := c MOD 200; d := d + 18;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R9(x - 18);
  IF x = 18 THEN WrL(acc)
END;
PROCEDURE R19(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 136 + acc MOD 1000;
  b := x - 247; c := hits + 19;
  d := c MOD 200; d := d + 19;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R9(x - 19);
  IF x = 19 THEN WrL(acc)
END;
PROCEDURE R20(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 143 + acc MOD 1000;
  b := x - 260; c := hits + 20;
  d := c MOD 200; d := d + 20;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R10(x - 20);
  IF x = 20 THEN WrL(acc)
END;
PROCEDURE R21(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 150 + acc MOD 1000;
  b := x - 273; c := hits + 21;
  d := c MOD 200; d := d + 21;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R10(x - 21);
  IF x = 21 THEN WrL(acc)
END;
PROCEDURE R22(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 157 + acc MOD 1000;
  b := x - 286; c := hits + 22;
  d := c MOD 200; d := d + 22;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R11(x - 22);
  IF x = 22 THEN WrL(acc)
END;
PROCEDURE R23(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 164 + acc MOD 1000;
  b := x - 299; c := hits + 23;
  d := c MOD 200; d := d + 23;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R11(x - 23);
  IF x = 23 THEN WrL(acc)
END;
PROCEDURE R24(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 171 + acc MOD 1000;
  b := x - 312; c := hits + 24;
  d := c MOD 200; d := d + 24;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R12(x - 24);
  IF x = 24 THEN WrL(acc)
END;
PROCEDURE R25(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 178 + acc MOD 1000;
  b := x - 325; c := hits + 25;
  d := c MOD 200; d := d + 25;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R12(x - 25);
  IF x = 25 THEN WrL(acc)
END;
PROCEDURE R26(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 185 + acc MOD 1000;
  b := x - 338; c := hits + 26;
  d := c MOD 200; d := d + 26;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R13(x - 26);
  IF x = 26 THEN WrL(acc)
END;
PROCEDURE R27(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 192 + acc MOD 1000;
  b := x - 351; c := hits + 27;
  d := c MOD 200; d := d + 27;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R13(x - 27);
  IF x = 27 THEN WrL(acc)
END;
PROCEDURE R28(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 199 + acc MOD 1000;
  b := x - 364; c := hits + 28;
  d := c MOD 200; d := d + 28;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R14(x - 28);
  IF x = 28 THEN WrL(acc)
END;
PROCEDURE R29(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 206 + acc MOD 1000;
  b := x - 377; c := hits + 29;
  d := c MOD 200; d := d + 29;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R14(x - 29);
  IF x = 29 THEN WrL(acc)
END;
PROCEDURE R30(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 213 + acc MOD 1000;
  b := x - 390; c := hits + 30;
  d := c MOD 200; d := d + 30;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R15(x - 30);
  IF x = 30 THEN WrL(acc)
END;
PROCEDURE R31(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 220 + acc MOD 1000;
  b := x - 403; c := hits + 31;
  d := c MOD 200; d := d + 31;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R15(x - 31);
  IF x = 31 THEN WrL(acc)
END;
PROCEDURE R32(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 227 + acc MOD 1000;
  b := x - 416; c := hits + 32;
  d := c MOD 200; d := d + 32;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R16(x - 32);
  IF x = 32 THEN WrL(acc)
END;
PROCEDURE R33(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 234 + acc MOD 1000;
  b := x - 429; c := hits + 33;
  d := c MOD 200; d := d + 33;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R16(x - 33);
  IF x = 33 THEN WrL(acc)
END;
PROCEDURE R34(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 241 + acc MOD 1000;
  b := x - 442; c := hits + 34;
  d := c MOD 200; d := d + 34;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R17(x - 34);
  IF x = 34 THEN WrL(acc)
END;
PROCEDURE R35(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 248 + acc MOD 1000;
  b := x - 455; c := hits + 35;
  d := c MOD 200; d := d + 35;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R17(x - 35);
  IF x = 35 THEN WrL(acc)
END;
PROCEDURE R36(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 255 + acc MOD 1000;
  b := x - 468; c := hits + 36;
  d := c MOD 200; d := d + 36;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R18(x - 36);
  IF x = 36 THEN WrL(acc)
END;
PROCEDURE R37(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 262 + acc MOD 1000;
  b := x - 481; c := hits + 37;
  d := c MOD 200; d := d + 37;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R18(x - 37);
  IF x = 37 THEN WrL(acc)
END;
PROCEDURE R38(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 269 + acc MOD 1000;
  b := x - 494; c := hits + 38;
  d := c MOD 200; d := d + 38;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R19(x - 38);
  IF x = 38 THEN WrL(acc)
END;
PROCEDURE R39(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 276 + acc MOD 1000;
  b := x - 507; c := hits + 39;
  d := c MOD 200; d := d + 39;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R19(x - 39);
  IF x = 39 THEN WrL(acc)
END;
PROCEDURE R40(x: INTEGER);
VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;
BEGIN
  a := x; a := a * 283 + acc MOD 1000;
  b := x - 520; c := hits + 40;
  d := c MOD 200; d := d + 40;
  IF b < 0 THEN b := -b ELSE b := b DIV 3;
  WHILE d > 20 DO d := d - 17;
  acc := acc + a + b + c + d; hits := hits + 1;
  IF x > 0 THEN R20(x - 40);
  IF x = 40 THEN WrL(acc)
END;
BEGIN
  _UCSR0A := $02; _UCSR0B := $08;
  acc := 0; hits := 0;
  R40(200); WrL(acc); WrW(hits);
  R37(185); WrL(acc); WrW(hits);
  R34(170); WrL(acc); WrW(hits);
  R31(155); WrL(acc); WrW(hits);
  R28(140); WrL(acc); WrW(hits);
  R25(125); WrL(acc); WrW(hits);
  R22(110); WrL(acc); WrW(hits);
  R19(95); WrL(acc); WrW(hits);
  R16(80); WrL(acc); WrW(hits);
  R13(65); WrL(acc); WrW(hits);
  R10(50); WrL(acc); WrW(hits);
  R7(35); WrL(acc); WrW(hits);
  R4(20); WrL(acc); WrW(hits);
  R1(5); WrL(acc); WrW(hits);
  ;{#P  cli}{#P  sleep}
END.
