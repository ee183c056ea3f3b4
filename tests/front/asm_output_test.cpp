/*
 * Checks the writers of assembler text: how a name list is broken into prefixed lines, how names
 * match regardless of case, and how the emit helpers shape lines, tags, the instruction count and
 * register-use lines. The fixture tests share one code generator through CodeGenTest, and
 * ResetCodeGen empties it between the two halves of a test.
 */
#include "codegen/codegen_fixture.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"

namespace {

// Adds the names in order; a name that matches an earlier one apart from case is dropped, as the
// NameList test shows.
TNameList Names(const std::vector<std::string>& names) {
  TNameList list;
  for (const std::string& name : names)
    list.Add(name);
  return list;
}

struct TNameLineCase {
  const char* Behaviour;
  std::vector<std::string> Names;
  std::vector<std::string> Lines;
};

TEST(NameListLines, BreakAfterEightNamesOrPastSeventyCharacters) {
  const std::string n60(60, 'N');
  // The prefix is eight characters, so the 60-character name brings a line to 68: ",abcdef" takes
  // it to 75, past 70, and "xy" opens a new line, while ",a" reaches exactly 70 and ",c" still
  // joins it.
  const TNameLineCase cases[] = {
      {"an empty list writes nothing, not even the empty line", {}, {}},
      {"five names share one line, then the empty line",
       {"a", "b", "c", "d", "e"},
       {" EXTERN a,b,c,d,e", ""}},
      {"exactly eight names complete the line; only the empty line follows",
       {"a", "b", "c", "d", "e", "f", "g", "h"},
       {" EXTERN a,b,c,d,e,f,g,h", ""}},
      {"a ninth name starts a second line",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i"},
       {" EXTERN a,b,c,d,e,f,g,h", " EXTERN i", ""}},
      {"the name that takes the line past 70 stays on it; the next starts a new line",
       {n60, "abcdef", "xy"},
       {" EXTERN " + n60 + ",abcdef", " EXTERN xy", ""}},
      {"a line of exactly 70 characters stays open",
       {n60, "a", "c"},
       {" EXTERN " + n60 + ",a,c", ""}},
  };
  for (const TNameLineCase& c : cases)
    EXPECT_EQ(BuildNameListLines(" EXTERN ", Names(c.Names)), c.Lines) << c.Behaviour;
}

TEST(NameList, LookupIgnoresCaseAndKeepsTheFirstSpelling) {
  TNameList list;
  EXPECT_TRUE(list.Add("__notInt"));
  EXPECT_FALSE(list.Add("__NotInt"));
  EXPECT_TRUE(list.Add("HeapPtr"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"__notInt", "HeapPtr"}));
}

using AsmOutputTest = CodeGenTest;

// Only the plain nop adds to InstrCount; the tagged line, the raw label and the RegAdd line do
// not, and Tag counts from 0 over all lines.
TEST_F(AsmOutputTest, WritersCountOnlyUntaggedInstructionLines) {
  CodeGen.RegUseBlock = "@M|P";
  EmitLine("nop");
  EmitTagged(LineTag::PushWA, ".PushWA");
  EmitRawLine("@@1:");
  EmitRegAdd("#__x");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\tnop", "\t.PushWA", "@@1:", "\tRegAdd @M|P,#__x"}));
  EXPECT_EQ(CodeGen.AsmOutput.Tag(1), LineTag::PushWA);
  EXPECT_EQ(CodeGen.AsmOutput.Tag(3), LineTag::None);
  EXPECT_EQ(CodeGen.InstrCount, 1);
}

TEST_F(AsmOutputTest, RuntimeCallsNameTheRoutineOnceAndTrackRegisters) {
  CodeGen.RegUseBlock = "@M|P";
  EmitRuntimeCall("__notInt");
  EmitRuntimeCall(Runtime::ExtendInt, false);
  // The third call still writes its own spelling, but the extern list keeps the earlier __notInt,
  // and only the three calls add to InstrCount.
  EmitRuntimeCall("__NotInt");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\t.callz __notInt", "\tRegAdd @M|P,#__notInt",
                                               "\t.call __ExtendInt", "\tRegAdd @M|P,#__ExtendInt",
                                               "\t.callz __NotInt", "\tRegAdd @M|P,#__NotInt"}));
  EXPECT_EQ(CodeGen.InstrCount, 3);
  EXPECT_EQ(CodeGen.ExternList.Names(), (std::vector<std::string>{"__notInt", "__ExtendInt"}));

  ResetCodeGen();
  // With RegTrack off, the call is written without its RegAdd line.
  Directives.RegTrack = false;
  EmitRuntimeCall("__notInt");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\t.callz __notInt"}));
}

TEST_F(AsmOutputTest, ExternLinesComeFirstThenGlobalLinesAtTheTop) {
  EmitLine("CODE");
  AddGlobalName("@M");
  UseExternName("HeapPtr");
  UseExternName("_ADRCache_");
  // The global list is emitted before the extern list yet stands below it, so each list goes above
  // the lines already written.
  EmitGlobalList();
  EmitExternList();
  EXPECT_EQ(Lines(), (std::vector<std::string>{" EXTERN HeapPtr,_ADRCache_", "", " GLOBAL @M", "",
                                               "\tCODE"}));
}

} // namespace
