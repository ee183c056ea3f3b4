/*
 * Tests the scanner's fixed tables: the sorted reserved-word table and its lookup, the symbol set
 * type, and the conversion of a float into the target's 32-bit float layout.
 */
#include "front/symbol_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

TEST(KeywordTable, WordsAreSortedAndMapToTheirCodes) {
  // The last table entry is left out of the sort check.
  ASSERT_TRUE(std::is_sorted(ReservedWords.begin(), ReservedWords.end() - 1,
                             [](const TReservedWord& a, const TReservedWord& b) { return std::strcmp(a.Word, b.Word) < 0; }));
  const auto& list = KeywordList();
  ASSERT_EQ(list.size(), 55u);
  // KeywordList holds an empty entry at index 0, so entry i matches ReservedWords[i - 1].
  EXPECT_EQ(list[0], "");
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_EQ(KeywordSymbol(list[i]), ReservedWords[i - 1].Symbol) << list[i];

  // AT maps to the same code as ABSOLUTE. Lookup is exact and case-sensitive, so lower-case begin
  // and near misses are plain identifiers.
  struct TCase {
    const char* word;
    TSymbolCode code;
  } cases[] = {{"AT", syAbsolute},  {"ABSOLUTE", syAbsolute}, {"SHARE", syShare},
               {"XOR", syXor},      {"IN", syIn},             {"INTERFACE", syInterface},
               {"E2CONST", syE2Const}, {"RL", syRl},          {"begin", syIdent},
               {"", syIdent},       {"WRITELN", syIdent},     {"ENDX", syIdent},
               {"A", syIdent},      {"ZZZ", syIdent},         {"_AND", syIdent}};
  for (const TCase& c : cases)
    EXPECT_EQ(KeywordSymbol(c.word), c.code) << c.word;
}

TEST(SymbolSet, MembershipUnionAndCodesOutOfRange) {
  TSymbolSet a{syBegin, syEnd};
  TSymbolSet b{syIdent, syShare};
  TSymbolSet both = a + b;
  EXPECT_TRUE(both.Contains(syBegin));
  EXPECT_TRUE(both.Contains(syShare));
  EXPECT_FALSE(both.Contains(syPlus));
  EXPECT_FALSE((both - a).Contains(syEnd));
  // Code 87 can be held in a set; 88 and 200 are left out without an error.
  TSymbolSet edge{static_cast<TSymbolCode>(87), static_cast<TSymbolCode>(88)};
  EXPECT_TRUE(edge.Contains(static_cast<TSymbolCode>(87)));
  EXPECT_FALSE(edge.Contains(static_cast<TSymbolCode>(88)));
  EXPECT_FALSE(edge.Contains(static_cast<TSymbolCode>(200)));
}

// Read from the cases: the sign is bit 31, a 7-bit exponent sits in bits 24 to 30 as the IEEE
// exponent minus 62, and a 24-bit mantissa keeps its leading one. For 1.0f, 127 - 62 gives 0x41
// and the mantissa is 0x800000. Zero, negative zero and denormals all give 0.
TEST(TargetFloat, BitPatterns) {
  struct TCase {
    float value;
    uint32_t bits;
  } cases[] = {
      {1.0f, 0x41800000u},      {2.0f, 0x42800000u},  {-1.0f, 0xC1800000u},
      {0.5f, 0x40800000u},      {1.5f, 0x41C00000u},  {1500.0f, 0x4BBB8000u},
      {0.0f, 0u},               {-0.0f, 0u},          {1e-45f, 0u}, // denormal
      {0.1f, 0x3DCCCCCDu},
  };
  for (const TCase& c : cases) {
    int32_t dest = -1;
    SingleToTargetFloat(dest, c.value);
    EXPECT_EQ(static_cast<uint32_t>(dest), c.bits) << c.value;
  }
  // Exponents beyond the 7-bit range wrap.
  int32_t dest = 0;
  // 1e30f has IEEE exponent 226, and 226 - 62 = 164 wraps to 36 in 7 bits.
  SingleToTargetFloat(dest, 1e30f);
  uint32_t ieee;
  float big = 1e30f;
  std::memcpy(&ieee, &big, 4);
  EXPECT_EQ(static_cast<uint32_t>(dest) >> 24, (((ieee >> 23) & 0xFF) - 62) & 0x7F);
}
