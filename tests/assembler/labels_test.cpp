/*
 * Drives the assembler's label table through a fixture that holds its global state. The tests
 * cover definitions across passes, change counting, refused definitions, local-label
 * qualification, reference marks, symbol-file lines and the export and import of names between
 * modules. StartPass begins each pass again while the table keeps its entries, so later passes
 * compare values instead of adding entries. Both helpers treat a negative index from
 * FindModuleLabel as not found.
 */
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler_pass_fixture.h"

namespace {

class LabelsTest : public TAssemblerPassFixture {
protected:
  // Falling back to 0 after a failed lookup lets the test report a failure instead of indexing the
  // table with a negative number.
  int32_t ValueOf(const std::string& name) {
    const int32_t index = FindModuleLabel(AssemblerPass.ModuleNumber, name);
    EXPECT_GE(index, 0) << name;
    return index < 0 ? 0 : AsmLabels.LabelTable[index].Value;
  }
  // Uses the same guard as ValueOf, returning entry 0 rather than reading out of range. It takes
  // the module as an argument for the two-module tests.
  const TAsmLabel& EntryOf(int module, const std::string& name) {
    const int32_t index = FindModuleLabel(module, name);
    EXPECT_GE(index, 0) << name;
    return AsmLabels.LabelTable[index < 0 ? 0 : index];
  }
};

TEST_F(LabelsTest, ValuesAreCountedAsChangesAcrossPasses) {
  DefineLabel("START:", 0, false);
  DefineLabel("NEXT", 10, false);
  EXPECT_EQ(AsmLabels.LabelCount, 2);
  // In pass one every new entry counts as a change, so two definitions give a change count of 2.
  EXPECT_EQ(AsmLabels.LabelChangeCount, 2) << "new entries count as changes";
  EXPECT_TRUE(AsmLabels.LabelsChanged);
  EXPECT_EQ(ValueOf("START"), 0) << "the final colon is no part of the name";

  StartPass(2);
  DefineLabel("START", 0, false);
  DefineLabel("NEXT", 10, false);
  EXPECT_FALSE(AsmLabels.LabelsChanged);
  EXPECT_EQ(AsmLabels.LabelChangeCount, 0);

  StartPass(3);
  DefineLabel("START", 0, false);
  // NEXT moving from 10 to 12 is the only change in pass 3, and LabelPreviousValue keeps the 10 it
  // replaced.
  DefineLabel("NEXT", 12, false);
  EXPECT_TRUE(AsmLabels.LabelsChanged);
  EXPECT_EQ(AsmLabels.LabelChangeCount, 1);
  EXPECT_EQ(AsmLabels.LabelPreviousValue, 10);
  EXPECT_EQ(ValueOf("NEXT"), 12);
  EXPECT_EQ(AsmLabels.LabelCount, 2) << "later passes enter nothing";
}

TEST_F(LabelsTest, ASecondDefinitionInPassOneIsFlagged) {
  DefineLabel("TWICE", 1, false);
  EXPECT_FALSE(AsmLabels.LabelRedefined);
  // A repeated definition in pass one adds no entry and keeps the first value in
  // LabelPreviousValue; only the flag marks it.
  DefineLabel("TWICE", 2, false);
  EXPECT_TRUE(AsmLabels.LabelRedefined);
  EXPECT_EQ(AsmLabels.LabelPreviousValue, 1);
  EXPECT_EQ(AsmLabels.LabelCount, 1);
}

TEST_F(LabelsTest, RefusedDefinitionsReportTheirErrors) {
  struct TCase {
    const char* Name;
    uint16_t Pass;
    bool InMacro;
    bool Global;
    const char* Message;
  };
  const TCase cases[] = {
      {":", 1, false, false, "Syntax error"},
      {"", 1, false, true, "Syntax error"},
      {"INSIDE", 1, true, false, "Labels not permitted inside Macros"},
      {"INSIDE", 1, true, true, "Labels not permitted inside Macros"},
      {"$", 1, false, false, "Label may not be $ (reserved)"},
      {"$:", 1, false, true, "Label may not be $ (reserved)"},
      {"NEWCOMER", 2, false, false, "Label not found during multiple pass"},
  };
  // Messages and InMacro are reset for each case because the fixture state carries over from one
  // loop iteration to the next.
  for (const auto& c : cases) {
    Recorder.Messages.clear();
    // The NEWCOMER case runs in pass 2, where a name not entered in pass 1 is an error rather than
    // a new entry.
    StartPass(c.Pass);
    AsmModule.InMacro = c.InMacro;
    if (c.Global)
      DefineGlobalLabel(c.Name);
    else
      DefineLabel(c.Name, 5, false);
    EXPECT_EQ(FirstMessage(), c.Message) << c.Name;
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised) << c.Name;
    AsmModule.InMacro = false;
  }
  EXPECT_EQ(AsmLabels.LabelCount, 0);
}

