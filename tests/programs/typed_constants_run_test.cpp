// Typed constants on the target: a program built through the headless driver copies its
// constants from program memory (LPM through their labels) and from the EEPROM into RAM, and
// the simulated ATmega328P shows the bytes each type was given.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/pascal_program_run.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TFlashConstant {
  const char* Label;
  std::vector<uint8_t> Bytes;
};

// Each constant is copied to its own 8-byte slot from $0200 on.
const TFlashConstant FlashConstants[] = {
    {"MAIN|CB", {200}},
    {"MAIN|CW", {0x34, 0x12}},
    {"MAIN|CI", {0xFE, 0xFF}},
    {"MAIN|CL", {0x44, 0x33, 0x22, 0x11}},
    {"MAIN|CR", {0x00, 0x00, 0x80, 0x41}}, // 1.0 in the target's real format
    {"MAIN|CS", {2, 'A', 'B', 0, 0}},
    {"MAIN|CA", {1, 0, 2, 0, 3, 0}},
    {"MAIN|CREC", {0x01, 0x02, 7, 3, 'x', 'y', 'z'}},
    {"MAIN|CM", {1, 2, 3, 4, 5, 6}},
    {"TT", {10, 20, 30}}, // from the unit
};

TEST(TypedConstantsOnTheTarget, ProgramMemoryAndEepromHoldTheirBytes) {
  TTempDir dir;
  dir.Write("Tabs.pas", CrLf({"UNIT Tabs;", "INTERFACE", "CONST TT: ARRAY[0..2] OF BYTE = (10, 20, 30);",
                              "IMPLEMENTATION", "END."}));
  std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES Tabs;",
      "TYPE TR = RECORD W: WORD; B: BYTE; S: STRING[3] END;",
      "CONST CB: BYTE = 200; CW: WORD = $1234; CI: INTEGER = -2; CL: LONGINT = $11223344;",
      "  CR: REAL = 1.0; CS: STRING[4] = 'AB'; CA: ARRAY[1..3] OF WORD = (1, 2, 3);",
      "  CREC: TR = (W: 513; B: 7; S: 'xyz'); CM: ARRAY[1..2, 1..3] OF BYTE = ((1, 2, 3), (4, 5, 6));",
      "E2CONST EB: BYTE = 9; ES: STRING[2] = 'e';", "BEGIN"};
  uint16_t slot = 0x200;
  for (const TFlashConstant& c : FlashConstants) {
    for (const std::string& line :
         {std::string("ldi r30,.LO(") + c.Label + ")", std::string("ldi r31,.HI(") + c.Label + ")",
          "ldi r26," + std::to_string(slot & 0xFF), "ldi r27," + std::to_string(slot >> 8),
          "ldi r25," + std::to_string(c.Bytes.size()), std::string("rcall COPYFLASH")})
      source.push_back("{#P  " + line + "}");
    slot = static_cast<uint16_t>(slot + 8);
  }
  // The EEPROM bytes through the chip's EEPROM registers, from EB's address on.
  for (const char* line : {"ldi r26,$80", "ldi r27,$02", "ldi r30,.LO(MAIN|EB)", "ldi r31,.HI(MAIN|EB)", "ldi r25,4"})
    source.push_back(std::string("{#P  ") + line + "}");
  for (const char* line : {"E2COPY: out $22,r31", "  out $21,r30", "  sbi $1F,0", "  in r24,$20", "  st X+,r24",
                           "  adiw r30,1", "  dec r25", "  brne E2COPY", "  cli", "  sleep",
                           "COPYFLASH: lpm r24,Z+", "  st X+,r24", "  dec r25", "  brne COPYFLASH", "  ret"})
    source.push_back(std::string("{#P") + line + "}");
  source.push_back("END.");
  dir.Write("Main.pas", CrLf(source));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("compile '" + (dir / "Tabs.pas") + "' '" + (dir / "Main.Prj") + "'", output), 0) << output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
  ASSERT_TRUE(avr.LoadEepromHex(ResolveFileName(dir / "OUTE2R.HEX"))) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  slot = 0x200;
  for (const TFlashConstant& c : FlashConstants) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.Bytes.size(); ++i)
      bytes.push_back(avr.Data(slot + static_cast<uint32_t>(i)));
    EXPECT_EQ(bytes, c.Bytes) << c.Label;
    slot = static_cast<uint16_t>(slot + 8);
  }
  EXPECT_EQ(avr.Data(0x280), 9);
  EXPECT_EQ(avr.Data(0x281), 1);   // the length byte of ES
  EXPECT_EQ(avr.Data(0x282), 'e');
}

// The routines of the dialect that take a designator (the EEPROM copies, the bit tests, ADDR)
// given the target of a pointer held in a typed constant: the pointer comes from program
// memory, the bytes from the RAM it designates.
TEST(TypedConstantsOnTheTarget, PointersHeldInThemDesignateRamForTheDeviceRoutines) {
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
      "TYPE PB = ^BYTE; PW = ^WORD; TA = ARRAY[1..4] OF BYTE; PA = ^TA;",
      "VAR B: BYTE; W, V: WORD; A: TA; F, G, H, J: BYTE;", "CONST P: PB = @B; PW1: PW = @W; PA1: PA = @A;",
      "E2VAR EW: WORD; EA: TA;", "BEGIN", "  B := 5; W := 4321; A[1] := 1; A[2] := 2; A[3] := 3; A[4] := 4;",
      "  E2WRITE(EW, PW1^); V := E2READ(EW);",
      "  E2BLOCKWRITE(EA, PA1^, 4); FILLCHAR(A, 4, 0); E2BLOCKREAD(EA, PA1^, 4);",
      "  IF BITHI(P^, 2) THEN F := 1; IF BITLOW(P^, 1) THEN G := 1; TOGGLEBIT(P^, 3);",
      "  IF ADDR(PA1^) = ADDR(A) THEN H := 1; IF ADDR(P^) = ADDR(B) THEN J := 1;", "{#P  cli}{#P  sleep}",
      "END."};
  const auto avr = BuildAndRunProgram(source);
  if (!avr)
    return;
  ExpectCells(*avr, {{0x100, {13}, "B: 5 with bit 3 toggled through P"},
                     {0x103, {0xE1, 0x10}, "V: 4321 written to the EEPROM from PW1^ and read back"},
                     {0x105, {1, 2, 3, 4}, "A: copied to the EEPROM from PA1^ and back into PA1^"},
                     {0x109, {1, 1, 1, 1}, "bit 2 of P^ set, bit 1 clear, ADDR of both targets"}});
}

} // namespace
