// The predeclared procedures in whole programs, built through the headless driver and run on the
// simulated ATmega328P: each program calls many of them and leaves what they did in RAM cells,
// I/O registers and the EEPROM, where the test reads it back.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each variable sits at a fixed ABSOLUTE address so the expected cells below can be read by
// address, and each starts at the edge of its type so that INC or DEC must wrap, carry or borrow:
// B := 255 then INC gives 0, SI := -128 then DEC gives $7F.
TEST(StandardProceduresOnTheTarget, StepsCopiesPortsBitsAndEeprom) {
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD B: BYTE; W: WORD END;",
      "CONST TC: ARRAY[1..4] OF BYTE = (11, 22, 33, 44);",
      "VAR B: BYTE ABSOLUTE $0300; SI: SHORTINT ABSOLUTE $0301; W: WORD ABSOLUTE $0302;",
      "  I: INTEGER ABSOLUTE $0304; T: TRIPLET ABSOLUTE $0306; L: LONGINT ABSOLUTE $0309;",
      "  C: CHAR ABSOLUTE $030D; R: TR ABSOLUTE $030E; A: ARRAY[1..4] OF BYTE ABSOLUTE $0311;",
      "  M: ARRAY[1..4] OF BYTE ABSOLUTE $0315; G: ARRAY[1..2] OF BYTE ABSOLUTE $0319;",
      "  H: ARRAY[1..4] OF BYTE ABSOLUTE $031B; K: BYTE ABSOLUTE $031F; D: WORD ABSOLUTE $0320;",
      "  N: BYTE;",
      "E2VAR EB: BYTE; EW: WORD; EA: ARRAY[1..4] OF BYTE;",
      "BEGIN",
      "  B := 255; INC(B); SI := -128; DEC(SI); W := 255; INC(W); I := 0; DEC(I);",
      "  T := 65535; INC(T); L := 0; DEC(L); C := 'A'; INC(C); R.W := 511; INC(R.W);",
      "  MOVE(TC, A, 4); K := 2; INC(A[K]); DEC(A[4]); MOVE(A, M, 3);",
      "  G[1] := $F0; G[2] := $F0; TOGGLEBIT(G, 3); TOGGLEBIT(G, K + 7);",
      "  D := 0; FOR N := 1 TO 5 DO INC(D); FOR N := 3 DOWNTO 1 DO DEC(D);",
      "  OUT(_GPIOR1, 165); SETIOBIT(_GPIOR0, 0); SETIOBIT(_GPIOR0, _PB3); CLRIOBIT(_GPIOR1, 5);",
      "  SETIOBIT(_GPIOR2, 6); WDR;",
      "  E2WRITE(EW, W); E2BLOCKWRITE(EA, A, 4); E2WRITE(EB, K); E2WRITE(EA[2], K);",
      "  E2BLOCKREAD(EA, H, 4);",
      "  DI; SLEEP;",
      "END.",
  };
  // The program writes the EEPROM itself before it reads it back, so no EEPROM image is asked for.
  const auto built = BuildAndRunProgram(source, {.Cycles = 2000000});
  ASSERT_TRUE(built);
  const TSimulatedAvr& avr = *built;
  // Worked values: TOGGLEBIT(G, 3) turns $F0 into $F8, and K + 7 = 9 is bit 1 of the next byte,
  // $F0 to $F2. D ends at 5 - 3 = 2. _GPIOR1 at data $4A holds 165 = $A5, and clearing bit 5
  // leaves $85. A is TC with A[2] + 1 = 23 and A[4] - 1 = 43, and M gets only the first three
  // bytes of A.
  const std::vector<TCell> cells = {
      {0x300, {0}, "INC of a BYTE wraps"},
      {0x301, {0x7F}, "DEC of a SHORTINT wraps"},
      {0x302, {0x00, 0x01}, "INC of a WORD carries"},
      {0x304, {0xFF, 0xFF}, "DEC of an INTEGER borrows"},
      {0x306, {0x00, 0x00, 0x01}, "INC of a TRIPLET carries"},
      {0x309, {0xFF, 0xFF, 0xFF, 0xFF}, "DEC of a LONGINT borrows"},
      {0x30D, {'B'}, "INC of a CHAR"},
      {0x30F, {0x00, 0x02}, "INC of a field"},
      {0x311, {11, 23, 33, 43}, "MOVE from program memory, INC and DEC of elements"},
      {0x315, {11, 23, 33, 0}, "MOVE in RAM copies the count only"},
      {0x319, {0xF8, 0xF2}, "TOGGLEBIT in the first and a following byte"},
      {0x320, {2, 0}, "FOR steps through IncDecVariable"},
      {0x4A, {0x85}, "OUT, then CLRIOBIT above I/O 31"},
      {0x3E, {0x09}, "SETIOBIT by number and by bit name"},
      {0x4B, {0x40}, "SETIOBIT above I/O 31"},
      {0x31B, {11, 2, 33, 43}, "E2BLOCKREAD reads back what E2BLOCKWRITE and E2WRITE of an element wrote"},
  };
  ExpectCells(avr, cells);
  // EB is at EEPROM address 0, EW at 1 and 2, EA at 3 to 6. EB is K = 2, EW is 256 low byte first,
  // and EA is A with EA[2] overwritten by K, which is also what H read back.
  const std::vector<uint8_t> eeprom = avr.Eeprom();
  ASSERT_GE(eeprom.size(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 7), (std::vector<uint8_t>{2, 0x00, 0x01, 11, 2, 33, 43}));
}

