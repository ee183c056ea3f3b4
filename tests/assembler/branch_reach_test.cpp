// A relative branch that no fitting can bring in reach is reported as soon as that is known,
// not after every fitting attempt; a branch that a conditional block may still bring in reach,
// or take away, waits for the labels to settle as before.
#include "asm_build_harness.h"
#include "platform/window_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace encoding_tests;

namespace {

// A chain of conditional jumps, each just in reach of a target right behind the next one: the
// last one needs its long form, which puts the one before out of reach in the next pass, and so
// on: one fitting attempt per jump before the labels settle. Labels CHAIN and CHAINEND mark its
// ends.
std::vector<std::string> JumpChain(int jumps) {
  std::vector<std::string> lines = {"CHAIN:\tNOP"};
  for (int k = 0; k < jumps; ++k) {
    lines.push_back("\t.JMPEQ T" + std::to_string(k));
    if (k > 0)
      lines.push_back("T" + std::to_string(k - 1) + ":\tNOP");
    for (int n = k > 0 ? 1 : 0; n < 62; ++n)
      lines.push_back("\tNOP");
  }
  lines.insert(lines.end(), {"\tNOP", "\tNOP", "\tNOP", "T" + std::to_string(jumps - 1) + ":\tNOP",
                             "CHAINEND:\tNOP"});
  return lines;
}

int CountStartingWith(const TBuildResult& built, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : built.Messages)
    if (line.rfind(prefix, 0) == 0) ++count;
  return count;
}

