// The output routines of both preludes print every type alike, extreme values included, so that
// any later difference comes from the code under test.
#include "support/differential_run.h"

#include <gtest/gtest.h>

TEST(DifferentialHarness, BothSidesPrintEveryTypeAlike) {
  const TDifferentialProgram program{
      {"VAR b: BYTE; si: SHORTINT; w: WORD; i: INTEGER; l: LONGINT; s: STRING[20];"},
      {"  b := 255; WrB(b); b := 0; WrB(b);",
       "  si := -128; WrSI(si); si := 127; WrSI(si);",
       "  w := 65535; WrW(w); i := -32768; WrI(i); i := 32767; WrI(i);",
       "  l := -2147483647; l := l - 1; WrL(l); l := 2147483647; WrL(l);",
       "  s := 'Hello'; WrS(s); s := ''; WrS(s); WrC('x'); WrCh('y'); WrCh('z'); WrCh(#10);",
       "  WrBool(b = 0); WrBool(b <> 0);"}};
  const TDifferentialRun run = RunDifferential(program);
  ASSERT_TRUE(run.Host.Ok) << run.Host.Error;
  ASSERT_TRUE(run.Target.Ok) << run.Target.Error << run.Target.Output;
  EXPECT_EQ(run.Host.Output, "255\n0\n-128\n127\n65535\n-32768\n32767\n-2147483648\n2147483647\nHello\n\nx\nyz\n"
                             "TRUE\nFALSE\n");
  EXPECT_EQ(run.Target.Output, run.Host.Output);
}

// A failure on either side is reported as such, not as an empty output that might match.
TEST(DifferentialHarness, ReportsABodyThatDoesNotBuild) {
  const TDifferentialProgram program{{}, {"  WrB(undeclared);"}};
  const TDifferentialRun run = RunDifferential(program);
  EXPECT_FALSE(run.Host.Ok);
  EXPECT_FALSE(run.Target.Ok);
  EXPECT_NE(run.Target.Error.find("build failed"), std::string::npos) << run.Target.Error;
}
