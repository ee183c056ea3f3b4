/*
 * Feeds whole source lines through the line assembler in a build fixture and checks the results.
 * The tests cover label and operand syntax, macro storage and expansion, the intermediate RSL
 * records each pass writes, error reporting and the pending-event calls made during assembly. Most
 * checks compare the first message the fixture recorded, where an empty string means the line was
 * accepted. Macro cases read the INC operands back from the pass-1 records to see which body lines
 * were expanded and with what arguments.
 */
#include "asm_build_fixture.h"

#include "assembler/asm_errors.h"
#include "assembler/labels.h"
#include "base/line_text.h"

#include <regex>

using TLineAssembler = TAsmBuildFixture;

namespace {

// The operands of the INC records that pass 1 wrote, in order.
std::vector<std::string> IncOperands(const TTextLines& records) {
  std::vector<std::string> result;
  // The doubled escapes yield a regex matching a literal backslash. It finds an INC mnemonic field
  // followed by a D4 field and captures the text of the T field after it.
  const std::regex inc("<\\\\M" + std::to_string(mnINC) + R"(><\\D4><\\T([^>]*)>)");
  for (const std::string& r : records) {
    std::smatch m;
    if (std::regex_search(r, m, inc))
      result.push_back(m[1]);
  }
  return result;
}

} // namespace

TEST_F(TLineAssembler, LabelsMnemonicsAndOperandSyntax) {
  // A label must start in column one: with a leading space, LOOP is read as a mnemonic. A
  // lower-case label is found in upper case. A space before the comma is a syntax error but one
  // after it is not. An IFTRUE left open gives the unbalanced-if message.
  struct TCase {
    std::vector<std::string> Lines;
    const char* Label;    // defined label ("" = none)
    const char* Message;  // first message ("" = accepted)
  } cases[] = {
      {{"LOOP: NOP"}, "LOOP", ""},
      {{"LOOP NOP"}, "LOOP", ""},
      {{"loop:"}, "LOOP", ""},
      {{" LOOP NOP"}, "", "Not a Mnemonic or Directive"},
      {{";LOOP NOP"}, "", ""},
      {{"\tLDI R16,5"}, "", ""},
      {{"\tLDI R16, 5"}, "", ""},
      {{"\tLDI R16 ,5"}, "", "Syntax error"},
      {{"\tNOP 5"}, "", "Syntax error"},
      {{"\tNOP ; 5"}, "", ""},
      {{"X: NOP", "X: NOP"}, "X", "Multiple definition of this label: X"},
      {{"X: NOP", "X:"}, "X", "Multiple definition of this label: X"},
      {{"\tIFTRUE 1", "\tNOP"}, "", "Unbalanced \"if\" statement in source"},
      {{"\tMACRO"}, "", "Syntax error"},
      {{"L: NOP", "\tMACRO", "\tINC @1", "ENDMACRO"}, "L", "Syntax error"},
      {{"\tCODE"}, "", ""},
  };
  for (const TCase& c : cases) {
    Recorder.Messages.clear();
    AssembleLines(c.Lines);
    EXPECT_EQ(FirstMessage(), c.Message) << c.Lines.back();
    // The label is looked up only when the case names one.
    if (*c.Label != '\0') {
      EXPECT_GE(FindModuleLabel(1, c.Label), 0) << c.Lines.back();
    }
  }
  // A handler slot that nothing filled refuses its line instead of failing.
  Recorder.Messages.clear();
  AsmHandlerTable[mnSWAP] = nullptr;
  AssembleLines({"\tSWAP R1"});
  EXPECT_EQ(FirstMessage(), "Syntax error");
}

TEST_F(TLineAssembler, LabelOnlyLineWritesItsRecordAtOnce) {
  AssembleLines({"\tNOP", "THERE:", "\tNOP"});
  ASSERT_EQ(AssemblerPass.RslLines.size(), 3u);
  // The label-only line writes its record at once, so it lands between the two NOP records, with
  // the label in the T field and the source text in the O field.
  EXPECT_EQ(AssemblerPass.RslLines[1], "<\\D1><\\TTHERE><\\D5><\\N><\\OTHERE:>");
}

