// A program places its heap itself: with the SRAM full of $A5 at the start, as a real chip's may
// be, the first NEW still takes the bytes right after the data, as with zeroed RAM.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

TEST(HeapStart, NewTakesTheBytesAfterTheDataWhateverTheRamHeldAtReset) {
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE PW = ^WORD;",
      "VAR P: PW ABSOLUTE $0300; Q: PW ABSOLUTE $0302; R: WORD ABSOLUTE $0304;",
      "BEGIN",
      "  NEW(P); P^ := $1234; NEW(Q); Q^ := $5678; R := P^;",
      "{#P  cli}{#P  sleep}",
      "END."};
  const auto zeroed = BuildAndRunProgram(source);
  const auto filled = BuildAndRunProgram(source, {.FillSram = true});
  ASSERT_TRUE(zeroed && filled);
  const uint16_t first = zeroed->DataWord(0x300);
  EXPECT_GE(first, 0x100);
  EXPECT_LT(first, 0x300) << "the heap starts after the program's few bytes of data";
  EXPECT_EQ(filled->DataWord(0x300), first);
  EXPECT_EQ(filled->DataWord(0x302), first + 2);
  EXPECT_EQ(filled->DataWord(0x304), 0x1234);
  EXPECT_EQ(filled->DataWord(first + 2), 0x5678);
}
