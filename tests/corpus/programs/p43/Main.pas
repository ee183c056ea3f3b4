PROGRAM Bench;
VAR G1, G2, G3: INTEGER;
    B1: BYTE;
    W1: WORD;
PROCEDURE P3(A, B: INTEGER); FORWARD;
PROCEDURE P10(A, B: INTEGER); FORWARD;
PROCEDURE P17(A, B: INTEGER); FORWARD;
PROCEDURE P24(A, B: INTEGER); FORWARD;
PROCEDURE P31(A, B: INTEGER); FORWARD;
PROCEDURE P38(A, B: INTEGER); FORWARD;
PROCEDURE P45(A, B: INTEGER); FORWARD;
PROCEDURE P52(A, B: INTEGER); FORWARD;
PROCEDURE P59(A, B: INTEGER); FORWARD;
PROCEDURE P66(A, B: INTEGER); FORWARD;
PROCEDURE P73(A, B: INTEGER); FORWARD;
PROCEDURE P80(A, B: INTEGER); FORWARD;
PROCEDURE P87(A, B: INTEGER); FORWARD;
PROCEDURE P94(A, B: INTEGER); FORWARD;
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
PROCEDURE P20(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 20; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P19(A - 1, B);
END;
PROCEDURE P21(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 21; J := B - I;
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
    G1 := G1 + I * 16;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 16; B1 := B1 XOR 16;
    G3 := (G3 + A) DIV 4;
    J := J + I - 18;
    G1 := G1 + I * 21;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P20(A - 1, B);
END;
PROCEDURE P22(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 22; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P21(A - 1, B);
END;
PROCEDURE P23(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 23; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P22(A - 1, B);
  IF B > 2000 THEN P24(A, B - 1);
END;
PROCEDURE P24(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 24; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P23(A - 1, B);
END;
PROCEDURE P25(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 25; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
    G3 := (G3 + A) DIV 4;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P24(A - 1, B);
END;
PROCEDURE P26(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 26; J := B - I;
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
    G1 := G1 + I * 16;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 16; B1 := B1 XOR 16;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P25(A - 1, B);
END;
PROCEDURE P27(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 27; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
    G1 := G1 + I * 5;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 5; B1 := B1 XOR 5;
    G3 := (G3 + A) DIV 7;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P26(A - 1, B);
END;
PROCEDURE P28(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 28; J := B - I;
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
    G1 := G1 + I * 19;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 19; B1 := B1 XOR 19;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P27(A - 1, B);
END;
PROCEDURE P29(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 29; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P28(A - 1, B);
END;
PROCEDURE P30(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 30; J := B - I;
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
    G1 := G1 + I * 22;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 22; B1 := B1 XOR 22;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P29(A - 1, B);
  IF B > 2000 THEN P31(A, B - 1);
END;
PROCEDURE P31(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 31; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P30(A - 1, B);
END;
PROCEDURE P32(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 32; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P31(A - 1, B);
END;
PROCEDURE P33(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 33; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P32(A - 1, B);
END;
PROCEDURE P34(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 34; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 3; B1 := B1 XOR 3;
    G3 := (G3 + A) DIV 5;
    J := J + I - 5;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P33(A - 1, B);
END;
PROCEDURE P35(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 35; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P34(A - 1, B);
END;
PROCEDURE P36(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 36; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P35(A - 1, B);
END;
PROCEDURE P37(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 37; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P36(A - 1, B);
  IF B > 2000 THEN P38(A, B - 1);
END;
PROCEDURE P38(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 38; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P37(A - 1, B);
END;
PROCEDURE P39(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 39; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P38(A - 1, B);
END;
PROCEDURE P40(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 40; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P39(A - 1, B);
END;
PROCEDURE P41(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 41; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
    G3 := (G3 + A) DIV 3;
    J := J + I - 3;
    G1 := G1 + I * 6;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P40(A - 1, B);
END;
PROCEDURE P42(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 42; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P41(A - 1, B);
END;
PROCEDURE P43(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 43; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P42(A - 1, B);
END;
PROCEDURE P44(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 44; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P43(A - 1, B);
  IF B > 2000 THEN P45(A, B - 1);
END;
PROCEDURE P45(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 45; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P44(A - 1, B);
END;
PROCEDURE P46(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 46; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P45(A - 1, B);
END;
PROCEDURE P47(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 47; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P46(A - 1, B);
END;
PROCEDURE P48(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 48; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P47(A - 1, B);
END;
PROCEDURE P49(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 49; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P48(A - 1, B);
END;
PROCEDURE P50(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 0; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
    G3 := (G3 + A) DIV 4;
    J := J + I - 4;
    G1 := G1 + I * 7;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P49(A - 1, B);
END;
PROCEDURE P51(A, B: INTEGER);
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
    G1 := G1 + I * 16;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 16; B1 := B1 XOR 16;
    G3 := (G3 + A) DIV 4;
    J := J + I - 18;
    G1 := G1 + I * 21;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P50(A - 1, B);
  IF B > 2000 THEN P52(A, B - 1);
END;
PROCEDURE P52(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 2; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P51(A - 1, B);
END;
PROCEDURE P53(A, B: INTEGER);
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
    G1 := G1 + I * 19;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 19; B1 := B1 XOR 19;
    G3 := (G3 + A) DIV 7;
    J := J + I - 21;
    G1 := G1 + I * 24;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P52(A - 1, B);
END;
PROCEDURE P54(A, B: INTEGER);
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
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 8; B1 := B1 XOR 8;
    G3 := (G3 + A) DIV 3;
    J := J + I - 10;
    G1 := G1 + I * 13;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P53(A - 1, B);
END;
PROCEDURE P55(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 5; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P54(A - 1, B);
END;
PROCEDURE P56(A, B: INTEGER);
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
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 11; B1 := B1 XOR 11;
    G3 := (G3 + A) DIV 6;
    J := J + I - 13;
    G1 := G1 + I * 16;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P55(A - 1, B);
END;
PROCEDURE P57(A, B: INTEGER);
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P56(A - 1, B);
END;
PROCEDURE P58(A, B: INTEGER);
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
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 14; B1 := B1 XOR 14;
    G3 := (G3 + A) DIV 2;
    J := J + I - 16;
    G1 := G1 + I * 19;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P57(A - 1, B);
  IF B > 2000 THEN P59(A, B - 1);
END;
PROCEDURE P59(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 9; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P58(A - 1, B);
END;
PROCEDURE P60(A, B: INTEGER);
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
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 17; B1 := B1 XOR 17;
    G3 := (G3 + A) DIV 5;
    J := J + I - 19;
    G1 := G1 + I * 22;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P59(A - 1, B);
END;
PROCEDURE P61(A, B: INTEGER);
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
    W1 := W1 + 6; B1 := B1 XOR 6;
    G3 := (G3 + A) DIV 1;
    J := J + I - 8;
    G1 := G1 + I * 11;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 11; B1 := B1 XOR 11;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P60(A - 1, B);
END;
PROCEDURE P62(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 12; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P61(A - 1, B);
END;
PROCEDURE P63(A, B: INTEGER);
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
    W1 := W1 + 9; B1 := B1 XOR 9;
    G3 := (G3 + A) DIV 4;
    J := J + I - 11;
    G1 := G1 + I * 14;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 14; B1 := B1 XOR 14;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P62(A - 1, B);
END;
PROCEDURE P64(A, B: INTEGER);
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P63(A - 1, B);
END;
PROCEDURE P65(A, B: INTEGER);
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
    W1 := W1 + 12; B1 := B1 XOR 12;
    G3 := (G3 + A) DIV 7;
    J := J + I - 14;
    G1 := G1 + I * 17;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 17; B1 := B1 XOR 17;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P64(A - 1, B);
  IF B > 2000 THEN P66(A, B - 1);
END;
PROCEDURE P66(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 16; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P65(A - 1, B);
END;
PROCEDURE P67(A, B: INTEGER);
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
    W1 := W1 + 15; B1 := B1 XOR 15;
    G3 := (G3 + A) DIV 3;
    J := J + I - 17;
    G1 := G1 + I * 20;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 20; B1 := B1 XOR 20;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P66(A - 1, B);
END;
PROCEDURE P68(A, B: INTEGER);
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
    G3 := (G3 + A) DIV 6;
    J := J + I - 6;
    G1 := G1 + I * 9;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 9; B1 := B1 XOR 9;
    G3 := (G3 + A) DIV 4;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P67(A - 1, B);
END;
PROCEDURE P69(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 19; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P68(A - 1, B);
END;
PROCEDURE P70(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 20; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P69(A - 1, B);
END;
PROCEDURE P71(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 21; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
    G3 := (G3 + A) DIV 3;
    J := J + I - 3;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P70(A - 1, B);
END;
PROCEDURE P72(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 22; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P71(A - 1, B);
  IF B > 2000 THEN P73(A, B - 1);
END;
PROCEDURE P73(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 23; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 4; B1 := B1 XOR 4;
    G3 := (G3 + A) DIV 6;
    J := J + I - 6;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P72(A - 1, B);
END;
PROCEDURE P74(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 24; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P73(A - 1, B);
END;
PROCEDURE P75(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 25; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P74(A - 1, B);
END;
PROCEDURE P76(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 26; J := B - I;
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
    G1 := G1 + I * 16;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 16; B1 := B1 XOR 16;
    G3 := (G3 + A) DIV 4;
    J := J + I - 18;
    G1 := G1 + I * 21;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 21; B1 := B1 XOR 21;
    G3 := (G3 + A) DIV 2;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P75(A - 1, B);
END;
PROCEDURE P77(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 27; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P76(A - 1, B);
END;
PROCEDURE P78(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 28; J := B - I;
  IF I > J THEN
  BEGIN
    G3 := (G3 + A) DIV 1;
    J := J + I - 1;
    G1 := G1 + I * 4;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P77(A - 1, B);
END;
PROCEDURE P79(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 29; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P78(A - 1, B);
  IF B > 2000 THEN P80(A, B - 1);
END;
PROCEDURE P80(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 30; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 2; B1 := B1 XOR 2;
    G3 := (G3 + A) DIV 4;
    J := J + I - 4;
    G1 := G1 + I * 7;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P79(A - 1, B);
END;
PROCEDURE P81(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 31; J := B - I;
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
    G1 := G1 + I * 16;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 16; B1 := B1 XOR 16;
    G3 := (G3 + A) DIV 4;
    J := J + I - 18;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P80(A - 1, B);
END;
PROCEDURE P82(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 32; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P81(A - 1, B);
END;
PROCEDURE P83(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 33; J := B - I;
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
    G1 := G1 + I * 19;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 19; B1 := B1 XOR 19;
    G3 := (G3 + A) DIV 7;
    J := J + I - 21;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P82(A - 1, B);
END;
PROCEDURE P84(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 34; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P83(A - 1, B);
END;
PROCEDURE P85(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 35; J := B - I;
  IF I > J THEN
  BEGIN
    G1 := G1 + I * 2;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P84(A - 1, B);
END;
PROCEDURE P86(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 36; J := B - I;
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
    G1 := G1 + I * 16;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P85(A - 1, B);
  IF B > 2000 THEN P87(A, B - 1);
END;
PROCEDURE P87(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 37; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
    G3 := (G3 + A) DIV 2;
    J := J + I - 2;
    G1 := G1 + I * 5;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P86(A - 1, B);
END;
PROCEDURE P88(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 38; J := B - I;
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
    G1 := G1 + I * 19;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P87(A - 1, B);
END;
PROCEDURE P89(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 39; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P88(A - 1, B);
END;
PROCEDURE P90(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 40; J := B - I;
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
    G1 := G1 + I * 22;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P89(A - 1, B);
END;
PROCEDURE P91(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 41; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P90(A - 1, B);
END;
PROCEDURE P92(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 42; J := B - I;
  IF I > J THEN
  BEGIN
    W1 := W1 + 0; B1 := B1 XOR 0;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P91(A - 1, B);
END;
PROCEDURE P93(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 43; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P92(A - 1, B);
  IF B > 2000 THEN P94(A, B - 1);
END;
PROCEDURE P94(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 44; J := B - I;
  IF I > J THEN
  BEGIN
    J := J + I - 0;
    G1 := G1 + I * 3;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 3; B1 := B1 XOR 3;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P93(A - 1, B);
END;
PROCEDURE P95(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 45; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P94(A - 1, B);
END;
PROCEDURE P96(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 46; J := B - I;
  IF I > J THEN
  BEGIN
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 1; B1 := B1 XOR 1;
    G3 := (G3 + A) DIV 3;
    J := J + I - 3;
    G1 := G1 + I * 6;
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
    W1 := W1 + 6; B1 := B1 XOR 6;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P95(A - 1, B);
END;
PROCEDURE P97(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 47; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P96(A - 1, B);
END;
PROCEDURE P98(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 48; J := B - I;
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
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P97(A - 1, B);
END;
PROCEDURE P99(A, B: INTEGER);
VAR I, J: INTEGER; K: BYTE;
BEGIN
  I := A + 49; J := B - I;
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
    IF G2 < J THEN G2 := G2 + 1 ELSE G2 := G2 - A;
  END
  ELSE
  BEGIN
    K := 0;
    WHILE K < 10 DO BEGIN K := K + 1; G2 := G2 + K; END;
    FOR K := 1 TO 3 DO G3 := G3 + J;
  END;
  IF A > 1000 THEN P98(A - 1, B);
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
  P20(20, 60);
  P21(21, 63);
  P22(22, 66);
  P23(23, 69);
  P24(24, 72);
  P25(25, 75);
  P26(26, 78);
  P27(27, 81);
  P28(28, 84);
  P29(29, 87);
  P30(30, 90);
  P31(31, 93);
  P32(32, 96);
  P33(33, 99);
  P34(34, 102);
  P35(35, 105);
  P36(36, 108);
  P37(37, 111);
  P38(38, 114);
  P39(39, 117);
  P40(40, 120);
  P41(41, 123);
  P42(42, 126);
  P43(43, 129);
  P44(44, 132);
  P45(45, 135);
  P46(46, 138);
  P47(47, 141);
  P48(48, 144);
  P49(49, 147);
  P50(50, 150);
  P51(51, 153);
  P52(52, 156);
  P53(53, 159);
  P54(54, 162);
  P55(55, 165);
  P56(56, 168);
  P57(57, 171);
  P58(58, 174);
  P59(59, 177);
  P60(60, 180);
  P61(61, 183);
  P62(62, 186);
  P63(63, 189);
  P64(64, 192);
  P65(65, 195);
  P66(66, 198);
  P67(67, 201);
  P68(68, 204);
  P69(69, 207);
  P70(70, 210);
  P71(71, 213);
  P72(72, 216);
  P73(73, 219);
  P74(74, 222);
  P75(75, 225);
  P76(76, 228);
  P77(77, 231);
  P78(78, 234);
  P79(79, 237);
  P80(80, 240);
  P81(81, 243);
  P82(82, 246);
  P83(83, 249);
  P84(84, 252);
  P85(85, 255);
  P86(86, 258);
  P87(87, 261);
  P88(88, 264);
  P89(89, 267);
  P90(90, 270);
  P91(91, 273);
  P92(92, 276);
  P93(93, 279);
  P94(94, 282);
  P95(95, 285);
  P96(96, 288);
  P97(97, 291);
  P98(98, 294);
  P99(99, 297);
END.
