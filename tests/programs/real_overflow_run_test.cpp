// SINGLE results beyond the format's range on the target, computed at run time and folded by the
// compiler: both must give the same bits. The expected values are derived by hand from the
// documented rule (the largest magnitude, $7FFFFFFF with the sign bit of the result; 0 below the
// smallest magnitude), since Free Pascal traps a division by zero instead of giving a value.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint32_t Long(const TSimulatedAvr& avr, uint32_t address) {
  return avr.DataWord(address) | static_cast<uint32_t>(avr.DataWord(address + 2)) << 16;
}

TEST(RealOverflowOnTheTarget, DivisionByZeroAndOverflowGiveTheLargestMagnitudeWhetherFoldedOrNot) {
  const std::vector<std::string> source = {
      "LINK $0068, $0100 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "VAR T: ARRAY[0..15] OF REAL ABSOLUTE $0300;",
      "  Seven, MinusSeven, Zero, Big, Tiny: REAL;",
      "BEGIN",
      "  Seven := 7.0; MinusSeven := -7.0; Zero := 0.0; Big := 1.0E18; Tiny := 1.0E-18;",
      "  T[0] := Seven / Zero; T[1] := MinusSeven / Zero; T[2] := Zero / Zero; T[3] := -Zero / Zero;",
      "  T[4] := 7.0 / 0.0; T[5] := -7.0 / 0.0; T[6] := 0.0 / 0.0; T[7] := 0.5 / Zero;",
      "  T[8] := Big * Big; T[9] := -Big * Big; T[10] := 1.0E18 * 1.0E18; T[11] := -1.0E18 * 1.0E18;",
      "  T[12] := Tiny * Tiny; T[13] := 1.0E-18 * 1.0E-18; T[14] := Big / Tiny; T[15] := 1.0E18 / 1.0E-18;",
      "{#P  cli}{#P  sleep}",
      "END.",
  };
  const auto avr = BuildAndRunProgram(source);
  ASSERT_TRUE(avr);
  constexpr uint32_t Largest = 0x7FFFFFFF, LargestNegative = 0xFFFFFFFF;
  const uint32_t expected[16] = {Largest, LargestNegative, 0, 0,       Largest, LargestNegative, 0, Largest,
                                 Largest, LargestNegative, Largest, LargestNegative, 0, 0, Largest, Largest};
  const char* what[16] = {"7 / 0",        "-7 / 0",          "0 / 0",         "-0 / 0",
                          "7.0 / 0.0",    "-7.0 / 0.0",      "0.0 / 0.0",     "0.5 / 0",
                          "1E18 * 1E18",  "-1E18 * 1E18",    "folded 1E18 * 1E18", "folded -1E18 * 1E18",
                          "1E-18 * 1E-18", "folded 1E-18 * 1E-18", "1E18 / 1E-18", "folded 1E18 / 1E-18"};
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(Long(*avr, 0x0300 + 4 * i), expected[i]) << what[i] << std::hex << ": got $" << Long(*avr, 0x0300 + 4 * i);
}

} // namespace
