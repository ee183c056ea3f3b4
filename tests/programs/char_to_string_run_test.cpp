// A CHAR assigned to a string, compiled in a whole program, built through the headless driver
// and run on the simulated ATmega328P: the string becomes the one character, into a variable,
// into an element of an array of strings and through a pointer, without touching its neighbours.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CharToStringOnTheTarget, TheStringBecomesTheOneCharacter) {
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TS = STRING[4];",
      "VAR S: STRING[5] ABSOLUTE $0300;",
      "  A: ARRAY[1..3] OF TS ABSOLUTE $0310;",
      "  C: CHAR ABSOLUTE $0308;",
      "  P: ^TS;",
      "BEGIN",
      "{#P  ldi r24,$EE}",
      "{#P  sts $0301,r24}",
      "{#P  sts $0302,r24}",
      "{#P  sts $0317,r24}",
      "{#P  sts $031C,r24}",
      "  S := 'A';",
      "  C := 'q';",
      "  A[2] := C;",
      "  A[3] := 'z';",
      "  P := 810;",
      "  P^ := C;",
      "{#P  cli}",
      "{#P  sleep}",
      "END."};
  const auto built = BuildAndRunProgram(source, {.Cycles = 1000000});
  ASSERT_TRUE(built);
  const TSimulatedAvr& avr = *built;
  const auto bytes = [&](uint32_t address, size_t count) {
    std::vector<int> result;
    for (size_t i = 0; i < count; ++i)
      result.push_back(avr.Data(address + static_cast<uint32_t>(i)));
    return result;
  };
  EXPECT_EQ(bytes(0x0300, 3), (std::vector<int>{1, 'A', 0xEE})) << "S";
  EXPECT_EQ(bytes(0x0315, 3), (std::vector<int>{1, 'q', 0xEE})) << "A[2]";
  EXPECT_EQ(bytes(0x031A, 3), (std::vector<int>{1, 'z', 0xEE})) << "A[3]";
  EXPECT_EQ(bytes(0x032A, 2), (std::vector<int>{1, 'q'})) << "P^";
}
