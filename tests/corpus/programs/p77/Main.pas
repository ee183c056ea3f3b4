PROGRAM Bench;
VAR G1, G2, G3: INTEGER;
    B1: BYTE;
    W1: WORD;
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
END;
BEGIN
  G1 := 0; G2 := 0; G3 := 0; B1 := 0; W1 := 0;
  P0(0, 0);
  P1(1, 3);
  P2(2, 6);
END.