// Each string starts empty by zeroing its length byte with FILLCHAR before STRADD appends to it.
TEST(StandardProceduresOnTheTarget, EditStringsFillMemoryAndManageTheHeap) {
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD B: BYTE; W: WORD END; PR = ^TR; PB = ^BYTE;",
      "CONST SC = 'n=';",
      "VAR S: STRING[10] ABSOLUTE $0300; T: STRING[5] ABSOLUTE $0310; U: STRING[20] ABSOLUTE $0320;",
      "  F: ARRAY[1..6] OF BYTE ABSOLUTE $0340; C: CHAR ABSOLUTE $0346; K: BYTE ABSOLUTE $0347;",
      "  HM: WORD ABSOLUTE $0350; HP: WORD ABSOLUTE $0352; HQ: WORD ABSOLUTE $0354;",
      "  HG: WORD ABSOLUTE $0356; HR: WORD ABSOLUTE $0358;",
      "  SA: ARRAY[1..2] OF STRING[3] ABSOLUTE $0360; BIG: ARRAY[0..299] OF CHAR ABSOLUTE $0500;",
      "  P, Q, M: PR; G: PB; J: BYTE;",
      "BEGIN",
      "  FILLCHAR(F, 6, 'z'); K := 2; FILLCHAR(F, K, 0);",
      "  FILLCHAR(S, 1, 0); FILLCHAR(T, 1, 0); FILLCHAR(U, 1, 0);",
      "  STRADD(S, 'abc'); INSERT('XY', S, 2); C := '!'; INSERT(C, S, 1); DELETE(S, 2, 3);",
      "  STRADD(T, 'he'); STRADD(T, 'llo world');",
      "  STRADD(U, SC); STRADD(U, C); STRADD(U, S);",
      "  FILLCHAR(SA, 8, 0); STRADD(SA[K], 'vwxyz'); DELETE(SA[K], K - 1, 1); STRADD(SA[K - 1], C);",
      "  FILLCHAR(BIG, 1, 0); FOR J := 1 TO 130 DO STRADD(BIG, 'ab'); INSERT('XY', BIG, 1);",
      "  HEAPPTR := $0400; MARK(M); NEW(P); NEW(Q); GETMEM(G, 10); P^.W := 4660;",
      "  HM := M; HP := P; HQ := Q; HG := G;",
      "  RELEASE(M); NEW(P); HR := P;",
      "  DI; SLEEP;",
      "END.",
  };
  const auto built = BuildAndRunProgram(source, {.Cycles = 2000000});
  ASSERT_TRUE(built);
  const TSimulatedAvr& avr = *built;
  // Traced: 'abc' with 'XY' inserted at 2 is 'aXYbc', '!' at 1 gives '!aXYbc', and DELETE(S, 2, 3)
  // leaves '!bc'. Each STRING[3] of SA takes 4 bytes, so SA[2] is at $0364: 'vwxyz' is cut to
  // 'vwx', and DELETE at 1 leaves 'wx'. BIG gets 130 'ab' pairs, cut at 255 characters ending in
  // 'a'. Inserting 'XY' at 1 then drops the last two, so positions 254 and 255 hold 'b' and 'a',
  // and the byte after them stays 0.
  const std::vector<TCell> cells = {
      {0x340, {0, 0, 'z', 'z', 'z', 'z'}, "FILLCHAR with a constant and a variable count"},
      {0x300, {3, '!', 'b', 'c'}, "INSERT of a string and a character, then DELETE"},
      {0x310, {5, 'h', 'e', 'l', 'l', 'o'}, "STRADD stops at the declared size"},
      {0x320, {6, 'n', '=', '!', '!', 'b', 'c'}, "STRADD of a string constant, a character and a string"},
      {0x360, {1, '!'}, "STRADD on a computed element"},
      {0x364, {2, 'w', 'x'}, "STRADD and DELETE on a computed element"},
      // A string in an array of 300 CHARs still has its one length byte: it takes 255 characters.
      {0x500, {255, 'X', 'Y', 'a', 'b'}, "STRADD and INSERT into a long array of CHAR"},
      {0x500 + 254, {'b', 'a', 0}, "the last character INSERT kept"},
  };
  ExpectCells(avr, cells);
  // HEAPPTR is set to $0400, so MARK records $0400. A TR record takes 3 bytes (BYTE and WORD), so
  // Q follows P at $0403 and G at $0406. P^.W is at mark + 1. After RELEASE(M), the next NEW
  // starts at the mark again.
  const uint16_t mark = avr.DataWord(0x350);
  EXPECT_EQ(mark, 0x400);
  EXPECT_EQ(avr.DataWord(0x352), mark) << "NEW after MARK starts at the mark";
  EXPECT_EQ(avr.DataWord(0x354), mark + 3) << "NEW reserves the size of the record";
  EXPECT_EQ(avr.DataWord(0x356), mark + 6);
  EXPECT_EQ(avr.DataWord(mark + 1), 4660) << "the record P points to";
  EXPECT_EQ(avr.DataWord(0x358), mark) << "RELEASE gives the heap back from the mark on";
}

