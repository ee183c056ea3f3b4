// Seeded random programs (program_generator.h) compared with Free Pascal: the base programs,
// each corner alone and all corners together, a few programs each.
//
// QUILLON_RANDOM_PROGRAMS sets how many programs each run takes (a few by default, fewer in a
// Debug build) and QUILLON_RANDOM_SEED the first seed, to explore further or to repeat a failure:
//   QUILLON_RANDOM_SEED=1234 QUILLON_RANDOM_PROGRAMS=1 differential_tests --gtest_filter='Corners/*/Strings'
#include "program_generator.h"
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != 0 ? std::atoi(text) : fallback;
}

struct TCornerRun {
  const char* Name;
  TCorners Corners;
  int Count; // programs in a Release build by default
};

void PrintTo(const TCornerRun& run, std::ostream* os) { *os << run.Name; }

class RandomPrograms : public testing::TestWithParam<TCornerRun> {};

TEST_P(RandomPrograms, PrintWhatFreePascalPrints) {
#ifdef NDEBUG
  const int defaultCount = GetParam().Count;
#else
  const int defaultCount = (GetParam().Count + 2) / 3;
#endif
  const int count = EnvironmentNumber("QUILLON_RANDOM_PROGRAMS", defaultCount);
  const int first = EnvironmentNumber("QUILLON_RANDOM_SEED", 1);
  for (int seed = first; seed < first + count; ++seed) {
    const TRandomProgram generated = GenerateRandomProgram(static_cast<uint32_t>(seed), GetParam().Corners);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSameOutput(generated.Program, generated.Options);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, RandomPrograms,
    testing::Values(TCornerRun{"Base", 0, 8}, TCornerRun{"Literals", CornerBit(TCorner::Literals), 2},
                    TCornerRun{"Strings", CornerBit(TCorner::Strings), 2},
                    TCornerRun{"NestedCalls", CornerBit(TCorner::NestedCalls), 2},
                    TCornerRun{"WithConstants", CornerBit(TCorner::WithConstants), 2},
                    TCornerRun{"ShortintInWord", CornerBit(TCorner::ShortintInWord), 2},
                    TCornerRun{"FarCode", CornerBit(TCorner::FarCode), 1},
                    TCornerRun{"SignBoundary", CornerBit(TCorner::SignBoundary), 2}, TCornerRun{"All", AllCorners, 2}),
    [](const testing::TestParamInfo<TCornerRun>& info) { return std::string(info.param.Name); });

} // namespace