TEST_F(LabelsTest, TheLabelAfterTheTableIsFullIsRefused) {
  // MaxLabels definitions fill the table without error.
  for (int i = 0; i < MaxLabels; ++i)
    DefineLabel("L" + std::to_string(i), i, false);
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
  DefineLabel("ONEMORE", 1, false);
  EXPECT_EQ(FirstMessage(), "Too many labels in project");
  // Code after the error in the same line must not write past the table.
  DefineLabel("ANDANOTHER", 2, false);
  // Two labels offered past the limit raise the count only to MaxLabels + 1.
  EXPECT_EQ(AsmLabels.LabelCount, MaxLabels + 1);
}

TEST_F(LabelsTest, LocalLabelsAreQualifiedByTheLastGlobalLabel) {
  // With '_' as the local character, "_1" is stored under the last global label, so it becomes
  // LOOP_1 and later NEXT_1. A lookup in pass 2 qualifies the name the same way.
  AsmModule.LocalLabelChar = '_';
  AsmModule.LastGlobalLabel = "LOOP";
  DefineLabel("_1", 4, false);
  AsmModule.LastGlobalLabel = "NEXT";
  DefineLabel("_1", 8, false);
  EXPECT_EQ(ValueOf("LOOP_1"), 4);
  EXPECT_EQ(ValueOf("NEXT_1"), 8);
  StartPass(2);
  AsmModule.LocalLabelChar = '_';
  AsmModule.LastGlobalLabel = "NEXT";
  EXPECT_EQ(ResolveLabelValue("_1"), 8);
  AsmModule.LastGlobalLabel = "LOOP";
  EXPECT_EQ(ResolveLabelValue("_1"), 4);
  // Without a local-label character "_1" is a name of its own.
  AsmModule.LocalLabelChar = ' ';
  // Because it is not found, the lookup yields 0 and marks the line as having an undefined term.
  EXPECT_EQ(ResolveLabelValue("_1"), 0);
  EXPECT_TRUE(AsmLine.UndefinedPending);
}

TEST_F(LabelsTest, ALabelAfterAnOddDataRunNamesTheByteAfterThePendingOne) {
  EmitDataByte(1);
  EmitDataByte(2);
  // Bytes 1 and 2 took addresses 0 and 1, and byte 3 is waiting for address 2 while the location
  // counter already reads 3, so AFTER gets 3.
  EmitDataByte(3);  // pending: it will take address 2
  AsmLine.LineStartAddress = AsmSegments.LocationCounter;
  DefineLabel("AFTER", AsmLine.LineStartAddress, false);
  EXPECT_EQ(ValueOf("AFTER"), 3);
  // Byte 4 fills address 3, leaving AFTER on the address it named.
  EmitDataByte(4);
  EXPECT_EQ(AsmSegments.LocationCounter, 4);
  EXPECT_EQ(ValueOf("AFTER"), 3) << "a data byte took the place behind the pending one";
  // Code behind a pending byte starts after the pad byte, and so does its label.
  EmitDataByte(5);
  AsmLine.LineStartAddress = AsmSegments.LocationCounter;
  DefineLabel("CODE", AsmLine.LineStartAddress, false);
  EmitWord(0x0000);
  EXPECT_EQ(ValueOf("CODE"), 6);
  EXPECT_EQ(AsmSegments.LocationCounter, 8);
}

TEST_F(LabelsTest, ReferencedMarksCountOutsideIfRefBlocksInPassOne) {
  DefineLabel("USED", 1, false);
  DefineLabel("GUARDED", 2, false);
  ResolveLabelValue("USED");
  // Inside an IfRef block in pass one a lookup leaves Referenced unset. In pass 2 the same lookup
  // sets it.
  AsmModule.IfRefActive = true;
  ResolveLabelValue("GUARDED");
  EXPECT_TRUE(EntryOf(1, "USED").Referenced);
  EXPECT_FALSE(EntryOf(1, "GUARDED").Referenced);
  StartPass(2);
  AsmModule.IfRefActive = true;
  ResolveLabelValue("GUARDED");
  EXPECT_TRUE(EntryOf(1, "GUARDED").Referenced);
}

TEST_F(LabelsTest, SkippedLinesNeitherDefineNorLookUp) {
  AsmModule.SkippingLines = true;
  DefineLabel("HIDDEN", 1, false);
  EXPECT_EQ(AsmLabels.LabelCount, 0);
  StartPass(2);
  AsmModule.SkippingLines = true;
  EXPECT_EQ(ResolveLabelValue("HIDDEN"), 0);
  EXPECT_FALSE(AsmLine.UndefinedPending);
}

TEST_F(LabelsTest, SymbolLinesForReferencedLabelsInTheFinalPass) {
  // Only a label looked up in an earlier pass gets a symbol line in the final pass. The prefix is
  // C before AsmDirectiveDATA and D after it, and the value is printed as eight hex digits, so -1
  // shows as FFFFFFFF.
  Globals.Options.WriteSym = true;
  DefineLabel("ENTRY", 0x1234, false);
  DefineLabel("UNUSED", 1, false);
  ResolveLabelValue("ENTRY");
  StartPass(3, true);
  DefineLabel("ENTRY", 0x1234, false);
  EXPECT_EQ(AsmLine.SymLabelLine, "C:00001234 ENTRY");
  AsmLine.SymLabelLine.clear();
  DefineLabel("UNUSED", 1, false);
  EXPECT_EQ(AsmLine.SymLabelLine, "");
  AsmDirectiveDATA();
  DefineLabel("ENTRY", -1, false);
  EXPECT_EQ(AsmLine.SymLabelLine, "D:FFFFFFFF ENTRY");
}

