// The predeclared procedures in whole programs, built through the headless driver and run on the
// simulated ATmega328P: each program calls many of them and leaves what they did in RAM cells,
// I/O registers and the EEPROM, where the test reads it back.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TCell {
  const char* What;
  uint32_t Address;
  std::vector<uint8_t> Bytes;
};

std::vector<uint8_t> BytesAt(const TSimulatedAvr& avr, uint32_t address, size_t count) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i)
    bytes.push_back(avr.Data(address + static_cast<uint32_t>(i)));
  return bytes;
}

// Builds the program and runs it until it sleeps with interrupts off.
void BuildAndRun(const std::vector<std::string>& source, TSimulatedAvr& avr) {
  TTempDir dir;
  dir.Write("Main.pas", CrLf(source));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"}));
  std::string output;
  // Errors are folded into the output, so a failed build shows the driver's own messages.
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", output), 0) << output;
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
  // A cycle limit of 2,000,000 bounds the run; any result other than Finished reports the program
  // counter where it stopped.
  ASSERT_EQ(avr.Run(2000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
}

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
      "  A[1] := 11; A[2] := 22; A[3] := 33; A[4] := 44; K := 2; INC(A[K]); DEC(A[4]);",
      "  G[1] := $F0; G[2] := $F0; TOGGLEBIT(G, 3); TOGGLEBIT(G, K + 7);",
      "  D := 0; FOR N := 1 TO 5 DO INC(D); FOR N := 3 DOWNTO 1 DO DEC(D);",
      "  OUT(_GPIOR1, 165); SETIOBIT(_GPIOR0, 0); SETIOBIT(_GPIOR0, _PB3); CLRIOBIT(_GPIOR1, 5);",
      "  SETIOBIT(_GPIOR2, 6); WDR;",
      "  E2WRITE(EW, W); E2BLOCKWRITE(EA, A, 4); E2WRITE(EB, K); E2WRITE(EA[2], K);",
      "  E2BLOCKREAD(EA, H, 4);",
      "  DI; SLEEP;",
      "END.",
  };
  TSimulatedAvr avr("atmega328p");
  BuildAndRun(source, avr);
  // Worked values: W is 255+1 = 256, stored low byte first as {0x00, 0x01}. K = 2, so INC(A[K])
  // makes 23 and DEC(A[4]) makes 43. TOGGLEBIT(G, 3) turns $F0 into $F8; bit K+7 = 9 is bit 1 of
  // the second byte, so $F0 becomes $F2. D is five INCs less three DECs, 2. OUT writes 165 = $A5;
  // clearing bit 5 leaves $85. Bits 0 and _PB3 make $09. The I/O cells are read at their data
  // addresses, the I/O number plus $20.
  const TCell cells[] = {
      {"INC of a BYTE wraps", 0x300, {0}},
      {"DEC of a SHORTINT wraps", 0x301, {0x7F}},
      {"INC of a WORD carries", 0x302, {0x00, 0x01}},
      {"DEC of an INTEGER borrows", 0x304, {0xFF, 0xFF}},
      {"INC of a TRIPLET carries", 0x306, {0x00, 0x00, 0x01}},
      {"DEC of a LONGINT borrows", 0x309, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"INC of a CHAR", 0x30D, {'B'}},
      {"INC of a field", 0x30F, {0x00, 0x02}},
      {"INC and DEC of elements", 0x311, {11, 23, 33, 43}},
      {"TOGGLEBIT in the first and a following byte", 0x319, {0xF8, 0xF2}},
      {"FOR steps through IncDecVariable", 0x320, {2, 0}},
      {"OUT, then CLRIOBIT above I/O 31", 0x4A, {0x85}},
      {"SETIOBIT by number and by bit name", 0x3E, {0x09}},
      {"SETIOBIT above I/O 31", 0x4B, {0x40}},
      {"E2BLOCKREAD reads back what E2BLOCKWRITE and E2WRITE of an element wrote", 0x31B, {11, 2, 33, 43}},
  };
  // Each cell is compared as a whole byte vector, so a failure prints every byte and the cell's
  // label.
  for (const TCell& c : cells)
    EXPECT_EQ(BytesAt(avr, c.Address, c.Bytes.size()), c.Bytes) << c.What;
  const std::vector<uint8_t> eeprom = avr.Eeprom();
  // This check comes first so that taking the first seven bytes below cannot run past the end.
  ASSERT_GE(eeprom.size(), 7u);
  // The E2VAR cells follow their declaration order: EB at 0 holds K = 2, EW at 1..2 holds W = 256,
  // and EA at 3..6 holds A. After the block write, E2WRITE(EA[2], K) replaces the 23 with 2, which
  // the block read into H also shows.
  EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 7), (std::vector<uint8_t>{2, 0x00, 0x01, 11, 2, 33, 43}));
}

} // namespace
