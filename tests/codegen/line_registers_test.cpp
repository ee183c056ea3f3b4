/*
 * Checks LineRegisterUse, which reads one generated assembler line and reports the registers it
 * writes, the registers it names at all, and whether the line counts as a call, a stack operation
 * or a barrier.
 */
#include "codegen/line_registers.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-register set from the number r, so R(16) | R(17) is a set of two registers.
constexpr TRegisterSet R(int r) { return TRegisterSet{1} << r; }

TEST(LineRegisters, WrittenAndNamedRegistersOfTheGeneratedLines) {
  const struct {
    const char* Line;
    TRegisterSet Written;
    TRegisterSet Named;
  } cases[] = {
      {"\tldi R16,005H", R(16), R(16)},
      {"\tmov R20,R16", R(20), R(20) | R(16)},
      {"\t.ldw WB,M|W", R(20) | R(21), R(20) | R(21)},
      {"\t.ldwi Z,M|R+3", R(30) | R(31), R(30) | R(31)},
      {"\tld R16,Z+", R(16) | R(30) | R(31), R(16) | R(30) | R(31)},
      {"\tldd R17, Y+5+1", R(17), R(17) | R(28) | R(29)},
      {"\tst X+,R16", R(26) | R(27), R(26) | R(27) | R(16)},
      {"\tstd Y+3,R16", 0, R(28) | R(29) | R(16)},
      {"\t.stw M|W,WA", 0, R(16) | R(17)},
      {"\tadiw R30,1", R(30) | R(31), R(30) | R(31)},
      {"\t.lpm", R(0), R(0) | R(30) | R(31)},
      {"\tmul R16,R20", R(0) | R(1), R(0) | R(1) | R(16) | R(20)},
      {"\tldi R16,02CH ;300", R(16), R(16)},
      {"\t;M|P|V", 0, 0},
      {"\tRegAdd @M|P,#__FrameRel", 0, 0},
      {"\t.ldb R16,M|R16X", R(16), R(16)},
  };
  // In these cases a post-increment such as Z+ or X+ counts as a write of both pointer bytes. A
  // displacement such as Y+5+1 only names Y, a store writes nothing, and text after a semicolon
  // names no register.
  for (const auto& c : cases) {
    const TLineRegisterUse use = LineRegisterUse(c.Line);
    EXPECT_EQ(use.Written, c.Written) << c.Line;
    EXPECT_EQ(use.Named, c.Named) << c.Line;
  }
}

TEST(LineRegisters, CallsStackOperationsAndLabelsAreMarked) {
  EXPECT_TRUE(LineRegisterUse("\t.callz __LDLLA").IsCall);
  EXPECT_TRUE(LineRegisterUse("\tcall __ExtendSint").IsCall);
  // A pop writes the registers it fills, here the four of LB; a push such as .PushWA writes none.
  const TLineRegisterUse pop = LineRegisterUse("\t.PopLB");
  EXPECT_TRUE(pop.IsStackOp);
  EXPECT_EQ(pop.Written, R(20) | R(21) | R(22) | R(23));
  EXPECT_TRUE(LineRegisterUse("\tPop R15").IsStackOp);
  EXPECT_EQ(LineRegisterUse("\t.PushWA").Written, 0u);
  // The label line is a barrier, while a comment line and an empty line are not.
  EXPECT_TRUE(LineRegisterUse("@@3:").IsBarrier);
  EXPECT_FALSE(LineRegisterUse("; a source line").IsBarrier);
  EXPECT_FALSE(LineRegisterUse("").IsBarrier);
}

} // namespace