TEST_F(TLineAssembler, MacroDefinitionAndExpansion) {
  // Each @n is replaced by the n-th comma-separated argument, so TWICE r16 yields two INC records
  // with operand R16. Expansions that call themselves or keep growing are stopped with a message
  // naming the macro.
  struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Incs;  // operands of the INC lines assembled
    const char* Message;
  } cases[] = {
      {"both body lines substituted, next line normal",
       {"TWICE MACRO", "\tINC @1", "\tINC @1", "\tENDMACRO", "\tTWICE r16", "\tINC R2"},
       {"R16", "R16", "R2"},
       ""},
      {"blank body lines dropped, ENDMACRO found anywhere in a line",
       {"M MACRO", "", "\tINC @2", "  endmacro ; done", "\tM R1,R2"},
       {"R2"},
       ""},
      {"ten arguments: the first nine are used",
       {"M MACRO", "\tINC @9", "\tENDMACRO", "\tM R1,R2,R3,R4,R5,R6,R7,R8,R9,R10"},
       {"R9"},
       ""},
      {"a call inside a body replaces the rest of that body",
       {"INNER MACRO", "\tINC R5", "\tENDMACRO", "OUTER MACRO", "\tINC R4", "\tINNER", "\tINC R6",
        "\tENDMACRO", "\tOUTER", "\tINC R7"},
       {"R4", "R5", "R7"},
       ""},
      {"an empty body expands to nothing",
       {"E MACRO", "\tENDMACRO", "\tE", "\tINC R3"}, {"R3"}, ""},
      {"@ followed by something else than 1 to 9",
       {"M MACRO", "\tINC @0", "\tENDMACRO", "\tM R1"}, {}, "Syntax error during macro expansion"},
      {"argument number beyond the arguments given",
       {"M MACRO", "\tINC @3", "\tENDMACRO", "\tM R1,R2"}, {}, "Macro argument number not defined"},
      {"label on the last body line",
       {"M MACRO", "\tINC R1", "L: INC R1", "\tENDMACRO", "\tM"}, {"R1"},
       "Labels not permitted inside Macros"},
      {"macro defined inside a body",
       {"M MACRO", "\tMACRO", "\tENDMACRO", "\tM"}, {}, "Labels not permitted inside Macros"},
      {"unknown name", {"\tNOMACRO R1"}, {}, "Not a Mnemonic or Directive"},
      {"a macro that calls itself", {"M MACRO", "\tINC R1", "\tM", "\tENDMACRO", "\tM"}, {},
       "Macro expansion does not end: M"},
      {"a macro that calls itself with its argument doubled",
       {"GROW MACRO", "\tGROW @1@1", "\tENDMACRO", "\tGROW X"}, {}, "Macro expansion too long: GROW"},
      {"a long chain of long lines",
       {"WIDE MACRO", "\tWIDE @1,@1,@1,@1,@1,@1,@1,@1", "\tENDMACRO", "\tWIDE " + std::string(400, 'Y')}, {},
       "Macro expansion too long: WIDE"},
  };
  for (const TCase& c : cases) {
    // Clearing the store stops macros defined in one case from being found in the next.
    MacroStore.clear();
    Recorder.Messages.clear();
    AssembleLines(c.Lines);
    EXPECT_EQ(FirstMessage(), c.Message) << c.Name;
    if (*c.Message == '\0') {
      // The INC operands are compared only for cases that were accepted.
      EXPECT_EQ(IncOperands(AssemblerPass.RslLines.Lines()), c.Incs) << c.Name;
    }
  }
}

TEST_F(TLineAssembler, AMacroStoredWithoutBodyExpandsToNothing) {
  // LONE was stored by its name alone (its MACRO line ended its source); NEXT follows it.
  MacroStore = {"LONE", "NEXT", "\xFF\tINC R9", "\xFF ENDMACRO"};
  AssembleLines({"\tLONE", "\tINC R3"});
  EXPECT_EQ(FirstMessage(), "");
  EXPECT_EQ(IncOperands(AssemblerPass.RslLines.Lines()), std::vector<std::string>{"R3"});
  MacroStore.clear();
}

TEST_F(TLineAssembler, MacroExpansionIsRecordedBetweenStartAndEndRecords) {
  // Each call writes a D7 record numbered by the macro counter, then its expanded lines, then a D8
  // record carrying the last expanded line. The label on "L: M R2" gets its own D1 record before
  // the call.
  AssembleTwoPasses({"M MACRO", "\tINC @1", "\tENDMACRO", "\tM R1", "L: M R2", "\tNOP"});
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  const TTextLines rsl = LoadTextFile(Dir / "MAIN.RSL");
  const TTextLines expected = {
      "<\\D7><\\T1><\\N><\\O\tM R1>",
      "<\\D9><\\F1><\\S4><\\D2>" + MnemonicField(mnINC) + "<\\D4><\\TR1><\\N><\\O\tINC R1>",
      "<\\D8><\\N><\\O\tINC R1>",
      "<\\D1><\\TL><\\D5><\\N><\\OL: M R2>",
      "<\\D7><\\T2><\\N><\\OL: M R2>",
      "<\\D9><\\F1><\\S5><\\D2>" + MnemonicField(mnINC) + "<\\D4><\\TR2><\\N><\\O\tINC R2>",
      "<\\D8><\\N><\\O\tINC R2>",
      "<\\D9><\\F1><\\S5><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O\tNOP>",
  };
  EXPECT_EQ(rsl, expected);
  EXPECT_EQ(AsmModule.MacroCounter, 2);
  // The code counter is 6 because INC, INC and NOP are one word each, two bytes apiece.
  EXPECT_EQ(AsmSegments.CodeCounter, 6);
}