// Inside a routine with its data in a frame: the arguments are VAR parameters, whose cells hold
// the caller's addresses, and the routine's own frame variables.
TEST(StandardProceduresOnTheTarget, WorkOnVarParametersAndFrameVariables) {
  // {#K+} puts Step's parameters and its variables K, X and T in a frame rather than in static
  // cells.
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE S8 = STRING[8]; PB = ^BYTE; TA = ARRAY[1..4] OF BYTE;",
      "VAR B: BYTE ABSOLUTE $0300; W: WORD ABSOLUTE $0302; L: LONGINT ABSOLUTE $0304;",
      "  S: S8 ABSOLUTE $0310; A: TA ABSOLUTE $0320; LB: BYTE ABSOLUTE $0330; LW: WORD ABSOLUTE $0332;",
      "  HP: WORD ABSOLUTE $0334; P: PB;",
      "E2VAR EW: WORD;",
      "{#K+}",
      "PROCEDURE Step(VAR VB: BYTE; VAR VW: WORD; VAR VL: LONGINT; VAR VS: S8; VAR VA: TA; VAR VP: PB);",
      "VAR K: BYTE; X: WORD; T: TA;",
      "BEGIN",
      "  INC(VB); DEC(VW); INC(VL); STRADD(VS, 'ok'); INSERT('<', VS, 1); DELETE(VS, 2, 1);",
      "  K := 3; INC(K); LB := K; X := 65535; INC(X); LW := X;",
      "  FILLCHAR(T, 4, 7); INC(T[K - 2]); MOVE(T, VA, 4);",
      "  NEW(VP); E2WRITE(EW, VW);",
      "END;",
      "BEGIN",
      "  HEAPPTR := $0500; B := 9; W := 5; L := 65535; FILLCHAR(S, 1, 0); STRADD(S, 'go');",
      "  Step(B, W, L, S, A, P); HP := P;",
      "  DI; SLEEP;",
      "END.",
  };
  const auto built = BuildAndRunProgram(source, {.Cycles = 2000000});
  ASSERT_TRUE(built);
  const TSimulatedAvr& avr = *built;
  // Traced: VB 9 becomes 10 and VW 5 becomes 4. VL 65535 becomes 65536, which is the bytes 0, 0,
  // 1, 0. 'go' with 'ok' appended is 'gook', '<' inserted at 1 gives '<gook', and DELETE(VS, 2, 1)
  // leaves '<ook'. K 3 becomes 4 and X 65535 wraps to 0. T is filled with 7 and T[K - 2] = T[2]
  // becomes 8. NEW through VP returns the heap start $0500, stored low byte first.
  const std::vector<TCell> cells = {
      {0x300, {10}, "INC of a VAR BYTE"},
      {0x302, {4, 0}, "DEC of a VAR WORD"},
      {0x304, {0, 0, 1, 0}, "INC of a VAR LONGINT"},
      {0x310, {4, '<', 'o', 'o', 'k'}, "STRADD, INSERT and DELETE on a VAR string"},
      {0x330, {4}, "INC of a frame BYTE"},
      {0x332, {0, 0}, "INC of a frame WORD"},
      {0x320, {7, 8, 7, 7}, "FILLCHAR and INC in a frame array, MOVE to a VAR array"},
      {0x334, {0x00, 0x05}, "NEW through a VAR pointer"},
  };
  ExpectCells(avr, cells);
  // EW is the first EEPROM variable, so bytes 0 and 1 hold VW = 4, low byte first.
  const std::vector<uint8_t> eeprom = avr.Eeprom();
  ASSERT_GE(eeprom.size(), 2u);
  EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 2), (std::vector<uint8_t>{4, 0}))
      << "E2WRITE from a VAR parameter";
}

} // namespace
