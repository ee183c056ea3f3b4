#include "base/string_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

// The generated code's constants are written with these digits: they must be printf's.
TEST(HexDigits, WritesWhatPrintfWrites) {
  const uint32_t values[] = {0, 1, 9, 10, 15, 16, 0xFF, 0x100, 0xABC, 0xFFFF, 0x12345, 0x80000000u, 0xFFFFFFFFu};
  for (const uint32_t value : values) {
    for (const int digits : {0, 1, 2, 4, 8, 12}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*X", digits, value);
      EXPECT_EQ(HexDigits(value, digits), expected) << value << " " << digits;
    }
  }
}
