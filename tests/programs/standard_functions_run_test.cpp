// Predeclared functions on the target: one program built through the headless driver computes
// many of them on variables, EEPROM data and I/O registers of the simulated ATmega328P and
// stores the results in RAM tables for the test to read.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the program (declarations and statements between the heading and "END.") and runs it
// until it sleeps, with the EEPROM image loaded; null with a test failure when anything fails.
std::unique_ptr<TSimulatedAvr> BuildAndRun(const std::vector<std::string>& lines) {
  std::vector<std::string> source = {"LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;", "VECTOR LONGJMP RESET;"};
  source.insert(source.end(), lines.begin(), lines.end());
  source.push_back("{#P  cli}{#P  sleep}");
  source.push_back("END.");
  return BuildAndRunProgram(source, {.Cycles = 5000000, .LoadEeprom = true});
}

// The result tables: bytes, booleans, integers, words and longs.
const std::vector<std::string> ResultTables = {
    "VAR TB: ARRAY[0..15] OF BYTE ABSOLUTE $0300;",
    "  TF: ARRAY[0..15] OF BOOLEAN ABSOLUTE $0320;",
    "  TI: ARRAY[0..7] OF INTEGER ABSOLUTE $0340;",
    "  TW: ARRAY[0..7] OF WORD ABSOLUTE $0360;",
    "  TL: ARRAY[0..7] OF LONGINT ABSOLUTE $0380;",
    "  AB: BYTE ABSOLUTE $03F0;",
};

uint32_t Long(const TSimulatedAvr& avr, uint32_t address) {
  return avr.DataWord(address) | static_cast<uint32_t>(avr.DataWord(address + 2)) << 16;
}

TEST(StandardFunctionsOnTheTarget, OrdinalDeviceAndCastFunctionsComputeTheirResults) {
  std::vector<std::string> lines = ResultTables;
  const std::vector<std::string> program = {
      "  B, Z8: BYTE; S: SHORTINT; W, Z16: WORD; I: INTEGER; L, LX: LONGINT; C: CHAR; R, R1, R3: REAL;",
      "  BA: ARRAY[1..3] OF BYTE;",
      "E2CONST EB: BYTE = 201; EW: INTEGER = -1234; EL: LONGINT = 123456; ES: STRING[5] = 'hey';",
      "BEGIN",
      "  B := 3; Z8 := 0; S := -7; W := $1234; Z16 := 0; I := -5; L := -100000; LX := $11223344;",
      "  C := 'A'; R := -2.5; BA[2] := 8; _GPIOR0 := $A5;",
      // Bytes.
      "  TB[0] := ORD(C); TB[1] := CHR(W - $11F2); TB[2] := SUCC(C); TB[3] := PRED(Z8);",
      "  TB[4] := INP(_GPIOR0); TB[5] := SWAP(INP($3E)); TB[6] := ASBYTE(W); TB[7] := ASBYTE(C);",
      "  TB[8] := E2READ(EB); TB[9] := E2READ(ES[1]); TB[10] := SUCC(S);",
      "  IF IOBITLOW(_GPIOR0, 0) THEN TB[11] := 1 ELSE TB[11] := 2;",
      "  IF BITHI(W, 4) THEN TB[12] := 1 ELSE TB[12] := 2;",
      "  IF ODD(W) THEN TB[13] := 1 ELSE TB[13] := 2;",
      // Booleans.
      "  TF[0] := ODD(B); TF[1] := ODD(W); TF[2] := ODD(L); TF[3] := ODD(I);",
      "  TF[4] := IOBITHIGH(_GPIOR0, 0); TF[5] := IOBITHIGH(_GPIOR0, 1); TF[6] := IOBITLOW(_GPIOR0, _GPIOR01);",
      "  TF[7] := BITHI(W, 4); TF[8] := BITLOW(W, 4); TF[9] := BITHI(W, 9); TF[10] := BITHI(BA[2], B);",
      "  TF[11] := ABS(R) = 2.5; TF[12] := IOBITHIGH($3E, 7); TF[13] := E2READ(ES) = 'hey';",
      // A product at run time has the bits of the folded one: both round to nearest.
      "  R1 := 1.1; R3 := 3.3; TF[14] := R1 * R3 = 1.1 * 3.3; TF[15] := TRUE;",
      // Integers and words.
      "  TI[0] := ABS(I); TI[1] := ABS(S); TI[2] := SUCC(I); TI[3] := PRED(I);",
      "  TI[4] := ASINT(W); TI[5] := EXTENDTOINTEGER(S); TI[6] := E2READ(EW);",
      "  TW[0] := ADDR(AB); TW[1] := @TB[5]; TW[2] := SWAP_WORD(W); TW[3] := SUCC(W);",
      "  TW[4] := PRED(Z16); TW[5] := ASWORD(C); TW[6] := ASWORD(I);",
      // Longs.
      "  TL[0] := ABS(L); TL[1] := SUCC(L); TL[2] := PRED(L); TL[3] := SWAP_LONGINT(LX);",
      "  TL[4] := EXTENDTOLONGINT(S); TL[5] := EXTENDTOLONGINT(I); TL[6] := E2READ(EL); TL[7] := ASLONGINT(W);",
  };
  lines.insert(lines.end(), program.begin(), program.end());
  const auto avr = BuildAndRun(lines);
  ASSERT_NE(avr, nullptr);

  const int bytes[] = {65, 66, 66, 255, 0xA5, 0x5A, 0x34, 65, 201, 'h', 0xFA, 2, 1, 2};
  for (unsigned i = 0; i < std::size(bytes); ++i)
    EXPECT_EQ(avr->Data(0x300 + i), bytes[i]) << "TB[" << i << "]";

  const uint8_t yes = avr->Data(0x320 + 15);
  EXPECT_NE(yes, 0);
  const bool flags[] = {true, false, false, true, true, false, true, true, false, true, true, true, true, true, true};
  for (unsigned i = 0; i < std::size(flags); ++i)
    EXPECT_EQ(avr->Data(0x320 + i), flags[i] ? yes : 0) << "TF[" << i << "]";

  const int16_t integers[] = {5, 7, -4, -6, 0x1234, -7, -1234};
  for (unsigned i = 0; i < std::size(integers); ++i)
    EXPECT_EQ(static_cast<int16_t>(avr->DataWord(0x340 + 2 * i)), integers[i]) << "TI[" << i << "]";

  const uint16_t words[] = {0x03F0, 0x0305, 0x3412, 0x1235, 0xFFFF, 65, 0xFFFB};
  for (unsigned i = 0; i < std::size(words); ++i)
    EXPECT_EQ(avr->DataWord(0x360 + 2 * i), words[i]) << "TW[" << i << "]";

  const int32_t longs[] = {100000, -99999, -100001, 0x44332211, -7, -5, 123456, 0x1234};
  for (unsigned i = 0; i < std::size(longs); ++i)
    EXPECT_EQ(static_cast<int32_t>(Long(*avr, 0x380 + 4 * i)), longs[i]) << "TL[" << i << "]";
}

