PROGRAM Bench;
VAR G1, G2, G3: INTEGER;
    B1: BYTE;
    W1: WORD;
PROCEDURE P3(A, B: INTEGER); FORWARD;
PROCEDURE P10(A, B: INTEGER); FORWARD;
PROCEDURE P17(A, B: INTEGER); FORWARD;
PROCEDURE P0(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 0; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
END;
PROCEDURE P1(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 1; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
    G3 := (G3 + A) DIV 3;
    J := J + I - 3;
    G1 := G1 + I * 6;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 6; B1 := B1 XOR 6;
    G3 := (G3 + A) DIV 1;
    J := J + I - 8;
    G1 := G1 + I * 11;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 11; B1 := B1 XOR 11;
    G3 := (G3 + A) DIV 6;
    J := J + I - 13;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P0(A - 1, B);
END;
PROCEDURE P2(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 2; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
    G1 := G1 + I * 5;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P1(A - 1, B);
  IF B > 2000 THEN P3(A, B - 1);
END;
PROCEDURE P3(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 3; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 4; B1 := B1 XOR 4;
    G3 := (G3 + A) DIV 6;
    J := J + I - 6;
    G1 := G1 + I * 9;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 9; B1 := B1 XOR 9;
    G3 := (G3 + A) DIV 4;
    J := J + I - 11;
    G1 := G1 + I * 14;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 14; B1 := B1 XOR 14;
    G3 := (G3 + A) DIV 2;
    J := J + I - 16;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P2(A - 1, B);
END;
PROCEDURE P4(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 4; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 3; B1 := B1 XOR 3;
    G3 := (G3 + A) DIV 5;
    J := J + I - 5;
    G1 := G1 + I * 8;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P3(A - 1, B);
END;
PROCEDURE P5(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 5; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
    G3 := (G3 + A) DIV 4;
    J := J + I - 4;
    G1 := G1 + I * 7;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 7; B1 := B1 XOR 7;
    G3 := (G3 + A) DIV 2;
    J := J + I - 9;
    G1 := G1 + I * 12;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 12; B1 := B1 XOR 12;
    G3 := (G3 + A) DIV 7;
    J := J + I - 14;
    G1 := G1 + I * 17;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 17; B1 := B1 XOR 17;
    G3 := (G3 + A) DIV 5;
    J := J + I - 19;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P4(A - 1, B);
END;
PROCEDURE P6(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 6; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
    G3 := (G3 + A) DIV 3;
    J := J + I - 3;
    G1 := G1 + I * 6;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 6; B1 := B1 XOR 6;
    G3 := (G3 + A) DIV 1;
    J := J + I - 8;
    G1 := G1 + I * 11;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P5(A - 1, B);
END;
PROCEDURE P7(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 7; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
    G1 := G1 + I * 5;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 5; B1 := B1 XOR 5;
    G3 := (G3 + A) DIV 7;
    J := J + I - 7;
    G1 := G1 + I * 10;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 10; B1 := B1 XOR 10;
    G3 := (G3 + A) DIV 5;
    J := J + I - 12;
    G1 := G1 + I * 15;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 15; B1 := B1 XOR 15;
    G3 := (G3 + A) DIV 3;
    J := J + I - 17;
    G1 := G1 + I * 20;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 20; B1 := B1 XOR 20;
    G3 := (G3 + A) DIV 1;
    J := J + I - 22;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P6(A - 1, B);
END;
PROCEDURE P8(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 8; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 4; B1 := B1 XOR 4;
    G3 := (G3 + A) DIV 6;
    J := J + I - 6;
    G1 := G1 + I * 9;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 9; B1 := B1 XOR 9;
    G3 := (G3 + A) DIV 4;
    J := J + I - 11;
    G1 := G1 + I * 14;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P7(A - 1, B);
END;
PROCEDURE P9(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 9; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P8(A - 1, B);
  IF B > 2000 THEN P10(A, B - 1);
END;
PROCEDURE P10(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 10; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
    G3 := (G3 + A) DIV 4;
    J := J + I - 4;
    G1 := G1 + I * 7;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 7; B1 := B1 XOR 7;
    G3 := (G3 + A) DIV 2;
    J := J + I - 9;
    G1 := G1 + I * 12;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 12; B1 := B1 XOR 12;
    G3 := (G3 + A) DIV 7;
    J := J + I - 14;
    G1 := G1 + I * 17;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P9(A - 1, B);
END;
PROCEDURE P11(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 11; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
    G3 := (G3 + A) DIV 3;
    J := J + I - 3;
    G1 := G1 + I * 6;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P10(A - 1, B);
END;
PROCEDURE P12(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 12; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
    G1 := G1 + I * 5;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 5; B1 := B1 XOR 5;
    G3 := (G3 + A) DIV 7;
    J := J + I - 7;
    G1 := G1 + I * 10;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 10; B1 := B1 XOR 10;
    G3 := (G3 + A) DIV 5;
    J := J + I - 12;
    G1 := G1 + I * 15;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 15; B1 := B1 XOR 15;
    G3 := (G3 + A) DIV 3;
    J := J + I - 17;
    G1 := G1 + I * 20;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P11(A - 1, B);
END;
PROCEDURE P13(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 13; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 4; B1 := B1 XOR 4;
    G3 := (G3 + A) DIV 6;
    J := J + I - 6;
    G1 := G1 + I * 9;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P12(A - 1, B);
END;
PROCEDURE P14(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 14; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 3; B1 := B1 XOR 3;
    G3 := (G3 + A) DIV 5;
    J := J + I - 5;
    G1 := G1 + I * 8;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 8; B1 := B1 XOR 8;
    G3 := (G3 + A) DIV 3;
    J := J + I - 10;
    G1 := G1 + I * 13;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 13; B1 := B1 XOR 13;
    G3 := (G3 + A) DIV 1;
    J := J + I - 15;
    G1 := G1 + I * 18;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 18; B1 := B1 XOR 18;
    G3 := (G3 + A) DIV 6;
    J := J + I - 20;
    G1 := G1 + I * 23;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P13(A - 1, B);
END;
PROCEDURE P15(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 15; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
    G3 := (G3 + A) DIV 4;
    J := J + I - 4;
    G1 := G1 + I * 7;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 7; B1 := B1 XOR 7;
    G3 := (G3 + A) DIV 2;
    J := J + I - 9;
    G1 := G1 + I * 12;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P14(A - 1, B);
END;
PROCEDURE P16(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 16; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P15(A - 1, B);
  IF B > 2000 THEN P17(A, B - 1);
END;
PROCEDURE P17(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 17; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
    G1 := G1 + I * 5;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 5; B1 := B1 XOR 5;
    G3 := (G3 + A) DIV 7;
    J := J + I - 7;
    G1 := G1 + I * 10;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 10; B1 := B1 XOR 10;
    G3 := (G3 + A) DIV 5;
    J := J + I - 12;
    G1 := G1 + I * 15;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P16(A - 1, B);
END;
PROCEDURE P18(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 18; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 4; B1 := B1 XOR 4;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P17(A - 1, B);
END;
PROCEDURE P19(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 19; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 3; B1 := B1 XOR 3;
    G3 := (G3 + A) DIV 5;
    J := J + I - 5;
    G1 := G1 + I * 8;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 8; B1 := B1 XOR 8;
    G3 := (G3 + A) DIV 3;
    J := J + I - 10;
    G1 := G1 + I * 13;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 13; B1 := B1 XOR 13;
    G3 := (G3 + A) DIV 1;
    J := J + I - 15;
    G1 := G1 + I * 18;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P18(A - 1, B);
END;
BEGIN
  G1 := 0; G2 := 0; G3 := 0; B1 := 0; W1 := 0;
  P0(0, 0);
  P1(1, 3);
  P2(2, 6);
  P3(3, 9);
  P4(4, 12);
  P5(5, 15);
  P6(6, 18);
  P7(7, 21);
  P8(8, 24);
  P9(9, 27);
  P10(10, 30);
  P11(11, 33);
  P12(12, 36);
  P13(13, 39);
  P14(14, 42);
  P15(15, 45);
  P16(16, 48);
  P17(17, 51);
  P18(18, 54);
  P19(19, 57);
END.
