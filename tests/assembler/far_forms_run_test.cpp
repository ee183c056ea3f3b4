#include "asm_build_harness.h"

#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace encoding_tests;

// The far forms of the calls and jumps that devices without CALL/JMP get, run on a simulated
// chip: the targets lie more than 4 KB away, so none of them can use RCALL or RJMP.
TEST(PseudoInstructions, FarFormsRunOnTheChip) {
  std::vector<std::string> program = {
      "\tLDI R16,$FF",    "\tOUT $3D,R16",    "\tLDI R16,$08",    "\tOUT $3E,R16",
      "\tLDI R30,$11",    "\tLDI R31,$22",    "\tLDI R23,$3C",
      "\t.CALLZ SETA",    // returns here with Z and R23 untouched
      "\tSTS $100,R30",   "\tSTS $101,R31",   "\tSTS $105,R23",
      "\t.CALL SETB",     // through Z
      "\tLDI R30,$33",    "\tLDI R31,$44",    "\tLDI R23,$5D",
      "\tSEZ",
      "\t.JMPEQ DONE",    // inverted branch over a jump that keeps Z and R23
      "\tLDI R16,$EE",    "\tSTS $104,R16",   "\tCLI",            "\tSLEEP",
  };
  for (int i = 0; i < 2100; ++i) program.push_back("\tNOP");
  for (const char* line : {"SETA:\tLDI R16,$5A", "\tSTS $102,R16", "\tRET",
                           "SETB:\tLDI R16,$A5", "\tSTS $103,R16", "\tRET",
                           "DONE:\tLDI R16,$77", "\tSTS $104,R16", "\tSTS $106,R30", "\tSTS $107,R31", "\tSTS $108,R23", "\tCLI", "\tSLEEP"})
    program.push_back(line);

  const TBuildResult built = BuildLines(program);
  ASSERT_FALSE(built.Failed) << MessagesText(built);
  TTempDir dir;
  dir.Write("far.hex", built.HexFile);
  TSimulatedAvr chip("atmega328p");
  ASSERT_TRUE(chip.Valid());
  ASSERT_TRUE(chip.LoadFlashHex(dir / "far.hex")) << chip.Error();
  ASSERT_EQ(chip.Run(100000), TSimulatedAvr::TRunResult::Finished);
  EXPECT_EQ(chip.Data(0x100), 0x11);
  EXPECT_EQ(chip.Data(0x101), 0x22);
  EXPECT_EQ(chip.Data(0x102), 0x5A);
  EXPECT_EQ(chip.Data(0x103), 0xA5);
  EXPECT_EQ(chip.Data(0x104), 0x77);
  EXPECT_EQ(chip.Data(0x105), 0x3C);
  EXPECT_EQ(chip.Data(0x106), 0x33);
  EXPECT_EQ(chip.Data(0x107), 0x44);
  EXPECT_EQ(chip.Data(0x108), 0x5D);
  EXPECT_EQ(chip.StackPointer(), 0x08FF);
}