// The statements that put text into a string through the byte array laid over it.
std::string FillString(const std::string& bytes, const std::string& text) {
  std::string statements = bytes + "[0] := " + std::to_string(text.size()) + ";";
  for (size_t i = 0; i < text.size(); ++i)
    statements += " " + bytes + "[" + std::to_string(i + 1) + "] := " + std::to_string(text[i]) + ";";
  return statements;
}

// Lines passed through to the assembly text that keep the stack pointer in cell $03F8, so that
// the test can see that the functions left the run-time stack as they found it.
const char* const KeepStackPointer = "{#P  in r24,$3D}{#P  sts $03F8,r24}{#P  in r24,$3E}{#P  sts $03F9,r24}";

TEST(StandardFunctionsOnTheTarget, StringAndConversionFunctionsComputeTheirResults) {
  std::vector<std::string> lines = ResultTables;
  const std::vector<std::string> program = {
      "  SR: STRING[10] ABSOLUTE $0200; SB: ARRAY[0..10] OF BYTE ABSOLUTE $0200;",
      "  B, B1: BYTE; S: SHORTINT; W: WORD; I: INTEGER; L, L2: LONGINT; C, C2: CHAR;",
      "CONST CS: STRING[12] = 'hello world';",
      "BEGIN",
      KeepStackPointer,
      "  " + FillString("SB", "hello"),
      "  B := 3; B1 := 123; S := -7; W := $1234; I := -5; L := $12345678; L2 := -100000; C := 'q'; C2 := 'o';",
      // Bytes.
      "  TB[0] := LENGTH(SR); TB[1] := LENGTH(CS); TB[2] := LO(W); TB[3] := HI(W); TB[4] := LO(I);",
      "  TB[5] := UPCASE(C); TB[6] := UPCASE('z'); TB[7] := UPCASE('1'); TB[8] := HI(C);",
      // Positions.
      "  TI[0] := LOWORD(L); TI[1] := HIWORD(L); TI[2] := POS('ll', SR); TI[3] := POS('x', SR);",
      "  TI[4] := POS(C2, SR); TI[5] := POSN('l', SR, B + 1); TI[6] := POS('wor', CS); TI[7] := POSN('o', CS, 6);",
      // Conversions from text.
      "  TL[0] := STRTOINT('12345'); TL[1] := STRTOINT('-77'); TL[2] := STRTOINT('x1');",
      "  TL[3] := STRTOINTDEF('99', 5); TL[4] := STRTOINTDEF('abc', 5); TL[5] := STRTOINTDEF('qq', B + 1);",
      "  TL[6] := STRTOINT(INTTOSTR(L2)); TL[7] := STRTOINT(INTTOSTR(S));",
      // Text.
      "  TF[0] := INTTOSTR(B1) = '123'; TF[1] := INTTOSTR(I) = '-5'; TF[2] := INTTOSTR(W) = '4660';",
      "  TF[3] := INTTOHEX(W) = '1234'; TF[4] := INTTOHEX(B1) = '7B'; TF[5] := INTTOHEX(L, B1 + 1) = '12345678';",
      "  TF[6] := COPY(SR, 2, 3) = 'ell'; TF[7] := COPY(CS, 7, 5) = 'world'; TF[8] := INTTOHEX(I) = 'FFFB';",
      "  TF[9] := COPY(SR, 4, 10) = 'lo'; TF[10] := INTTOSTR(B1) = '124';",
      "  TF[15] := TRUE;",
  };
  lines.insert(lines.end(), program.begin(), program.end());
  const auto avr = BuildAndRun(lines);
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(avr->StackPointer(), avr->DataWord(0x3F8)) << "the run-time stack is balanced";

  const int bytes[] = {5, 11, 0x34, 0x12, 0xFB, 'Q', 'Z', '1', 0};
  for (unsigned i = 0; i < std::size(bytes); ++i)
    EXPECT_EQ(avr->Data(0x300 + i), bytes[i]) << "TB[" << i << "]";

  const int16_t integers[] = {0x5678, 0x1234, 3, 0, 5, 4, 7, 8};
  for (unsigned i = 0; i < std::size(integers); ++i)
    EXPECT_EQ(static_cast<int16_t>(avr->DataWord(0x340 + 2 * i)), integers[i]) << "TI[" << i << "]";

  const int32_t longs[] = {12345, -77, 0, 99, 5, 4, -100000, -7};
  for (unsigned i = 0; i < std::size(longs); ++i)
    EXPECT_EQ(static_cast<int32_t>(Long(*avr, 0x380 + 4 * i)), longs[i]) << "TL[" << i << "]";

  const uint8_t yes = avr->Data(0x320 + 15);
  EXPECT_NE(yes, 0);
  const bool flags[] = {true, true, true, true, true, true, true, true, true, true, false};
  for (unsigned i = 0; i < std::size(flags); ++i)
    EXPECT_EQ(avr->Data(0x320 + i), flags[i] ? yes : 0) << "TF[" << i << "]";
}

