// SHORTINT and INTEGER values that go into wider numbers keep their sign: assignments to
// variables, through selectors, pointers and VAR parameters, and value arguments of static and
// frame routines, run on the simulated ATmega328P.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every target is pinned with ABSOLUTE except I, S, K and P, which hold the negative sources -5
// and -3, the index 2 and the pointer to L4.
std::vector<std::string> Program(const char* frameDirective) {
  return {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE PL = ^LONGINT;",
      "VAR L1: LONGINT ABSOLUTE $0300; L2: LONGINT ABSOLUTE $0304; L3: LONGINT ABSOLUTE $0308;",
      "  I2: INTEGER ABSOLUTE $030C; W1: WORD ABSOLUTE $030E; T1: TRIPLET ABSOLUTE $0310;",
      "  LA: ARRAY[1..3] OF LONGINT ABSOLUTE $0314; L4: LONGINT ABSOLUTE $0320;",
      "  L5: LONGINT ABSOLUTE $0324; L6: LONGINT ABSOLUTE $0328; I3: INTEGER ABSOLUTE $032C;",
      "  L7: LONGINT ABSOLUTE $032E; L8: LONGINT ABSOLUTE $0332;",
      "  T2: TRIPLET ABSOLUTE $0336; T3: TRIPLET ABSOLUTE $033A;",
      "  I: INTEGER; S: SHORTINT; K: BYTE; P: PL;",
      frameDirective,
      "PROCEDURE Take(L: LONGINT; J: INTEGER); BEGIN L5 := L; I3 := J; END;",
      "PROCEDURE Put(VAR L: LONGINT); BEGIN L := I; END;",
      "PROCEDURE Take3(T: TRIPLET; U: TRIPLET); BEGIN T2 := T; T3 := U; END;",
      "FUNCTION Get(J: INTEGER): LONGINT; BEGIN Get := J; END;",
      "BEGIN",
      "  I := -5; S := -3; K := 2;",
      "  L1 := -1; L2 := I; L3 := S; I2 := S; W1 := S; T1 := I;",
      "  LA[K] := I; LA[3] := S;",
      "  P := @L4; P^ := I;",
      "  Take(I, S); Put(L6); Take3(I, S);",
      "  L7 := Get(S); L8 := I + 0;",
      "  {#P  cli}{#P  sleep}",
      "END.",
  };
}

// Gives the low bytes of value, least significant first, as the target stores them; the cast to
// uint64_t keeps the two's complement bits, so Le(-5, 4) is FB FF FF FF and Le(0xFFFD, 2) is FD
// FF.
std::vector<uint8_t> Le(int64_t value, int bytes) {
  std::vector<uint8_t> out;
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
  return out;
}

// Parameterized by the frame directive, so the routines are checked both with static cells and
// with frames.
class SignedWidening : public ::testing::TestWithParam<const char*> {};

TEST_P(SignedWidening, KeepsTheSignOfShortintAndIntegerValues) {
  const auto avr = BuildAndRunProgram(Program(GetParam()), {.Cycles = 1000000});
  ASSERT_TRUE(avr);
  // This local TCell hides the one ExpectCells takes; it holds a signed value and a width, which
  // Le turns into the expected bytes.
  struct TCell {
    uint32_t Address;
    int64_t Value;
    int Bytes;
    const char* What;
  };
  const TCell cells[] = {
      {0x300, -1, 4, "L1 := -1"},
      {0x304, -5, 4, "L2 := I"},
      {0x308, -3, 4, "L3 := S"},
      {0x30C, -3, 2, "I2 := S"},
      {0x30E, 0xFFFD, 2, "W1 := S"},
      {0x310, 0xFFFFFB, 3, "T1 := I"},
      {0x314, 0, 4, "LA[1] untouched"},
      {0x318, -5, 4, "LA[K] := I"},
      {0x31C, -3, 4, "LA[3] := S"},
      {0x320, -5, 4, "P^ := I"},
      {0x324, -5, 4, "an INTEGER argument of a LONGINT parameter"},
      {0x32C, -3, 2, "a SHORTINT argument of an INTEGER parameter"},
      {0x328, -5, 4, "an INTEGER stored through a VAR LONGINT parameter"},
      {0x32E, -3, 4, "a LONGINT result of an INTEGER parameter given a SHORTINT"},
      {0x332, -5, 4, "an INTEGER expression into a LONGINT"},
      {0x336, -5, 3, "an INTEGER argument of a TRIPLET parameter"},
      {0x33A, -3, 3, "a SHORTINT argument of a TRIPLET parameter"},
  };
  // Each byte is compared on its own, so a failure names the cell and the byte that lost the sign.
  for (const TCell& cell : cells) {
    const std::vector<uint8_t> expected = Le(cell.Value, cell.Bytes);
    for (int i = 0; i < cell.Bytes; ++i)
      EXPECT_EQ(avr->Data(cell.Address + static_cast<uint32_t>(i)), expected[static_cast<size_t>(i)])
          << cell.What << ", byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(StaticAndFrameRoutines, SignedWidening, ::testing::Values("{#K-}", "{#K+}"));

} // namespace
