// Named constants inside expressions, constant declarations, case labels and indexes: a program
// built through the headless driver stores what each expression gave in RAM, and the simulated
// ATmega328P shows the values that Free Pascal (fpc -Mtp) prints for the same source.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct TExpressionCase {
  const char* Expression;
  int16_t Expected; // printed by fpc -Mtp for the same expression
};

// Each expression is stored into its own INTEGER cell R[i] at $0300 + 2i.
std::unique_ptr<TSimulatedAvr> RunExpressions(const std::vector<std::string>& declarations,
                                              const std::vector<TExpressionCase>& cases) {
  std::vector<std::string> source = {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;"};
  source.insert(source.end(), declarations.begin(), declarations.end());
  source.push_back("VAR R: ARRAY[0..39] OF INTEGER ABSOLUTE $0300;");
  source.push_back("  V, LEN: INTEGER;");
  source.push_back("BEGIN");
  source.push_back("  V := 2; LEN := 10;");
  for (size_t i = 0; i < cases.size(); ++i)
    source.push_back("  R[" + std::to_string(i) + "] := " + cases[i].Expression + ";");
  source.push_back("{#P  cli}{#P  sleep}");
  source.push_back("END.");
  return BuildAndRunProgram(source);
}

void ExpectResults(const TSimulatedAvr& avr, const std::vector<TExpressionCase>& cases) {
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(static_cast<int16_t>(avr.DataWord(0x300 + 2 * static_cast<uint32_t>(i))), cases[i].Expected)
        << cases[i].Expression;
}

TEST(ConstantExpressionsOnTheTarget, NamedConstantsKeepPrecedenceAndLeftAssociation) {
  const std::vector<TExpressionCase> cases = {
      {"V*N+1", 21},        {"100-N-1", 89},      {"20-HDR-1", 17},   {"V-N+HDR", -6},
      {"-N+1", -9},         {"V*N*2", 40},        {"V-N*2+1", -17},   {"(N-1)*V", 18},
      {"N-1 * V", 8},       {"N+1 DIV 2", 10},    {"N*2 DIV 4", 5},   {"N-1", 9},
      {"(V-N-1)", -9},      {"N-1 - V", 7},       {"N*-3", -30},      {"N+HDR*3", 16},
      {"V DIV N*2", 0},     {"LEN-HDR-1", 7},   {"N - HDR - 1", 7},
  };
  const auto avr = RunExpressions({"CONST N = 10; HDR = 2;"}, cases);
  ASSERT_TRUE(avr);
  ExpectResults(*avr, cases);
}

TEST(ConstantExpressionsOnTheTarget, ConstantDeclarationsComputeAsTheProgramWould) {
  const std::vector<TExpressionCase> cases = {
      {"F", 6},   {"G", 6},   {"H", -9},  {"K", 89},  {"P", 12},
      {"Q", 18},  {"NM", -20}, {"Z", -9}, {"TC", -9}, {"SH", 512},
  };
  const auto avr = RunExpressions({"CONST N = 10; HDR = 2;",
                                   "  F = 7 DIV 2 * 2; G = 4 + 2 AND 3; H = -N+1; K = 100-N-1;",
                                   "  P = 2 + 3 * 4 - 5 MOD 3; Q = 1 SHL 4 OR 3 XOR 1; NM = -N*2;",
                                   "  Z = -N DIV 3 * 3; SH = 1 SHL N - 2 SHL 8;",
                                   "  TC: INTEGER = -N+1;"},
                                  cases);
  ASSERT_TRUE(avr);
  ExpectResults(*avr, cases);
}

// Case labels, indexes, bounds and field names meet the same folding.
TEST(ConstantExpressionsOnTheTarget, CaseLabelsIndexesAndFieldNamesFoldAsExpressions) {
  const auto avr = BuildAndRunProgram({
      "LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
      "CONST N = 10; HDR = 2; MAGIC = 1;",
      "TYPE TR = RECORD MAGIC: BYTE; HDR: INTEGER END;",
      "VAR A: ARRAY[0..N-HDR-1] OF BYTE ABSOLUTE $0300;",
      "  S: TR ABSOLUTE $0310; C: ARRAY[0..3] OF BYTE ABSOLUTE $0320; V, LEN: INTEGER;",
      "BEGIN",
      "  V := 2; LEN := 10;",
      "  A[LEN-HDR-1] := 77; A[N-HDR-1] := 78;",
      "  CASE V OF N-9-1: C[0] := 1; N-8: C[0] := 2; ELSE C[0] := 3 END;",
      "  CASE V OF 20-N-8: C[1] := 4; ELSE C[1] := 5 END;",
      "  S.MAGIC := 5; S.HDR := 300 + MAGIC; C[2] := S.MAGIC + MAGIC;",
      "  WITH S DO C[3] := SIZEOF(TR) - 1;",
      "{#P  cli}{#P  sleep}", "END."});
  ASSERT_TRUE(avr);
  EXPECT_EQ(avr->Data(0x307), 78); // both indexes are element 7; the array ends there
  EXPECT_EQ(avr->Data(0x320), 2);
  EXPECT_EQ(avr->Data(0x321), 4);
  EXPECT_EQ(avr->Data(0x310), 5);
  EXPECT_EQ(avr->DataWord(0x311), 301);
  EXPECT_EQ(avr->Data(0x322), 6);
  EXPECT_EQ(avr->Data(0x323), 2);
}

} // namespace
