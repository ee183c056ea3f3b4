/*
 * Tests the peephole that runs when a pop is emitted. It looks back a few lines for the matching
 * tagged push, then either rewrites the pair into moves, clears or direct loads, or writes the pop
 * when something in between forbids the rewrite. Write pads each case with seven nops so the
 * accumulator pops can search, and Tail strips that padding again. Each pop call returns true when
 * it wrote a pop line and false when it replaced the push. The final test runs rewritten sequences
 * on the simulator and checks the registers and the stack pointer.
 */
#include "codegen/push_pop_elimination.h"
#include "codegen_fixture.h"
#include "codegen_run.h"

#include <algorithm>
#include <functional>

namespace {

using Lines_t = std::vector<std::string>;

// This is an output line with its tag. Lines that are neither pushes nor pops keep the default
// None tag.
struct TLine {
  std::string Text;
  TLineTag Tag = LineTag::None;
};

const TLine PushBA{"\t.PushBA", LineTag::PushBA};
const TLine PushWA{"\t.PushWA", LineTag::PushWA};
const TLine PushLA{"\t.PushLA", LineTag::PushLA};
const TLine PushZ{"\t.PushZ", LineTag::PushZ};
const TLine PushR30{"\tPush R30", LineTag::PushR30};

class PushPopEliminationTest : public CodeGenTest {
protected:
  // Seven lines that touch none of the working registers, so the accumulator pops search.
  static Lines_t Padding() { return Lines_t(7, "\tnop"); }

