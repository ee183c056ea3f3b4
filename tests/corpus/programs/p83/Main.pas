LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
VAR RB: ARRAY[0..9] OF BYTE ABSOLUTE $0300; RC: ARRAY[0..9] OF BYTE ABSOLUTE $0310;
  RW: ARRAY[0..9] OF BYTE ABSOLUTE $0320; RI: ARRAY[0..9] OF BYTE ABSOLUTE $0330;
  RD: ARRAY[0..9] OF BYTE ABSOLUTE $0340;
  K: BYTE; C: CHAR; W: WORD; I: INTEGER;
BEGIN
  FOR K := 0 TO 9 DO BEGIN
    CASE K OF
      1: RB[K] := 1;
      3, 5: RB[K] := 2;
      6..8: CASE K OF 7: RB[K] := 4 ELSE RB[K] := 3 END
    END;
    C := K + 63;
    CASE C OF 'A'..'C': RC[K] := 1; 'E', 'G': RC[K] := 2; ELSE RC[K] := 3 END;
    W := K; W := W + 250;
    CASE W OF 250: RW[K] := 1; 252..255: RW[K] := 2; 0, 1, 2: RW[K] := 3; ELSE RW[K] := 4 END;
    I := K; I := I - 3;
    CASE I OF 0..1: RI[K] := 1; 253: RI[K] := 2; ELSE RI[K] := 3 END;
    CASE K OF 2: RD[K] := 1; 3: RD[K] := 2; 4: RD[K] := 3; 5: RD[K] := 4; ELSE RD[K] := 5 END
  END;
  {#P  cli}{#P  sleep}
END.
