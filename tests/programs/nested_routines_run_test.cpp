// Nested routines compiled under {#K+} reaching the frames of the routines around them, built
// through the headless driver and run on the simulated ATmega328P: called with operands and
// arguments pending on the run-time stack, from a sibling, recursively, through two levels,
// with the parent's variables declared after them, and on every kind of access (bytes, words,
// longs, strings, records, arrays, VAR parameters, the enclosing function's result). A stack
// pointer back at the top of RAM shows that the frames and their links were removed again.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NestedRoutinesOnTheTarget, ReachTheirParentsFrameFromEveryKindOfCall) {
  const auto avr = BuildAndRunProgram({
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "VAR R1: WORD ABSOLUTE $0300; R2: WORD ABSOLUTE $0302; R3: WORD ABSOLUTE $0304;",
      "  R4: WORD ABSOLUTE $0306; R5: WORD ABSOLUTE $0308; R6: WORD ABSOLUTE $030A;",
      "  R7: LONGINT ABSOLUTE $030C; R8: WORD ABSOLUTE $0310; R9: WORD ABSOLUTE $0312;",
      "  R10: WORD ABSOLUTE $0314; R11: WORD ABSOLUTE $0316; R12: WORD ABSOLUTE $0318;",
      "  R13: WORD ABSOLUTE $031A; R14: WORD ABSOLUTE $031C; R15: WORD ABSOLUTE $031E;",
      "  TK1: BYTE ABSOLUTE $0320; TK2: WORD ABSOLUTE $0322;",
      "{#K+}",
      "PROCEDURE Take(B: BYTE; W: WORD); BEGIN TK1 := B; TK2 := W; END;",
      // Operands and arguments pending on the run-time stack when the nested function runs.
      "PROCEDURE Pending(A: WORD; B: BYTE);",
      "VAR V: WORD; X: WORD;",
      "  FUNCTION Inner(K: BYTE): WORD;",
      "  BEGIN",
      "    V := V + K;",
      "    Inner := A + V;",
      "  END;",
      "BEGIN",
      "  V := 10;",
      "  X := A * B + Inner(1);",
      "  R1 := X; R2 := V;",
      "  Take(B, Inner(2));",
      "END;",
      // A nested routine called from its sibling, which has a frame of its own.
      "PROCEDURE Siblings(A: WORD);",
      "VAR V: WORD;",
      "  PROCEDURE Add(K: WORD); BEGIN V := V + K + A; END;",
      "  PROCEDURE Twice(K: WORD); VAR T: BYTE; BEGIN T := 1; Add(K); Add(K + T); END;",
      "BEGIN",
      "  V := 0; Twice(5); R3 := V;",
      "END;",
      // A nested routine that calls itself.
      "PROCEDURE Recur(A: BYTE);",
      "VAR Total: WORD;",
      "  PROCEDURE Down(N: BYTE);",
      "  BEGIN",
      "    Total := Total + N * A;",
      "    IF N > 0 THEN Down(N - 1);",
      "  END;",
      "BEGIN",
      "  Total := 0; Down(4); R4 := Total;",
      "END;",
      // The parent declares further variables after the nested routine.
      "PROCEDURE After(A: WORD);",
      "VAR V: WORD;",
      "  PROCEDURE Bump; BEGIN V := V + A; END;",
      "VAR W: WORD; L: LONGINT;",
      "BEGIN",
      "  V := 1; W := 7; L := 9; Bump; R5 := V; R6 := W; R7 := L;",
      "END;",
      // Two levels: the innermost function reaches both enclosing frames; their results stay intact.
      "FUNCTION Deep(A: WORD): WORD;",
      "VAR V: WORD;",
      "  FUNCTION Mid(M: BYTE): WORD;",
      "  VAR MV: BYTE;",
      "    FUNCTION Leaf(K: BYTE): WORD;",
      "    BEGIN",
      "      MV := MV + K; V := V + M;",
      "      Leaf := A + V + MV;",
      "    END;",
      "    PROCEDURE Again; BEGIN R10 := Leaf(1); END;",
      "  BEGIN",
      "    RESULT := 500; MV := 1;",
      "    R8 := M * 2 + Leaf(2);",
      "    Again;",
      "    R11 := RESULT;",
      "    RESULT := RESULT + 1;",
      "  END;",
      "BEGIN",
      "  Deep := 600; V := 100;",
      "  R9 := Mid(3);",
      "  R12 := V; R13 := RESULT;",
      "  RESULT := RESULT + 1;",
      "END;",
      "BEGIN",
      "  Pending(100, 3);",
      "  Siblings(1000);",
      "  Recur(3);",
      "  After(20);",
      "  R14 := Deep(7);",
      "  {#P  cli}{#P  sleep}",
      "END.",
  });
  ASSERT_NE(avr, nullptr);
  ExpectCells(*avr, {
                        {0x300, {0x9B, 0x01}, "A * B + Inner(1) with the product pending: 300 + 111"},
                        {0x302, {11, 0}, "the parent's variable changed by the nested function"},
                        {0x320, {3}, "the argument pushed before a nested call"},
                        {0x322, {113, 0}, "a nested call as the second argument of a frame routine"},
                        {0x304, {0xDB, 0x07}, "a nested routine called from its sibling: 1005 + 1006"},
                        {0x306, {30, 0}, "a recursive nested routine: 3 * (4 + 3 + 2 + 1)"},
                        {0x308, {21, 0, 7, 0, 9, 0, 0, 0}, "the parent's variables declared after it"},
                        {0x310, {119, 0}, "two levels: M * 2 + Leaf(2) with the product pending"},
                        {0x314, {117, 0}, "two levels: Leaf called from Mid's other child"},
                        {0x316, {0xF4, 0x01}, "the middle function's result kept over its children's calls"},
                        {0x312, {0xF5, 0x01}, "the middle function's result after its own change"},
                        {0x318, {106, 0}, "the outer function's variable changed two levels down"},
                        {0x31A, {0x58, 0x02, 0x59, 0x02}, "the outer function's result kept over the nested calls"},
                    });
  EXPECT_EQ(avr->StackPointer(), 0x8FF) << "frames, links, arguments or results left on the stack";
}