// Two modules of one build: module 1 defines and exports, module 2 imports.
class TwoModuleLabelsTest : public LabelsTest {
protected:
  // Replays one pass of a two-module build. Module 1 defines START and SHARED and exports them
  // together with NEVER, which it never defines. Module 2 defines its own START and imports
  // module2Ext. Label lists are created only in pass 1, and later passes take the names from
  // recorded operands instead.
  void AssembleBoth(uint16_t pass, const std::string& module2Ext) {
    StartPass(pass);
    if (pass == 1)
      CreateModuleLabelList(1);
    DefineLabel("START", 0x40, false);
    DefineLabel("SHARED", 0x80, false);
    SourceOperands("START, SHARED, NEVER");
    if (pass != 1)
      RecordOperands({{"START", true}, {"SHARED", true}, {"NEVER", false}});
    AsmDirectiveGLOBAL();
    EXPECT_FALSE(AsmLine.SyntaxPending);
    EnterModule(2);
    if (pass == 1)
      CreateModuleLabelList(2);
    DefineLabel("START", 0x100, false);  // a module's own START: no clash
    SourceOperands(module2Ext);
    if (pass != 1)
      RecordOperands({{module2Ext, false}});
    AsmDirectiveEXT();
    EXPECT_FALSE(AsmLine.SyntaxPending);
  }
};

TEST_F(TwoModuleLabelsTest, ImportedNamesResolveToTheExportingModule) {
  AssembleBoth(1, "SHARED");
  EXPECT_EQ(ResolveLabelValue("SHARED"), 0) << "pass 1: an external is 0";
  // Module 2's own START wins over module 1's START at 0x40.
  EXPECT_EQ(ResolveLabelValue("START"), 0x100);
  AssembleBoth(2, "SHARED");
  EXPECT_EQ(ResolveLabelValue("SHARED"), 0x80);
  EXPECT_TRUE(EntryOf(1, "SHARED").Referenced) << "the exporting module's entry";
  EXPECT_TRUE(Recorder.Messages.empty());
}

TEST_F(TwoModuleLabelsTest, ImportErrorsNameTheTerm) {
  struct TCase {
    const char* Name;
    bool SingleFile;
    const char* Message;
    int32_t Value;
  };
  const TCase cases[] = {
      {"NOBODY", false, "External identifier not defined global: NOBODY", 0},
      {"NEVER", false, "Global label never defined", 0},
      // One file assembled alone takes label-table entry 0 for an unexported name.
      {"NOBODY", true, "", 0x40},
  };
  for (const auto& c : cases) {
    Recorder.Messages.clear();
    // A fresh label state per case lets both passes run on an empty table.
    AsmLabels = TAsmLabelState{};
    // In single-file mode the unexported name falls through to entry 0, which is module 1's START
    // at 0x40, and no message is given.
    AssemblerPass.SingleFileMode = c.SingleFile;
    AssembleBoth(1, c.Name);
    AssembleBoth(2, c.Name);
    AsmLine.TermText = c.Name;  // the expression reader leaves the name it read here
    EXPECT_EQ(ResolveLabelValue(c.Name), c.Value) << c.Name;
    EXPECT_EQ(FirstMessage(), c.Message) << c.Name;
  }
}

TEST_F(TwoModuleLabelsTest, ExportingANameTwiceInABuildIsAnError) {
  AssembleBoth(1, "SHARED");
  SourceOperands("START");
  // START was already exported inside AssembleBoth, so exporting it again in the same build is
  // reported.
  AsmDirectiveGLOBAL();
  EXPECT_EQ(FirstMessage(), "Global label multiple definition - START");
}

TEST_F(LabelsTest, LabelDirectivesAcceptEmptyListsAndOnlyReadInLaterPasses) {
  SourceOperands("");
  AsmDirectiveEXT();
  EXPECT_FALSE(AsmLine.SyntaxPending);
  // Names may be separated by a space or a comma, so "A B,C" enters three external entries.
  SourceOperands("A B,C");
  AsmDirectiveEXT();
  EXPECT_EQ(AsmLabels.LabelCount, 3);
  EXPECT_TRUE(EntryOf(1, "B").IsExternal);
  // In pass 2 the directives still read their names, moving the scan position to 3, but they add
  // no entries and build no global list.
  StartPass(2);
  RecordOperands({{"A", false}});
  AsmDirectiveEXT();
  AsmDirectiveGLOBAL();
  EXPECT_EQ(AsmLabels.LabelCount, 3);
  EXPECT_TRUE(AsmLabels.GlobalLabelList.empty());
  EXPECT_EQ(AsmLine.ScanPosition, 3) << "the names were read";
}

}  // namespace
