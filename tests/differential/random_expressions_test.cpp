// Seeded random expressions over variables of every integer type, run on the simulated
// ATmega328P and checked against the values the dialect's typing rules give on the host.
// For longer hunts by hand, QUILLON_EXPRESSION_SEED picks another first seed,
// QUILLON_EXPRESSION_COUNT another number of expressions per program, and
// QUILLON_EXPRESSION_DUMP prints each program.
#include "expression_generator.h"
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int DefaultCount = 40;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int DefaultCount = 40;
#else
constexpr int DefaultCount = 100;
#endif
#else
constexpr int DefaultCount = 100;
#endif

uint32_t EnvironmentNumber(const char* name, uint32_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : otherwise;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

struct TExpressionRun {
  uint32_t Seed;
  bool HasMult;
  bool HasFarCall; // the programs outgrow the 4 KB reach of RCALL and RJMP: far forms are met
};

class RandomExpressions : public testing::TestWithParam<TExpressionRun> {};

TEST_P(RandomExpressions, ComputeWhatTheDialectsRulesGive) {
  const uint32_t seed = EnvironmentNumber("QUILLON_EXPRESSION_SEED", 0) + GetParam().Seed;
  const int count = static_cast<int>(EnvironmentNumber("QUILLON_EXPRESSION_COUNT", DefaultCount));
  const TExpressionProgram generated = GenerateExpressionProgram(seed, count, GetParam().HasMult);
  if (std::getenv("QUILLON_EXPRESSION_DUMP") != nullptr)
    for (const std::string& line : TargetSource({generated.Declarations, generated.Statements}))
      std::printf("%s\n", line.c_str());
  const TSideRun run = RunOnTarget(TargetSource({generated.Declarations, generated.Statements}),
                                   {.Cycles = 100000u * static_cast<uint64_t>(count),
                                    .HasFarCall = GetParam().HasFarCall,
                                    .HasMult = GetParam().HasMult});
  ASSERT_TRUE(run.Ok) << "seed " << seed << ": " << run.Error;
  const std::vector<std::string> got = Lines(run.Output);
  ASSERT_EQ(got.size(), generated.ExpectedLines.size()) << "seed " << seed << "\n" << run.Output;
  int wrong = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != generated.ExpectedLines[i] && ++wrong <= 10)
      ADD_FAILURE() << "seed " << seed << ", expression " << (i + 1) << ": " << generated.Expressions[i]
                    << "\n  expected " << generated.ExpectedLines[i] << ", the target printed " << got[i];
  EXPECT_EQ(wrong, 0) << "seed " << seed << ", with" << generated.VariableValues;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomExpressions,
                         testing::Values(TExpressionRun{1, false, false}, TExpressionRun{2, false, true},
                                         TExpressionRun{3, true, false}),
                         [](const testing::TestParamInfo<TExpressionRun>& info) {
                           return "Seed" + std::to_string(info.param.Seed) + (info.param.HasMult ? "HasMult" : "") +
                                  (info.param.HasFarCall ? "HasFarCall" : "");
                         });

} // namespace
