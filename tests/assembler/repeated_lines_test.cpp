// After pass 1, a plain instruction line that pass 1 assembled is not assembled again: its word
// is emitted and its register marks are made once more as pass 1 kept them. These builds need
// every later pass to do exactly what assembling the line would, or their words come out wrong
// or the labels never settle.
#include "asm_build_harness.h"
#include "gnu_avr_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace encoding_tests;

namespace {

TEST(RepeatedLinesTest, LaterPassesDoWhatAssemblingTheLineWould) {
  if (!GnuAvrToolsAvailable()) GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Gnu;  // the same program for avr-as
  };
  const TCase cases[] = {
      // REGNOT takes R20 out again in every pass: the LDI must put it back each time, or the
      // .PUSH shrinks in pass 2 and the label after it moves in the final pass.
      {"register marks",
       {"\tREGUSE T", "\tLDI R20,$12", "\t.PUSH T", "\tREGNOT ##,R20", "\tREGEND", "DONE:\tRJMP DONE"},
       {"ldi r20,0x12", "push r20", "1: rjmp 1b"}},
      // Lines in a row are repeated together: each one's register must still be marked.
      {"marks of a run of lines",
       {"\tREGUSE T", "\tLDI R20,1", "\tMOV R21,R20", "\tINC R22", "\t.PUSH T", "\tREGEND", "DONE:\tRJMP DONE"},
       {"ldi r20,1", "mov r21,r20", "inc r22", "push r20", "push r21", "push r22", "1: rjmp 1b"}},
      // Pass 1 reads LATER as 0 and skips the block; from pass 2 on the block is kept.
      {"block kept after pass 1",
       {"\tNOP", "\tIFTRUE LATER", "\tLDI R16,1", "\tSUBI R17,$20", "\tENDIF", "LATER:\tRJMP LATER"},
       {"nop", "ldi r16,1", "subi r17,0x20", "1: rjmp 1b"}},
      // Pass 1 keeps the block; from pass 2 on it is skipped, and its line emits nothing.
      {"block skipped after pass 1",
       {"\tNOP", "\tIFFALSE LATER", "\tLDI R16,1", "\tMOV R1,R2", "\tENDIF", "LATER:\tRJMP LATER"},
       {"nop", "1: rjmp 1b"}},
      // A data byte waits for its partner: the instruction after it first pads it.
      {"pending data byte", {"\tDB 7", "\tINC R3", "\tMOV R1,R2", "END:\tRJMP END"},
       {".byte 7, 0", "inc r3", "mov r1,r2", "1: rjmp 1b"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBuildResult built = BuildLines(c.Lines);
    ASSERT_FALSE(built.Failed) << MessagesText(built);
    std::vector<uint16_t> expected;
    std::string diagnostics;
    ASSERT_TRUE(AssembleWithGnu(c.Gnu, 0, expected, diagnostics)) << diagnostics;
    EXPECT_EQ(built.Words, expected);
  }
}

// Lines repeated together stop where the code image ends: the word past it is refused as it
// always was, in the final pass that stores it.
TEST(RepeatedLinesTest, ARunOfLinesStopsAtTheEndOfTheCodeImage) {
  for (const int nops : {2, 3}) {
    std::vector<std::string> lines = {"\tLINK 0,0,255996"};
    lines.insert(lines.end(), static_cast<size_t>(nops), "\tNOP");
    const TBuildResult built = BuildLines(lines);
    EXPECT_EQ(built.Failed, nops == 3) << MessagesText(built);
    EXPECT_EQ(ReportedError(built, AsmErr::ByteOutsideMemory), nops == 3) << MessagesText(built);
  }
}

// The final pass still assembles every line: what only it refuses is refused.
TEST(RepeatedLinesTest, TheFinalPassStillChecksRegisterValues) {
  const TBuildResult built = BuildLines({"\tLDI 48,1", "END:\tRJMP END"});
  EXPECT_TRUE(built.Failed);
  EXPECT_TRUE(ReportedError(built, AsmErr::RegisterOutOfRange)) << MessagesText(built);
}

}  // namespace
