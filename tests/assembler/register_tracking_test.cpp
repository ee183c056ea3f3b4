/*
 * Checks the register-tracking directives REGUSE, REGEND, REGADD and REGNOT and the .PUSH/.POP
 * pseudo-ops by feeding single lines to their handlers through the fixture's Line helper.
 * MarkRegisterUsed stands in for an instruction that uses a register: it adds that register's bit
 * to the variable made current by the last REGUSE, until REGEND ends it. Masks are read back from
 * RegisterTracking.TrackingList by qualified name. A local name is found as "!!A" plus the name in
 * module 1 and as "!!B" plus the name in module 2, while "#G" keeps its own name.
 */
#include "assembler/asm_errors.h"
#include "assembler/code_emission.h"
#include "assembler/register_tracking.h"
#include "directive_fixture.h"

namespace {

class RegisterTrackingTest : public TDirectiveFixture {
protected:
  void SetUp() override {
    TDirectiveFixture::SetUp();
    // Clears tracking after the fixture's setup, so every test starts with an empty list and no
    // current variable.
    ClearRegisterTracking();
  }

  // Finds a qualified name and returns its mask. A missing name fails the test and yields 0 rather
  // than indexing the list with -1.
  uint32_t MaskOf(const std::string& fullName) {
    const int32_t index = FindTrackingVariable(fullName);
    EXPECT_GE(index, 0) << fullName;
    return index < 0 ? 0 : RegisterTracking.TrackingList[static_cast<size_t>(index)].Mask;
  }
};

} // namespace

TEST_F(RegisterTrackingTest, LocalNamesBelongToTheirModuleGlobalNamesAreShared) {
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "X"));
  MarkRegisterUsed(1);
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "#G"));
  MarkRegisterUsed(2);
  EnterModule(2);
  ResetModuleTracking();
  MarkRegisterUsed(30); // nothing is current at the start of a module
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "X"));
  MarkRegisterUsed(3);
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "#G"));
  MarkRegisterUsed(4);
  ASSERT_TRUE(Line(AsmDirectiveREGEND, ""));
  MarkRegisterUsed(5);

  // Two X entries, one per module, and the single shared #G; R5 was marked after REGEND and went
  // nowhere.
  EXPECT_EQ(RegisterTracking.TrackingList.size(), 3u);
  EXPECT_EQ(MaskOf("!!AX"), RegisterBitMasks[1]);
  EXPECT_EQ(MaskOf("!!BX"), RegisterBitMasks[3]);
  // #G collects R2 from module 1 and R4 from module 2.
  EXPECT_EQ(MaskOf("#G"), RegisterBitMasks[2] | RegisterBitMasks[4]);
}

TEST_F(RegisterTrackingTest, PushAndPopSaveExactlyTheTrackedRegistersAndReportThem) {
  AssemblerPass.SourceFileList = {"/p/MAIN.ASM", "/p/ISR.ASM"};
  // Pass 1: the .PUSH before the variable's REGUSE emits nothing.
  ASSERT_TRUE(Line(AsmPseudoPUSH, "INT1"));
  // Pass 1 cannot know INT1's set at its .PUSH, so nothing is emitted and the location counter
  // stays at 0.
  EXPECT_EQ(AsmSegments.LocationCounter, 0);
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "INT1"));
  MarkRegisterUsed(16);
  MarkRegisterUsed(5);
  ASSERT_TRUE(Line(AsmDirectiveREGEND, ""));
  // R7 is marked after REGEND, so it is not among the registers saved below.
  MarkRegisterUsed(7);
  EXPECT_TRUE(RegisterTracking.InterruptReport.empty());

  // The final pass: the set is known at the .PUSH; file 2 is ISR.ASM (numbers are index + 1).
  StartPass(BuildFinalPass, true);
  AssemblerPass.SourceFileNumber = 2;
  AssemblerPass.SourceLineNumber = 7;
  ASSERT_TRUE(Line(AsmPseudoPUSH, "INT1"));
  AssemblerPass.SourceLineNumber = 11;
  ASSERT_TRUE(Line(AsmPseudoPOP, "INT1"));
  // Pushes go in ascending register order and pops in reverse, so each register gets its own value
  // back; four two-byte words give a location counter of 8.
  EXPECT_EQ(WordAt(0), 0x925F); // PUSH R5
  EXPECT_EQ(WordAt(2), 0x930F); // PUSH R16
  EXPECT_EQ(WordAt(4), 0x910F); // POP R16
  EXPECT_EQ(WordAt(6), 0x905F); // POP R5
  EXPECT_EQ(AsmSegments.LocationCounter, 8);
  EXPECT_EQ(RegisterTracking.InterruptReport,
            (TTextLines{"Interrupt_Entry at line 8, File ISR.ASM", "Saved R5 R16 ", "Interrupt_Exit at line 12, File ISR.ASM",
                        "Restored R16 R5 "}));

  // An unknown variable: the entry line only, nothing emitted, no error.
  ASSERT_TRUE(Line(AsmPseudoPUSH, "NOBODY"));
  EXPECT_EQ(AsmSegments.LocationCounter, 8);
  // The unknown name added only its entry line to the four lines above.
  EXPECT_EQ(RegisterTracking.InterruptReport.size(), 5u);
  EXPECT_FALSE(Line(AsmPseudoPUSH, "A,B")) << "exactly one operand";
}