// SUCC and PRED step BOOLEAN and TRIPLET values as they step the other ordinal types (a TRIPLET
// wraps in its three bytes), and E2READ of a string in an erased EEPROM, whose length byte
// reads 255, reads no more than the variable's six characters.
TEST(StandardFunctionsOnTheTarget, SuccPredOfBooleansAndTripletsAndAnErasedEepromString) {
  std::vector<std::string> lines = ResultTables;
  const std::vector<std::string> program = {
      "  TT: ARRAY[0..3] OF TRIPLET ABSOLUTE $03C0; F: BOOLEAN; T, T0: TRIPLET;",
      "  SR: STRING[10] ABSOLUTE $0200;",
      "E2VAR EZ: STRING[6];",
      "BEGIN",
      KeepStackPointer,
      "  F := FALSE; T := $FFFFFE; T0 := 0;",
      "  TF[0] := SUCC(F); TF[1] := PRED(SUCC(F)); TF[2] := SUCC(F) = TRUE; TF[3] := PRED(TRUE);",
      "  TT[0] := SUCC(T); TT[1] := SUCC(SUCC(T)); TT[2] := PRED(T0); TT[3] := PRED(T);",
      "  SR := E2READ(EZ); TB[0] := LENGTH(SR); TB[1] := ORD(SR[6]);",
      "  TF[15] := TRUE;",
  };
  lines.insert(lines.end(), program.begin(), program.end());
  const auto avr = BuildAndRun(lines);
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(avr->StackPointer(), avr->DataWord(0x3F8)) << "the run-time stack is balanced";

  const uint8_t yes = avr->Data(0x320 + 15);
  EXPECT_NE(yes, 0);
  const bool flags[] = {true, false, true, false};
  for (unsigned i = 0; i < std::size(flags); ++i)
    EXPECT_EQ(avr->Data(0x320 + i), flags[i] ? yes : 0) << "TF[" << i << "]";

  const uint32_t triplets[] = {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFD};
  for (unsigned i = 0; i < std::size(triplets); ++i) {
    const uint32_t at = 0x3C0 + 3 * i;
    EXPECT_EQ(avr->DataWord(at) | static_cast<uint32_t>(avr->Data(at + 2)) << 16, triplets[i]) << "TT[" << i << "]";
  }
  EXPECT_EQ(avr->Data(0x300), 6) << "the erased string's length";
  EXPECT_EQ(avr->Data(0x301), 0xFF);
}

} // namespace