  // The padding lines are written untagged, and then the case's lines are written with their tags.
  static void Write(const std::vector<TLine>& lines) {
    for (const std::string& pad : Padding())
      CodeGen.AsmOutput.Add(pad);
    for (const TLine& line : lines)
      CodeGen.AsmOutput.Add(line.Text, line.Tag);
  }
  // The lines after the padding.
  static Lines_t Tail() {
    const Lines_t all = Lines();
    return Lines_t(all.begin() + static_cast<std::ptrdiff_t>(Padding().size()), all.end());
  }
};

// WrotePop is the value the pop call must return: true when the pop line itself was written.
struct TCase {
  const char* Behaviour;
  std::vector<TLine> Before;
  std::function<bool()> Pop;
  Lines_t After;
  bool WrotePop;
};

TEST_F(PushPopEliminationTest, APushFoundIsReplacedAndOtherwiseThePopIsWritten) {
  // Rules these cases cover: a push stays in place when something between it and the pop writes
  // the register being popped, loads a new Z, makes a dotted call, reaches a label or takes
  // another pop. A word popped into WB is copied at the push, high byte first, unless R21 is read
  // in between. Widening into a larger register set is done with clr lines.
  const TCase cases[] = {
      {"a byte pushed and popped as a word is widened in place", {{"\t.ldb R16,M|B"}, PushBA}, EmitPopWA,
       {"\t.ldb R16,M|B", "\tclr R17"}, false},
      {"a write to R16 after the push keeps it", {PushWA, {"\tadd R16,R20"}}, EmitPopWA,
       {"\t.PushWA", "\tadd R16,R20", "\t.PopWA"}, true},
      {"a new address in Z keeps the pushed one", {PushZ, {"\t.ldwi Z,M|V"}}, EmitPopZ,
       {"\t.PushZ", "\t.ldwi Z,M|V", "\tpop R30", "\tpop R31"}, true},
      {"a call without the dot does not end the search", {PushBA, {"\tcall __ExtendSint"}}, EmitPopBA,
       {"\tcall __ExtendSint"}, false},
      {"a dotted call ends it", {PushBA, {"\t.callz __x"}}, EmitPopBA, {"\t.PushBA", "\t.callz __x", "\t.PopBA"},
       true},
      {"a word pushed and popped into WB is copied where the push was", {PushWA, {"\tldi R16,1"}}, EmitPopWB,
       {"\tmov R21,R17", "\tmov R20,R16", "\tldi R16,1"}, false},
      {"WB itself written after the push keeps it", {PushWA, {"\t.ldw WB,M|W"}}, EmitPopWB,
       {"\t.PushWA", "\t.ldw WB,M|W", "\t.PopWB"}, true},
      {"a long popped into LA is just deleted", {PushLA}, EmitPopLA, {}, false},
      {"a word popped into LA is widened", {PushWA}, EmitPopLA, {"\tclr R18", "\tclr R19"}, false},
      {"a byte popped into LB", {PushBA}, EmitPopLB, {"\tclr R21", "\tclr R22", "\tclr R23", "\tmov R20,R16"},
       false},
      {"a word popped into LB", {PushWA}, EmitPopLB, {"\tclr R23", "\tclr R22", "\tmov R21,R17", "\tmov R20,R16"},
       false},
      {"an 8-bit address popped into Z", {PushR30}, EmitPopZ, {"\tclr R31"}, false},
      {"Z popped into Z", {PushZ}, EmitPopZ, {}, false},
      {"Z popped into X", {PushZ}, EmitPopX, {"\tmov R27,R31", "\tmov R26,R30"}, false},
      {"Z popped into WA", {PushZ}, EmitPopWA, {"\tmov R17,R31", "\tmov R16,R30"}, false},
      {"a word popped into R30", {PushWA}, EmitPopR30, {"\tmov R30,R16"}, false},
      {"a byte popped into R20 loads R20 through Z directly", {{"\tld R16,Z"}, PushBA}, EmitPopBB,
       {"\tld R20,Z"}, false},
      {"a byte popped into R20 loads R20 from its variable", {{"\t.ldb R16,M|B"}, PushBA}, EmitPopBB,
       {"\t.ldb R20,M|B"}, false},
      {"a byte popped into R20 after any other line is moved", {{"\tmov R16,R24"}, PushBA}, EmitPopBB,
       {"\tmov R16,R24", "\tmov R20,R16"}, false},
      {"a load of R16 after the push: the value is copied before it", {PushBA, {"\t.ldb R16,M|C"}}, EmitPopBB,
       {"\tmov R20,R16", "\t.ldb R16,M|C"}, false},
      {"a line that writes R20 after the push keeps it", {PushBA, {"\tldi R20,5"}}, EmitPopBB,
       {"\t.PushBA", "\tldi R20,5", "\t.PopBB"}, true},
      // The pop in between took the nearer push; the one before it belongs to this pop.
      {"a pop between the push and the pop keeps the push", {PushWA, PushWA, {"\t.PopWB", LineTag::PopWB}},
       EmitPopWA, {"\t.PushWA", "\t.PushWA", "\t.PopWB", "\t.PopWA"}, true},
      {"a push the routine does not handle is the one it pops", {PushBA, PushZ}, EmitPopBA,
       {"\t.PushBA", "\t.PushZ", "\t.PopBA"}, true},
      {"code may jump to a label in between", {PushWA, {"@@3:"}}, EmitPopWA, {"\t.PushWA", "@@3:", "\t.PopWA"},
       true},
      {"a read through Z+ moves the pushed address", {PushZ, {"\tld R16,Z+"}}, EmitPopZ,
       {"\t.PushZ", "\tld R16,Z+", "\tpop R30", "\tpop R31"}, true},
      {"a line reading R21 before the copy would see the new value", {PushWA, {"\tmov R24,R21"}}, EmitPopWB,
       {"\t.PushWA", "\tmov R24,R21", "\t.PopWB"}, true},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    Directives.RegTrack = false;
    Write(c.Before);
    const int32_t counted = CodeGen.InstrCount;
    // The cases alternate between a push that is found and replaced and a pop that has to be
    // written, so the return value tells which path was taken.
    EXPECT_EQ(c.Pop(), c.WrotePop) << c.Behaviour;
    EXPECT_EQ(Tail(), c.After) << c.Behaviour;
    if (!c.WrotePop) {
      EXPECT_EQ(CodeGen.InstrCount, counted) << c.Behaviour << ": replacement lines are not counted";
    }
  }
}

// Without any push before them, the accumulator pops are written as tagged pseudo-lines counted as
// no instructions. The Z, X and R30 pops are untagged real pops, each counted as one instruction.
TEST_F(PushPopEliminationTest, PopLinesCarryTheirTagsOrCount) {
  const struct {
    std::function<bool()> Pop;
    Lines_t Lines;
    TLineTag Tag;
    int Counted;
  } cases[] = {
      {EmitPopBA, {"\t.PopBA"}, LineTag::PopBA, 0},     {EmitPopBB, {"\t.PopBB"}, LineTag::PopBB, 0},
      {EmitPopWA, {"\t.PopWA"}, LineTag::PopWA, 0},     {EmitPopWB, {"\t.PopWB"}, LineTag::PopWB, 0},
      {EmitPopLA, {"\t.PopLA"}, LineTag::PopLA, 0},     {EmitPopLB, {"\t.PopLB"}, LineTag::PopLB, 0},
      {EmitPopR30, {"\tpop R30"}, LineTag::None, 1},    {EmitPopZ, {"\tpop R30", "\tpop R31"}, LineTag::None, 2},
      {EmitPopX, {"\tpop R26", "\tpop R27"}, LineTag::None, 2},
  };
  for (const auto& c : cases) {
    ResetCodeGen();
    EXPECT_TRUE(c.Pop());
    EXPECT_EQ(Lines(), c.Lines);
    EXPECT_EQ(CodeGen.AsmOutput.Tag(0), c.Tag) << c.Lines[0];
    EXPECT_EQ(CodeGen.InstrCount, c.Counted) << c.Lines[0];
  }
}

TEST_F(PushPopEliminationTest, AccumulatorPopsSearchOnlyInSevenLinesOrMore) {
  // With only the push in the output the search does not run, and the pop is written next to it.
  CodeGen.AsmOutput.Add(PushBA.Text, PushBA.Tag);
  EXPECT_TRUE(EmitPopBA());
  EXPECT_EQ(Lines(), (Lines_t{"\t.PushBA", "\t.PopBA"}));
  ResetCodeGen();
  // Six nops plus the push make seven lines, so the search runs and the push is removed.
  for (int i = 0; i < 6; ++i)
    CodeGen.AsmOutput.Add("\tnop");
  CodeGen.AsmOutput.Add(PushBA.Text, PushBA.Tag);
  EXPECT_FALSE(EmitPopBA());
  EXPECT_EQ(Lines(), Lines_t(6, "\tnop"));
}

TEST_F(PushPopEliminationTest, SearchWindowsEndWhereTheTableSays) {
  // WA looks back six lines, WB five.
  Write({PushWA, {"\tnop"}, {"\tnop"}, {"\tnop"}, {"\tnop"}, {"\tnop"}});
  // The push is five nops back, inside WA's six-line window, so it is replaced.
  EXPECT_FALSE(EmitPopWA());
  ResetCodeGen();
  Write({PushWA, {"\tnop"}, {"\tnop"}, {"\tnop"}, {"\tnop"}, {"\tnop"}});
  // The same push is just outside WB's five-line window, so the pop is written. With one nop
  // fewer, the push is found.
  EXPECT_TRUE(EmitPopWB());
  ResetCodeGen();
  Write({PushWA, {"\tnop"}, {"\tnop"}, {"\tnop"}, {"\tnop"}});
  EXPECT_FALSE(EmitPopWB());
}

TEST_F(PushPopEliminationTest, ALongIntoLBReadsProgramMemoryIntoLBOrIsCopiedByTheRuntime) {
  Directives.RegTrack = false;
  // Here a program-memory read into LA is followed by a push. Popping into LB turns the call into
  // __LDLCLB and deletes the push.
  Write({{"\t.ldwi Z,M|C"}, {"\t.callz __LDLCLA"}, PushLA});
  EXPECT_FALSE(EmitPopLB());
  EXPECT_EQ(Tail(), (Lines_t{"\t.ldwi Z,M|C", "\t.callz __LDLCLB"}));
  EXPECT_EQ(CodeGen.ExternList.Names(), Lines_t{"__LDLCLB"});

  ResetCodeGen();
  Directives.RegTrack = true;
  CodeGen.RegUseBlock = "@M|P";
  // When the line before the push is not that call, the push becomes a call to __MOVLBLA in its
  // place. With RegTrack on, a RegAdd line naming the block is added after the following lines.
  Write({{"\t.PopLA", LineTag::PopLA}, PushLA, {"\tnop"}});
  EXPECT_FALSE(EmitPopLB());
  EXPECT_EQ(Tail(), (Lines_t{"\t.PopLA", "\t.call __MOVLBLA", "\tnop", "\tRegAdd @M|P,#__MOVLBLA"}));
  EXPECT_EQ(CodeGen.ExternList.Names(), Lines_t{"__MOVLBLA"});
}

} // namespace

