LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
VAR TB: ARRAY[0..15] OF BYTE ABSOLUTE $0300;
  TF: ARRAY[0..15] OF BOOLEAN ABSOLUTE $0320;
  TI: ARRAY[0..7] OF INTEGER ABSOLUTE $0340;
  TW: ARRAY[0..7] OF WORD ABSOLUTE $0360;
  TL: ARRAY[0..7] OF LONGINT ABSOLUTE $0380;
  AB: BYTE ABSOLUTE $03F0;
  SR: STRING[10] ABSOLUTE $0200; SB: ARRAY[0..10] OF BYTE ABSOLUTE $0200;
  B, B1: BYTE; S: SHORTINT; W: WORD; I: INTEGER; L, L2: LONGINT; C, C2: CHAR;
CONST CS: STRING[12] = 'hello world';
BEGIN
{#P  in r24,$3D}{#P  sts $03F8,r24}{#P  in r24,$3E}{#P  sts $03F9,r24}
  SB[0] := 5; SB[1] := 104; SB[2] := 101; SB[3] := 108; SB[4] := 108; SB[5] := 111;
  B := 3; B1 := 123; S := -7; W := $1234; I := -5; L := $12345678; L2 := -100000; C := 'q'; C2 := 'o';
  TB[0] := LENGTH(SR); TB[1] := LENGTH(CS); TB[2] := LO(W); TB[3] := HI(W); TB[4] := LO(I);
  TB[5] := UPCASE(C); TB[6] := UPCASE('z'); TB[7] := UPCASE('1'); TB[8] := HI(C);
  TI[0] := LOWORD(L); TI[1] := HIWORD(L); TI[2] := POS('ll', SR); TI[3] := POS('x', SR);
  TI[4] := POS(C2, SR); TI[5] := POSN('l', SR, B + 1); TI[6] := POS('wor', CS); TI[7] := POSN('o', CS, 6);
  TL[0] := STRTOINT('12345'); TL[1] := STRTOINT('-77'); TL[2] := STRTOINT('x1');
  TL[3] := STRTOINTDEF('99', 5); TL[4] := STRTOINTDEF('abc', 5); TL[5] := STRTOINTDEF('qq', B + 1);
  TL[6] := STRTOINT(INTTOSTR(L2)); TL[7] := STRTOINT(INTTOSTR(S));
  TF[0] := INTTOSTR(B1) = '123'; TF[1] := INTTOSTR(I) = '-5'; TF[2] := INTTOSTR(W) = '4660';
  TF[3] := INTTOHEX(W) = '1234'; TF[4] := INTTOHEX(B1) = '7B'; TF[5] := INTTOHEX(L, B1 + 1) = '12345678';
  TF[6] := COPY(SR, 2, 3) = 'ell'; TF[7] := COPY(CS, 7, 5) = 'world'; TF[8] := INTTOHEX(I) = 'FFFB';
  TF[9] := COPY(SR, 4, 10) = 'lo'; TF[10] := INTTOSTR(B1) = '124';
  TF[15] := TRUE;
{#P  cli}{#P  sleep}
END.
