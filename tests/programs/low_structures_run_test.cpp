// With "All Structures within first 256 bytes RAM" addresses are single bytes: strings stored,
// appended, inserted and deleted through a computed address land in their element and leave
// the stack balanced. Run on the ATtiny2313, whose RAM lies below 256.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/pascal_program_run.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

// Indexing T with I, a variable, means each string's address is computed at run time rather than
// fixed at compile time.
TEST(LowStructures, StringsThroughComputedAddressesLandInTheirElements) {
  TTempDir dir;
  // Traced: T[2] becomes 'abc', then 'abcde' after STRADD, then 'aXbcde' after INSERT at position
  // 2, then 'Xbcde' once its first character is deleted; T[3] then gets 'Xbcde!' and L is 5.
  dir.Write("Main.pas",
            CrLf({"LINK CODEADD, $0060 PROGRAM Main;", "VECTOR SHORTJMP RESET;", "TYPE TS = STRING[7];",
                  "VAR T: ARRAY[1..3] OF TS; I, L: BYTE;", "BEGIN", "  I := 2; T[1] := 'q'; T[3] := 'z';",
                  "  T[I] := 'abc'; STRADD(T[I], 'de'); INSERT('X', T[I], 2); DELETE(T[I], 1, 1);",
                  "  T[I + 1] := T[I] + '!'; L := LENGTH(T[I]);", "{#P  cli}{#P  sleep}", "END."}));
  // LowStructures=1 turns on the single-byte addressing the file is about, and SmallStack=1 is set
  // alongside it.
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATtiny2313.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "LowStructures=1", "SmallStack=1", "[Sources]", "Source1=Main.pas",
                              "Source2=Runtime.Asm", "Source3=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;
  TSimulatedAvr avr("attiny2313");
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
  ASSERT_EQ(avr.Run(500000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  ExpectCells(avr, {{0x60, Text("q"), "T[1] untouched"},
                    {0x68, Text("Xbcde"), "T[2]: 'abc' + 'de', X inserted at 2, the first deleted"},
                    {0x70, Text("Xbcde!"), "T[3] := T[2] + '!'"},
                    {0x79, {5}, "L := LENGTH(T[2])"}});
  // $DF is the top of the ATtiny2313's RAM, where the stack starts, and only the low byte of the
  // stack pointer is compared.
  EXPECT_EQ(avr.StackPointer() & 0xFF, 0xDF) << "every push taken back";
}

// A pointer held in a typed constant lies in program memory, whatever the address mode: it is
// read from there, and what it designates from the RAM below 256.
TEST(LowStructures, PointersHeldInTypedConstantsReachTheirTargets) {
  TTempDir dir;
  // The program reads and writes through PRc and PAc, including one element indexed by I + 1 and a
  // WITH over PRc^, so every path has to load the pointer from flash first.
  dir.Write("Main.pas",
            CrLf({"LINK CODEADD, $0060 PROGRAM Main;", "VECTOR SHORTJMP RESET;",
                  "TYPE TR = RECORD A, B: BYTE; W: WORD END; PR = ^TR; TA = ARRAY[1..4] OF BYTE; PA = ^TA;",
                  "VAR R: TR; A: TA; I, X, Y, Z: BYTE; W: WORD;", "CONST PRc: PR = @R; PAc: PA = @A;", "BEGIN",
                  "  R.B := 7; R.W := 1234; A[3] := 9; I := 3;", "  X := PRc^.B; W := PRc^.W; Y := PAc^[I];",
                  "  PRc^.A := 5; PAc^[I + 1] := 6; WITH PRc^ DO Z := B + A;", "{#P  cli}{#P  sleep}", "END."}));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATtiny2313.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "LowStructures=1", "SmallStack=1", "[Sources]", "Source1=Main.pas",
                              "Source2=Runtime.Asm", "Source3=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;
  TSimulatedAvr avr("attiny2313");
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
  ASSERT_EQ(avr.Run(500000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  // R takes $60 to $63 and A takes $64 to $67, then I, X, Y and Z follow from $68 and W sits at
  // $6C; 1234 is $04D2, stored low byte first, and Z is 7 + 5 because PRc^.A is set before the
  // WITH.
  ExpectCells(avr, {{0x60, {5, 7, 0xD2, 0x04}, "R: A written through PRc, B and W as set"},
                    {0x64, {0, 0, 9, 6}, "A: A[4] written through PAc"},
                    {0x69, {7, 9, 12}, "X := PRc^.B, Y := PAc^[I], Z := B + A inside WITH PRc^"},
                    {0x6C, {0xD2, 0x04}, "W := PRc^.W"}});
  EXPECT_EQ(avr.StackPointer() & 0xFF, 0xDF) << "every push taken back";
}
