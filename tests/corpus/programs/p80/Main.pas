LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;
VECTOR LONGJMP RESET;
TYPE TR = RECORD FB: BYTE; FW: WORD; FL: LONGINT END; S8 = STRING[8]; TA = ARRAY[1..3] OF WORD;
VAR OL: LONGINT ABSOLUTE $0400; OT: S8 ABSOLUTE $0404; OB: BYTE ABSOLUTE $0410;
  OW: WORD ABSOLUTE $0412; ORL: LONGINT ABSOLUTE $0414; OA: WORD ABSOLUTE $0418;
  OC: WORD ABSOLUTE $041A; OBIG: BYTE ABSOLUTE $041C; OT3: TRIPLET ABSOLUTE $0420;
  ON: S8 ABSOLUTE $0424; G1: WORD ABSOLUTE $0430; G2: S8 ABSOLUTE $0432; G3: TR ABSOLUTE $0440;
{#K-}
PROCEDURE AddTen(VAR W: WORD); BEGIN W := W + 10; END;
{#K+}
PROCEDURE SetW(VAR W: WORD); BEGIN W := W + 5; END;
PROCEDURE Kinds(A: WORD; VAR VP: WORD; S: S8; T3: TRIPLET; VAR VS: S8; VAR VR: TR);
VAR L: LONGINT; T: S8; Rec, Rec2: TR; Arr: TA; I: BYTE; C: WORD; Big: ARRAY[1..70] OF BYTE;
  PROCEDURE Work(K: BYTE);
  VAR Pad: ARRAY[1..70] OF BYTE;
  BEGIN
    Pad[1] := K;
    L := L + A;
    VP := VP + K;
    T := S + 'x';
    Rec.FW := A; Rec.FB := K;
    Arr[I] := A; Arr[I] := Arr[I] + 1;
    SetW(C); SetW(VP); AddTen(C);
    INC(C);
    WITH Rec DO FL := FL + 1;
    Rec2 := Rec; VR := Rec;
    Big[70] := K;
    T3 := T3 + 1;
    VS := T + VS;
  END;
  FUNCTION Name(K: BYTE): S8; BEGIN Name := T + S; END;
BEGIN
  L := 100000; I := 2; C := 10; T := ''; Rec.FL := 5;
  Work(7);
  OL := L; OT := T; OB := Rec2.FB; OW := Rec2.FW; ORL := Rec2.FL; OA := Arr[2]; OC := C;
  OBIG := Big[70]; OT3 := T3; ON := Name(1);
END;
BEGIN
  G1 := 1000; G2 := 'zz';
  Kinds(300, G1, 'hi', 70000, G2, G3);
  {#P  cli}{#P  sleep}
END.