TEST_F(TLineAssembler, PendingEventsRunEvery16SourceLinesButNotForRecords) {
  TTextLines lines(40, "\tNOP");
  lines[20] = "\tINCLUDE PART.INC";
  WriteLines("PART.INC", TTextLines(20, "\tNOP"));
  AssembleLines(lines, 1);
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  // Module lines 0, 16, 32; include lines 0, 16.
  EXPECT_EQ(Recorder.PendingEventCalls, 5);
  Recorder.PendingEventCalls = 0;
  // Feeding the pass-1 records back in as pass 2 input makes no pending-event calls.
  AssembleLines(AssemblerPass.RslLines.Lines(), 2);
  EXPECT_EQ(Recorder.PendingEventCalls, 0);
}

TEST_F(TLineAssembler, OnlyTheFirstErrorIsShownWithThePassContext) {
  AssemblerPass.PassNumber = 1;
  AssemblerPass.SourceMode = true;
  LineText.CurrentLine = "\tBAD";
  // Only the first error is recorded, followed by its source line with the tab expanded to spaces.
  // The second AsmError adds nothing.
  AsmError(AsmErr::UnknownMnemonic);
  AsmError(AsmErr::SyntaxError);
  EXPECT_EQ(Recorder.Messages, (std::vector<std::string>{"Not a Mnemonic or Directive", "        BAD"}));

  Recorder.Messages.clear();
  // Resetting the pass state lets the RSL error in pass 3 count as a first error again.
  AssemblerPass = TAssemblerPass{};
  AssemblerPass.PassNumber = 3;
  AssemblerPass.CurrentModuleFile = "/some/where/LIB.RSL";
  AsmModule.LineIndex = 4;
  AsmModule.IncludeActive = false;
  LineText.CurrentLine = "<\\D2><\\M1>";
  LineText.AsmErrorText = "Missing Mnemonic ID";
  AsmError(AsmErr::BadRslLine);
  EXPECT_EQ(Recorder.Messages,
            (std::vector<std::string>{"Error in RSL on line 5: Missing Mnemonic ID",
                                      "File: LIB.RSL   Line #5", "<\\D2><\\M1>"}));
}

TEST_F(TLineAssembler, AssembleFileRunsTwoPassesAndWritesOnlyTheIntermediateModule) {
  // A single file may use an external it never defines and may name a library without error.
  // Assembling it writes ONE.RSL with one record per line and no ROM image, and it sets
  // SingleFileMode.
  WriteLines("ONE.ASM", {"\tEXT NOBODY", "\tLDI R16,NOBODY", "\tLIBRARY OTHER"});
  AssembleFile(Dir / "ONE.ASM");
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  EXPECT_EQ(Recorder.Messages,
            (std::vector<std::string>{"Assemble: " + Dir / "ONE.ASM", "Processing pass 1",
                                      "Processing pass 2", "Completed. No fatal errors..."}));
  EXPECT_EQ(ReadLines("ONE.RSL").size(), 3u);
  EXPECT_FALSE(FileExists(Dir / "OUT.ROM"));
  EXPECT_TRUE(AssemblerPass.SingleFileMode);

  Recorder.Messages.clear();
  Recorder.OpenPages = {Dir / "TWO.ASM"};
  WriteLines("TWO.ASM", {"\tNOP", "\tLDI R16,MISSING"});
  AssembleFile(Dir / "TWO.ASM");
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  // The error of the second pass shows the source line its record was assembled from.
  EXPECT_EQ(Recorder.Messages.back(), ExpandTabs("\tLDI R16,MISSING"));
  ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(Recorder.ErrorMarks[0].Line, 2);
}

TEST_F(TLineAssembler, EveryModuleStartsWithDeviceEquatesAndCpuLabelsThatAreNoChanges) {
  // The device equates and CPU labels are entered before the first line, and entering them counts
  // as no change. Setting SmallStack gives LARGESTACK 0 and setting HasMult gives CPUHASMULTIPLY
  // 1.
  Globals.Options.SmallStack = true;
  Globals.Options.HasMult = true;
  AssembleLines({"\tLDI R16,PORTB+LARGESTACK+CPUHASMULTIPLY"});
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  const auto value = [](const char* name) {
    const int32_t index = FindModuleLabel(1, name);
    return index < 0 ? -1 : AsmLabels.LabelTable[static_cast<size_t>(index)].Value;
  };
  EXPECT_EQ(value("PORTB"), 0x18);
  EXPECT_EQ(value("LARGESTACK"), 0);
  EXPECT_EQ(value("CPUHASMULTIPLY"), 1);
  EXPECT_EQ(AsmLabels.LabelChangeCount, 0);
  EXPECT_EQ(Globals.DeviceName, "TESTCHIP");
}