// The three lines of BranchOutOfReach in a pass after pass 1: the text, the intermediate module's
// line number and its record. Empty when they are missing.
std::vector<std::string> BranchOutOfReachLines(const TBuildResult& built) {
  for (size_t i = 0; i + 2 < built.Messages.size(); ++i)
    if (built.Messages[i] == "Relative Branch destination not reachable")
      return {built.Messages[i], built.Messages[i + 1], built.Messages[i + 2]};
  return {};
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(BranchReach, BranchOutOfReachIsReportedBeforeTheJumpsAroundItSettle) {
  // Every line makes one record, so the branch's record is its line number.
  const std::vector<std::string> chain = JumpChain(8);
  const std::vector<std::string> farAway = {"\tDS 4100", "FAR:\tNOP"};
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    size_t BranchLine;  // zero-based
    int MaxAttempts;    // "Fitting attempt <n>" lines before the error
  };
  const std::vector<std::string> head = {"START:\tNOP"};
  const TCase cases[] = {
      // A target ahead is known once the pass has placed it: the next pass reports.
      {"RjmpAhead", Joined(Joined({"\tRJMP FAR"}, chain), farAway), 0, 1},
      {"RcallAhead", Joined(Joined({"\tRCALL FAR"}, chain), farAway), 0, 1},
      {"BreqAhead", Joined({"\tBREQ CHAINEND"}, chain), 0, 1},
      {"BrbcAhead", Joined({"\tBRBC 1,CHAINEND"}, chain), 0, 1},
      // A target behind is placed already: the pass that finds the branch out of reach reports.
      {"RjmpBehind", Joined(Joined(Joined(head, farAway), chain), {"\tRJMP START"}), 3 + chain.size(), 0},
      {"BrneBehind", Joined(chain, {"\tBRNE CHAIN"}), chain.size(), 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBuildResult built = BuildLines(c.Lines);
    ASSERT_TRUE(built.Failed) << MessagesText(built);
    EXPECT_LE(built.FittingAttempts, c.MaxAttempts) << MessagesText(built);
    EXPECT_LE(CountStartingWith(built, "Fitting attempt "), 2) << MessagesText(built);
    const std::vector<std::string> error = BranchOutOfReachLines(built);
    ASSERT_EQ(error.size(), 3u) << MessagesText(built);
    EXPECT_EQ(error[1], "File: M1.RSL   Line #" + std::to_string(c.BranchLine + 1));
    EXPECT_EQ(error[2], ExpandTabs(c.Lines[c.BranchLine]));
    EXPECT_EQ(CountStartingWith(built, "Code creation not completed"), 1);
    EXPECT_TRUE(built.HexFile.empty());
  }
}

TEST(BranchReach, EarlyReportGivesTheErrorTheCodeCreationPhaseGave) {
  // The same module with an empty block right after the branch whose condition reads a label:
  // such a block may vanish in a later pass, so the branch waits for the code creation phase,
  // as every branch out of reach did before.
  const std::vector<std::string> chain = JumpChain(8);
  const std::vector<std::string> tail = {"\tDS 4100", "FAR:\tNOP"};
  const TBuildResult early = BuildLines(Joined(Joined({"\tRJMP FAR", "\tIFTRUE 1", "\tENDIF"}, chain), tail));
  const TBuildResult settled = BuildLines(Joined(Joined({"\tRJMP FAR", "\tIFTRUE FAR", "\tENDIF"}, chain), tail));
  ASSERT_TRUE(early.Failed && settled.Failed);
  EXPECT_GE(settled.FittingAttempts, 8) << MessagesText(settled);
  EXPECT_LE(early.FittingAttempts, 1) << MessagesText(early);
  EXPECT_EQ(BranchOutOfReachLines(early), BranchOutOfReachLines(settled));
  EXPECT_EQ(BranchOutOfReachLines(early)[1], "File: M1.RSL   Line #1");
}

TEST(BranchReach, ABranchThatNeverReachesIsReportedInEveryModuleOrder) {
  // The RJMP over 4096 bytes never reaches L. In one order the long call that a fitting pass
  // gives CALLER moves the RJMP's module by a word, which the RJMP's estimate of L took in,
  // while the final pass took L as it was: the build once ended with labels still moving
  // instead of the branch and its line.
  const std::vector<std::vector<std::string>> modules = {
      {"\tGLOBAL\tNEAR", "NEAR:\tNOP"},
      {"\tEXT\tFAR,NEAR", "\tDS\t4094", "CALLER:\t.CALL\tFAR", "\t.JMP\tNEAR"},
      {"\tGLOBAL\tFAR", "\tRJMP\tL", "\tDS\t4096", "L:\tNOP", "FAR:\tNOP"},
  };
  std::vector<size_t> order = {0, 1, 2};
  do {
    std::vector<std::vector<std::string>> project;
    for (const size_t m : order)
      project.push_back(modules[m]);
    const TBuildResult built = BuildModules(project, TBuildOptions{true, false});
    SCOPED_TRACE(MessagesText(built));
    ASSERT_TRUE(built.Failed);
    const std::vector<std::string> error = BranchOutOfReachLines(built);
    ASSERT_EQ(error.size(), 3u);
    const size_t rjmpModule = static_cast<size_t>(std::find(order.begin(), order.end(), 2) - order.begin());
    EXPECT_EQ(error[1], "File: M" + std::to_string(rjmpModule + 1) + ".RSL   Line #2");
    EXPECT_EQ(CountStartingWith(built, "Label values still changed"), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

// The chain grows by one word per jump after pass 2 (388 bytes from CHAIN to CHAINEND then, 394
// once settled): a block under "IFFALSE CHAINEND-CHAIN-388" is assembled in passes 1 and 2 only.
const std::vector<std::string> ChainOfThree = JumpChain(3);

TEST(BranchReach, BranchesThatConditionalBlocksMayStillChangeWaitForTheLabelsToSettle) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    size_t BranchWord;     // word address of the branch in the built code
    uint16_t BranchValue;  // its word once the block is gone
  };
  const TCase cases[] = {
      // The branch and its target lie inside a block that fitting drops: out of reach while
      // the block is there, then never assembled.
      {"InsideABlockThatGoes",
       Joined(ChainOfThree, {"\tIFFALSE CHAINEND-CHAIN-388", "INNER:\tNOP", "\tDS 4200", "\tRJMP INNER",
                             "\tENDIF", "AFTER:\tBREQ AFTER"}),
       198, 0xF3F9},
      // A block between the branch and its target that fitting drops brings the target in
      // reach.
      {"AcrossABlockThatGoes",
       Joined(ChainOfThree, {"\tBREQ AFTER", "\tIFFALSE CHAINEND-CHAIN-388", "\tDS 200", "\tENDIF",
                             "AFTER:\tNOP"}),
       198, 0xF001},
      // An IFREF block that nothing uses is assembled in pass 1 only: the branch over it, out of
      // reach with the values of pass 1, reaches from pass 2 on.
      {"AcrossAnUnusedIfrefBlock",
       Joined(ChainOfThree, {"\tBREQ AFTER", "\tIFREF UNUSED", "UNUSED:\tDS 200", "\tENDIF", "AFTER:\tNOP"}),
       198, 0xF001},
      // A branch out of reach inside such a block is never assembled after pass 1.
      {"InsideAnUnusedIfrefBlock",
       Joined(ChainOfThree, {"\tIFREF UNUSED", "UNUSED:\tNOP", "\tDS 4200", "\tRJMP UNUSED", "\tENDIF",
                             "AFTER:\tBREQ AFTER"}),
       198, 0xF3F9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBuildResult built = BuildLines(c.Lines);
    ASSERT_FALSE(built.Failed) << MessagesText(built);
    ASSERT_GT(built.Words.size(), c.BranchWord);
    EXPECT_EQ(built.Words[c.BranchWord], c.BranchValue) << MessagesText(built);
  }
}

}  // namespace
