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
END.
