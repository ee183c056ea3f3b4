LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
VAR R1: WORD ABSOLUTE $0300; R2: WORD ABSOLUTE $0302; R3: WORD ABSOLUTE $0304;
  R4: WORD ABSOLUTE $0306; R5: WORD ABSOLUTE $0308; R6: WORD ABSOLUTE $030A;
  R7: LONGINT ABSOLUTE $030C; R8: WORD ABSOLUTE $0310; R9: WORD ABSOLUTE $0312;
  R10: WORD ABSOLUTE $0314; R11: WORD ABSOLUTE $0316; R12: WORD ABSOLUTE $0318;
  R13: WORD ABSOLUTE $031A; R14: WORD ABSOLUTE $031C; R15: WORD ABSOLUTE $031E;
  TK1: BYTE ABSOLUTE $0320; TK2: WORD ABSOLUTE $0322;
{#K+}
PROCEDURE Take(B: BYTE; W: WORD); BEGIN TK1 := B; TK2 := W; END;
PROCEDURE Pending(A: WORD; B: BYTE);
VAR V: WORD; X: WORD;
  FUNCTION Inner(K: BYTE): WORD;
  BEGIN
    V := V + K;
    Inner := A + V;
  END;
BEGIN
  V := 10;
  X := A * B + Inner(1);
  R1 := X; R2 := V;
  Take(B, Inner(2));
END;
PROCEDURE Siblings(A: WORD);
VAR V: WORD;
  PROCEDURE Add(K: WORD); BEGIN V := V + K + A; END;
  PROCEDURE Twice(K: WORD); VAR T: BYTE; BEGIN T := 1; Add(K); Add(K + T); END;
BEGIN
  V := 0; Twice(5); R3 := V;
END;
PROCEDURE Recur(A: BYTE);
VAR Total: WORD;
  PROCEDURE Down(N: BYTE);
  BEGIN
    Total := Total + N * A;
    IF N > 0 THEN Down(N - 1);
  END;
BEGIN
  Total := 0; Down(4); R4 := Total;
END;
PROCEDURE After(A: WORD);
VAR V: WORD;
  PROCEDURE Bump; BEGIN V := V + A; END;
VAR W: WORD; L: LONGINT;
BEGIN
  V := 1; W := 7; L := 9; Bump; R5 := V; R6 := W; R7 := L;
END;
FUNCTION Deep(A: WORD): WORD;
VAR V: WORD;
  FUNCTION Mid(M: BYTE): WORD;
  VAR MV: BYTE;
    FUNCTION Leaf(K: BYTE): WORD;
    BEGIN
      MV := MV + K; V := V + M;
      Leaf := A + V + MV;
    END;
    PROCEDURE Again; BEGIN R10 := Leaf(1); END;
  BEGIN
    RESULT := 500; MV := 1;
    R8 := M * 2 + Leaf(2);
    Again;
    R11 := RESULT;
    RESULT := RESULT + 1;
  END;
BEGIN
  Deep := 600; V := 100;
  R9 := Mid(3);
  R12 := V; R13 := RESULT;
  RESULT := RESULT + 1;
END;
BEGIN
  Pending(100, 3);
  Siblings(1000);
  Recur(3);
  After(20);
  R14 := Deep(7);
  {#P  cli}{#P  sleep}
END.