// Every kind of access to the enclosing frame from a nested routine: long, triplet and string
// values, record fields, array elements, the parent's VAR parameters, the parent's variable as
// a VAR argument and under WITH and INC, frames too large for a displacement from Y, and a
// nested function with a string result.
TEST(NestedRoutinesOnTheTarget, ReachEveryKindOfVariableInTheirParentsFrame) {
  const auto avr = BuildAndRunProgram({
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD FB: BYTE; FW: WORD; FL: LONGINT END; S8 = STRING[8]; TA = ARRAY[1..3] OF WORD;",
      "VAR OL: LONGINT ABSOLUTE $0400; OT: S8 ABSOLUTE $0404; OB: BYTE ABSOLUTE $0410;",
      "  OW: WORD ABSOLUTE $0412; ORL: LONGINT ABSOLUTE $0414; OA: WORD ABSOLUTE $0418;",
      "  OC: WORD ABSOLUTE $041A; OBIG: BYTE ABSOLUTE $041C; OT3: TRIPLET ABSOLUTE $0420;",
      "  ON: S8 ABSOLUTE $0424; G1: WORD ABSOLUTE $0430; G2: S8 ABSOLUTE $0432; G3: TR ABSOLUTE $0440;",
      "{#K-}",
      "PROCEDURE AddTen(VAR W: WORD); BEGIN W := W + 10; END;",
      "{#K+}",
      "PROCEDURE SetW(VAR W: WORD); BEGIN W := W + 5; END;",
      "PROCEDURE Kinds(A: WORD; VAR VP: WORD; S: S8; T3: TRIPLET; VAR VS: S8; VAR VR: TR);",
      "VAR L: LONGINT; T: S8; Rec, Rec2: TR; Arr: TA; I: BYTE; C: WORD; Big: ARRAY[1..70] OF BYTE;",
      "  PROCEDURE Work(K: BYTE);",
      "  VAR Pad: ARRAY[1..70] OF BYTE;",
      "  BEGIN",
      "    Pad[1] := K;",
      "    L := L + A;",
      "    VP := VP + K;",
      "    T := S + 'x';",
      "    Rec.FW := A; Rec.FB := K;",
      "    Arr[I] := A; Arr[I] := Arr[I] + 1;",
      "    SetW(C); SetW(VP); AddTen(C);",
      "    INC(C);",
      "    WITH Rec DO FL := FL + 1;",
      "    Rec2 := Rec; VR := Rec;",
      "    Big[70] := K;",
      "    T3 := T3 + 1;",
      "    VS := T + VS;",
      "  END;",
      "  FUNCTION Name(K: BYTE): S8; BEGIN Name := T + S; END;",
      "BEGIN",
      "  L := 100000; I := 2; C := 10; T := ''; Rec.FL := 5;",
      "  Work(7);",
      "  OL := L; OT := T; OB := Rec2.FB; OW := Rec2.FW; ORL := Rec2.FL; OA := Arr[2]; OC := C;",
      "  OBIG := Big[70]; OT3 := T3; ON := Name(1);",
      "END;",
      "BEGIN",
      "  G1 := 1000; G2 := 'zz';",
      "  Kinds(300, G1, 'hi', 70000, G2, G3);",
      "  {#P  cli}{#P  sleep}",
      "END.",
  });
  ASSERT_NE(avr, nullptr);
  ExpectCells(*avr, {
                        {0x400, {0xCC, 0x87, 0x01, 0x00}, "LONGINT variable: 100000 + 300"},
                        {0x404, Text("hix"), "string parameter read, string variable stored"},
                        {0x410, {7}, "record field set from the nested routine's own parameter"},
                        {0x412, {0x2C, 0x01, 6, 0, 0, 0}, "record fields, one under WITH, the record copied"},
                        {0x440, {7, 0x2C, 0x01, 6, 0, 0, 0}, "a record copied into the parent's VAR parameter"},
                        {0x418, {0x2D, 0x01}, "array element indexed by the parent's variable"},
                        {0x41A, {26, 0}, "the parent's variable as a VAR argument in a frame and in a cell, under INC"},
                        {0x41C, {7}, "an element beyond the reach of a displacement from Y"},
                        {0x420, {0x71, 0x11, 0x01}, "TRIPLET parameter"},
                        {0x424, Text("hixhi"), "a nested function's string result"},
                        {0x430, {0xF4, 0x03}, "the parent's VAR parameter changed and passed on"},
                        {0x432, Text("hixzz"), "the parent's string VAR parameter read and stored"},
                    });
  EXPECT_EQ(avr->StackPointer(), 0x8FF) << "frames, links, arguments or results left on the stack";
}

} // namespace