namespace {

// Sequences the peephole rewrites, run on the simulator: the registers must hold what the
// push and pop would have left there.
TEST_F(PushPopEliminationTest, RewrittenSequencesComputeWhatThePushAndPopWould) {
  Directives.RegTrack = false;
  DeviceDefinition.AdvancedLpm = false;
  EmitRawLine("\tLink 0,0100H");
  for (const std::string& line : StackSetupLines())
    EmitRawLine(line);
  // A long in program memory read into LA and pushed, then popped into LB: read into LB.
  EmitLine(".ldwi Z,CONSTANT");
  EmitLine(".callz __LDLCLA");
  UseExternName("__LDLCLA");
  EmitTagged(LineTag::PushLA, ".PushLA");
  EXPECT_FALSE(EmitPopLB());
  EmitRawLine("\tmov R2,R20");
  // A byte pushed, R16 loaded anew, then the byte popped into R20.
  EmitLine("ldi R16,05AH");
  EmitTagged(LineTag::PushBA, ".PushBA");
  // R16 is loaded again with $C3 after the push, so the rewrite must copy $5A into R20 ahead of
  // that load.
  EmitLine("ldi R16,0C3H");
  EXPECT_FALSE(EmitPopBB());
  // An address pushed from Z and popped into WA.
  EmitLine(".ldwi Z,01234H");
  EmitTagged(LineTag::PushZ, ".PushZ");
  // Z's $1234 must land in WA as R16 = $34 and R17 = $12.
  EXPECT_FALSE(EmitPopWA());
  EmitRawLine("\tcli");
  EmitRawLine("\tsleep");
  EmitRawLine("CONSTANT:");
  EmitRawLine("\tDB 1,2,3,4");
  EmitRawLine("\tEND");
  // __LDLCLB is added by the rewrite, and only one .callz of it may appear.
  ASSERT_EQ(CodeGen.ExternList.Names(), (Lines_t{"__LDLCLA", "__LDLCLB"}));
  const Lines_t lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t.callz __LDLCLB"), 1);

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(BuildAndRun(avr));
  EXPECT_EQ(avr.Register(2), 1);
  EXPECT_EQ(avr.Register(21), 2);
  EXPECT_EQ(avr.Register(22), 3);
  EXPECT_EQ(avr.Register(23), 4);
  EXPECT_EQ(avr.Register(20), 0x5A);
  EXPECT_EQ(avr.Register(16), 0x34);
  EXPECT_EQ(avr.Register(17), 0x12);
  // $08FF is the ATmega328P's last RAM address. A push left behind by a rewrite would leave the
  // stack pointer lower.
  EXPECT_EQ(avr.StackPointer(), 0x08FF);
}

} // namespace