TEST_F(RegisterTrackingTest, RegAddAndRegNotCombineSets) {
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "CALLEE"));
  MarkRegisterUsed(24);
  MarkRegisterUsed(25);
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "CALLER"));
  MarkRegisterUsed(16);
  // ## stands for the current variable, CALLER, which gains CALLEE's R24 and R25 to hold R16, R24
  // and R25.
  ASSERT_TRUE(Line(AsmDirectiveREGADD, "##,CALLEE"));
  ASSERT_TRUE(Line(AsmDirectiveREGNOT, "##,R25"));
  // R25 was removed through ## and R16 is removed here by its bare number, leaving CALLER with R24
  // while CALLEE keeps both of its registers.
  ASSERT_TRUE(Line(AsmDirectiveREGNOT, "CALLER,16"));
  EXPECT_EQ(MaskOf("!!ACALLER"), RegisterBitMasks[24]);
  EXPECT_EQ(MaskOf("!!ACALLEE"), RegisterBitMasks[24] | RegisterBitMasks[25]);
  EXPECT_FALSE(Line(AsmDirectiveREGADD, "CALLER CALLEE")) << "a comma must follow the first name";
}

TEST_F(RegisterTrackingTest, UndefinedVariables) {
  struct TCase {
    const char* Name;
    void (*Handler)();
    const char* Operands;
    uint16_t Pass;
    bool SingleFile;
    const char* Message; // "" when the line is accepted
    const char* Box;
  };
  // In pass 1 an undefined name is accepted, because a later REGUSE may still define it. From pass
  // 2 on it is an error unless SingleFileMode is set. ## fails even in pass 1, because no variable
  // is current.
  const TCase cases[] = {
      {"REGNOT pass 1", AsmDirectiveREGNOT, "LATER,R1", 1, false, "", ""},
      {"REGNOT pass 2", AsmDirectiveREGNOT, "NONE,R1", 2, false, "Register tracking variable not defined", ""},
      {"REGNOT single file", AsmDirectiveREGNOT, "NONE,R1", 2, true, "", ""},
      {"REGADD pass 1", AsmDirectiveREGADD, "NONE,KNOWN", 1, false, "", ""},
      {"REGADD undefined target", AsmDirectiveREGADD, "NONE,KNOWN", 2, false, "Register tracking variable not defined", "!!ANONE -1"},
      {"REGADD undefined source", AsmDirectiveREGADD, "KNOWN,NONE", 2, false, "Register tracking variable not defined", ""},
      {"REGADD single file", AsmDirectiveREGADD, "KNOWN,NONE", 2, true, "", ""},
      {"no current variable", AsmDirectiveREGNOT, "##,R16", 1, false, "No current tracking variable active (##)", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearRegisterTracking();
    Recorder.Messages.clear();
    Recorder.MessageBoxes.clear();
    StartPass(c.Pass);
    AssemblerPass.SingleFileMode = c.SingleFile;
    // KNOWN is defined and closed in every case, so no variable is current when the tested line
    // runs.
    ASSERT_TRUE(Line(AsmDirectiveREGUSE, "KNOWN"));
    ASSERT_TRUE(Line(AsmDirectiveREGEND, ""));
    const bool accepted = Line(c.Handler, c.Operands);
    EXPECT_EQ(accepted, std::string(c.Message).empty());
    EXPECT_EQ(FirstMessage(), c.Message);
    if (std::string(c.Box).empty()) {
      EXPECT_TRUE(Recorder.MessageBoxes.empty());
    } else {
      ASSERT_EQ(Recorder.MessageBoxes.size(), 1u);
      EXPECT_EQ(Recorder.MessageBoxes[0].Text, c.Box);
    }
  }
}

TEST_F(RegisterTrackingTest, RegisterOperandsGivenAsValues) {
  ASSERT_TRUE(Line(AsmDirectiveREGUSE, "V"));
  MarkRegisterUsed(7);
  MarkRegisterUsed(8);
  // Here 39 keeps its low five bits, 39 - 32 = 7, so REGNOT takes out R7 and leaves R8.
  ASSERT_TRUE(Line(AsmDirectiveREGNOT, "V,39")) << "a value keeps its low five bits before the final pass";
  EXPECT_EQ(MaskOf("!!AV"), RegisterBitMasks[8]);
  StartPass(BuildFinalPass, true);
  // In the final pass, -1 is refused instead of being cut to five bits.
  EXPECT_FALSE(Line(AsmDirectiveREGNOT, "V,-1"));
  EXPECT_EQ(FirstMessage(), "Value not in range for register (0-31)");
}
