// Whole builds of small hand-written projects through LinkProject with the real handlers: code
// placed across modules and segments, labels shared between modules, and the errors a user sees.
// Instruction words are checked against GNU avr-as where it is installed.

#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/line_assembler.h"
#include "assembler_reset.h"
#include "gnu_avr_tools.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds small projects in a temporary directory with the real handlers. SetUp resets the
// assembler and points the exe directory at Dir/exe/, where it writes the device include that the
// project list names; TearDown puts the saved exe directory back. Build itself does not reset the
// assembler, so state left by one build carries into the next one within a test.
class SegmentsAndLabelsBuild : public ::testing::Test {
protected:
  void SetUp() override {
    ResetAssemblerForBuild();
    savedExeDir_ = ExeDir();
    SetExeDir(Dir / "exe/");
    Dir.Write("exe/Lib/DEVICE.INC", ".DEVICE TESTCHIP\r\n.IODEF\r\n.EQU PORTB = $18\r\n");
  }
  void TearDown() override { SetExeDir(savedExeDir_); }

  // Writes the modules (name, lines) and builds them in this order.
  void Build(const std::vector<std::pair<std::string, std::vector<std::string>>>& modules) {
    // The project list holds the project name, its directory, the target and the device include,
    // followed by the module names in build order.
    Globals.ProjectList = {"PROJ", Dir.Path(), "Standard Targets", "DEVICE.INC"};
    for (const auto& [name, lines] : modules) {
      std::string text;
      for (const std::string& line : lines)
        text += line + "\r\n";
      Dir.Write(name, text);
      Globals.ProjectList.push_back(name);
    }
    LinkProject();
  }

  std::vector<uint8_t> Rom() const {
    const std::string bytes = ReadFileBytes(Dir / "OUT.ROM");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  // The words of a GNU-syntax program, or an empty list when the tools are missing.
  std::vector<uint8_t> GnuBytes(const std::vector<std::string>& lines) {
    std::vector<uint16_t> words;
    std::string diagnostics;
    // An empty result tells the caller to skip the comparison with the GNU tools.
    if (!GnuAvrToolsAvailable())
      return {};
    EXPECT_TRUE(AssembleWithGnu(lines, 0, words, diagnostics)) << diagnostics;
    std::vector<uint8_t> bytes;
    // Each word is stored low byte first, as in the ROM image: 0xD003 becomes 0x03, 0xD0.
    for (uint16_t w : words) {
      bytes.push_back(static_cast<uint8_t>(w));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
  }

  bool HasMessage(const std::string& text) const {
    const auto& m = Recorder.Messages;
    // A message counts only when it equals the whole text.
    return std::find(m.begin(), m.end(), text) != m.end();
  }

  std::string Messages() const {
    std::string all;
    for (const std::string& m : Recorder.Messages)
      all += m + "\n";
    return all;
  }

  TTempDir Dir;
  TScopedRecorder Scope;
  // Bound to the recorder inside Scope, which is declared above it and so is built first.
  TRecordingWindowServices& Recorder = Scope.Recorder;

private:
  std::string savedExeDir_;
};

TEST_F(SegmentsAndLabelsBuild, ExportedLabelsAndOrgPlaceCodeAcrossModules) {
  Build({{"MAIN.ASM", {"\tEXT FUNC", "START:\tRCALL FUNC", "\tRJMP START"}},
         {"LIB.ASM", {"\tGLOBAL FUNC", "\tNOP", "\tORG 2", "FUNC:\tRET"}}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  // The library starts at byte 4; its ORG 2 is word 2 of the module, byte 4 + 4.
  const std::vector<uint8_t> expected = {0x03, 0xD0, 0xFE, 0xCF, 0x00, 0x00,
                                         0xFF, 0xFF, 0x08, 0x95};
  // RCALL FUNC at word 0 reaches word 4 with offset 3 (0xD003) and RJMP START jumps back 2
  // (0xCFFE). The library's NOP fills bytes 4 and 5, the gap bytes 6 and 7 stay 0xFF, and RET sits
  // at bytes 8 and 9.
  EXPECT_EQ(Rom(), expected);
  const auto gnu = GnuBytes({"start: rcall func", "rjmp start", "nop", ".org 8, 0xff",
                             "func: ret"});
  if (!gnu.empty()) {
    EXPECT_EQ(Rom(), gnu);
  }
}

TEST_F(SegmentsAndLabelsBuild, CodespPlacesCodeAfterTheConstantsOfThePreviousPass) {
  Build({{"MAIN.ASM",
          {"\tRJMP GO", "\tCONST", "MSG:\tDB 'ABC'", "\tCODESP", "GO:\tNOP", "\tRJMP GO"}}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  EXPECT_TRUE(HasMessage("Fitting attempt 1")) << "GO moves once the constants are known";
  EXPECT_TRUE(Recorder.MessageBoxes.empty()) << "CODESP was declared";
  // Bytes 2 to 4 hold ABC and byte 5 pads the odd count, so GO is word 3. RJMP GO from word 0 has
  // offset 2 (0xC002), and RJMP GO from word 4 jumps back 2 (0xCFFE).
  const std::vector<uint8_t> expected = {0x02, 0xC0, 'A', 'B', 'C', 0x00,
                                         0x00, 0x00, 0xFE, 0xCF};
  EXPECT_EQ(Rom(), expected);
  const auto gnu =
      GnuBytes({"rjmp go", ".byte 0x41, 0x42, 0x43, 0", "go: nop", "rjmp go"});
  if (!gnu.empty()) {
    EXPECT_EQ(Rom(), gnu);
  }
}

TEST_F(SegmentsAndLabelsBuild, TheNextBuildStartsWithTheConstantEndOfTheLastOne) {
  const std::vector<std::string> lines = {"\tRJMP GO", "\tCONST", "\tDB 1,2", "\tCODESP",
                                          "GO:\tNOP"};
  Build({{"MAIN.ASM", lines}});
  EXPECT_TRUE(HasMessage("Fitting attempt 1"));
  Recorder.Messages.clear();
  // Build runs again without a reset, so its first pass starts from the end of the constants that
  // the previous build found, and no fitting attempt is needed.
  Build({{"MAIN.ASM", lines}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  EXPECT_FALSE(HasMessage("Fitting attempt 1")) << "pass 1 already placed GO behind the constants";
}

TEST_F(SegmentsAndLabelsBuild, QuotedOperandsKeepTheirCaseAndQuotesThroughEveryPass) {
  Build({{"MAIN.ASM", {"\tDB 'It''s', '>', 'a'+1, ','", "\tCODESP"}}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  // The doubled quote gives one quote, '>' and the quoted comma are plain bytes, and 'a'+1 is 'b';
  // the seven bytes are padded to eight.
  EXPECT_EQ(Rom(), (std::vector<uint8_t>{'I', 't', '\'', 's', '>', 'b', ',', 0}));
}

TEST_F(SegmentsAndLabelsBuild, EepromDataGoesToItsOwnImage) {
  Build({{"MAIN.ASM", {"\tNOP", "\tE2DATA", "\tDB 1,2,3", "\tCODE", "\tCODESP"}}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  // The EEPROM bytes go to PROJ.E2R without padding, while the NOP stays in the ROM image.
  EXPECT_EQ(ReadFileBytes(Dir / "PROJ.E2R"), std::string("\x01\x02\x03", 3));
  EXPECT_TRUE(HasMessage("E2ROM size: 3 bytes. (For image)"));
}

TEST_F(SegmentsAndLabelsBuild, BuildErrorsOfPlacementAndLabels) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, std::vector<std::string>>> Modules;
    const char* Message;
  };
  const TCase cases[] = {
      {"EEPROM data past its image",
       {{"MAIN.ASM", {"\tE2DATA", "\tORG 65535", "\tDB 1,2"}}},
       "Byte allocated ouside of memory range"},
      {"ABS past the code image",
       {{"MAIN.ASM", {"\tABS 255999", "\tNOP"}}},
       "Byte allocated ouside of memory range"},
      {"an import nobody exports",
       {{"MAIN.ASM", {"\tEXT NOBODY", "\tRJMP NOBODY"}}},
       "External identifier not defined global: NOBODY"},
      {"an export never defined",
       {{"MAIN.ASM", {"\tEXT HALF", "\tRJMP HALF"}}, {"LIB.ASM", {"\tGLOBAL HALF", "\tNOP"}}},
       "Global label never defined"},
      {"two exports of one name",
       {{"MAIN.ASM", {"\tGLOBAL START", "START:\tNOP"}},
        {"LIB.ASM", {"\tGLOBAL START", "START:\tNOP"}}},
       "Global label multiple definition - START"},
      {"a name nobody defines",
       {{"MAIN.ASM", {"\tRJMP NOWHERE"}}},
       "Identifier not defined: NOWHERE"},
      {"ORG of a register",
       {{"MAIN.ASM", {"\tORG R5"}}},
       "Unsupported argument for ORG directive"},
      {"two CODESP in a pass",
       {{"MAIN.ASM", {"\tCODESP", "\tCODESP"}}},
       "Multiple use of CODESP not valid"},
  };
  // Only the messages are cleared between cases. Each Build rewrites MAIN.ASM and the project
  // list, and each failing build must also report "Code creation not completed".
  for (const auto& c : cases) {
    Recorder.Messages.clear();
    Build(c.Modules);
    EXPECT_TRUE(HasMessage(c.Message)) << c.Name << "\n" << Messages();
    EXPECT_TRUE(HasMessage("Code creation not completed")) << c.Name;
  }
}

// Compiled code and the runtime library read constants through .LPM with a 16-bit address in
// Z: as LPM it reaches the first 64 KB, as ELPM (EXLPM +) the 64 KB bank that RAMPZ selects.
// A build whose constants lie beyond what its reads reach stops, naming where they lie, instead
// of writing code that reads other bytes.
TEST_F(SegmentsAndLabelsBuild, ConstantsOutOfReachOfTheirReadsStopTheBuild) {
  struct TCase {
    const char* Name;
    bool NoConst;
    std::vector<std::string> Source;
    const char* Message;  // "" when the build succeeds
  };
  const char* const above = "Constants at 18000H to 18003H lie above 64 KB, which LPM cannot read: "
                            "compile with {#E+} and set RAMPZ";
  // EXLPM + makes .LPM an ELPM read until EXLPM -, so the second case fails on its last .LPM. DW
  // 1,2 takes four bytes, so at $FFFE it spans 0FFFEH to 10001H. ORG counts words, so ORG $8000
  // puts the data at byte 10000H. Hand-written LPM and ELPM, and a .LPM in a false IFTRUE block,
  // are not checked.
  const TCase cases[] = {
      {"LPM reads of constants above 64 KB", false, {"\tCONST $18000", "\tDW 1,2", "\tCODE", "\t.LPM"}, above},
      {"an LPM read among ELPM reads", false,
       {"\tEXLPM +", "\tCONST $18000", "\tDW 1,2", "\tCODE", "\t.LPM", "\tEXLPM -", "\t.LPM R16,Z"}, above},
      {"ELPM reads of constants above 64 KB", false,
       {"\tEXLPM +", "\tCONST $18000", "\tDW 1,2", "\tCODE", "\t.LPM", "\t.LPM R16,Z+"}, ""},
      {"ELPM reads of constants across the 64 KB boundary", false,
       {"\tEXLPM +", "\tCONST $FFFE", "\tDW 1,2", "\tCODE", "\t.LPM"},
       "Constants at 0FFFEH to 10001H cross a 64 KB boundary: a read of program memory reaches one 64 KB bank"},
      {"LPM reads of constants below 64 KB", false, {"\tCONST $8C", "\tDW 1,2", "\tCODE", "\t.LPM"}, ""},
      {"hand-written reads are the writer's own", false,
       {"\tCONST $18000", "\tDW 1,2", "\tCODE", "\tLPM", "\tELPM R5,Z"}, ""},
      {"a read in a false IF block", false,
       {"\tCONST $18000", "\tDW 1,2", "\tCODE", "\tIFTRUE 0", "\t.LPM", "\tENDIF"}, ""},
      // Without a CONST segment the compiler writes its constants as data lines of the code.
      {"NoConst data lines above 64 KB", true, {"\tORG $8000", "\tDW 1,2", "\t.LPM"},
       "Constants at 10000H to 10003H lie above 64 KB, which LPM cannot read: compile with {#E+} and set RAMPZ"},
      {"data lines of code are no constants with a CONST segment", false, {"\tORG $8000", "\tDW 1,2", "\t.LPM"}, ""},
  };
  for (const TCase& c : cases) {
    Recorder.Messages.clear();
    // Removing the ROM left by the previous case lets the checks below tell whether this build
    // wrote one.
    DeleteFileAnyCase(Dir / "OUT.ROM");
    // NoConst is a global option, so each case sets it.
    Globals.Options.NoConst = c.NoConst;
    Build({{"MAIN.ASM", c.Source}});
    if (*c.Message == '\0') {
      EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << c.Name << "\n" << Messages();
      EXPECT_TRUE(FileExists(Dir / "OUT.ROM")) << c.Name;
      continue;
    }
    EXPECT_TRUE(HasMessage(c.Message)) << c.Name << "\n" << Messages();
    // The failure summary must be the last message.
    EXPECT_EQ(Recorder.Messages.back(), "Code creation not completed") << c.Name;
    EXPECT_FALSE(FileExists(Dir / "OUT.ROM")) << c.Name;
  }
}

TEST_F(SegmentsAndLabelsBuild, CodeBehindAnOddDataByteStartsAfterThePadByte) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Source;
    std::vector<std::string> Gnu;
    std::vector<uint8_t> Bytes;
  };
  // DB 1 is padded with a zero byte, so the label that follows lands on word 2. In the last case
  // MSG names byte 1, the second byte of the pair, so LDI R16,MSG loads 1 (0xE001).
  const TCase cases[] = {
      {"a label alone on its line, then code",
       {"\tRJMP FWD", "\tDB 1", "FWD:", "\tNOP", "\tRJMP FWD", "\tCODESP"},
       {"rjmp fwd", ".byte 1, 0", "fwd: nop", "rjmp fwd"},
       {0x01, 0xC0, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xCF}},
      {"a label on the instruction's line, behind three bytes",
       {"\tRCALL SUB", "\tDB 1,2,3", "SUB:\tRET", "\tCODESP"},
       {"rcall sub", ".byte 1, 2, 3, 0", "sub: ret"},
       {0x02, 0xD0, 0x01, 0x02, 0x03, 0x00, 0x08, 0x95}},
      {"a label before an exported name and a comment, then code",
       {"\tRJMP GO", "\tDB 7", "GO:", "\tGLOBAL GO", "; here", "\tRJMP GO", "\tCODESP"},
       {"rjmp go", ".byte 7, 0", "go: rjmp go"},
       {0x01, 0xC0, 0x07, 0x00, 0xFF, 0xCF}},
      // On a data line the label names the byte that the pairing puts behind the pending one.
      {"a label on the next data line",
       {"\tDB 1", "MSG:\tDB 2", "\tLDI R16,MSG", "\tCODESP"},
       {".byte 1, 2", "ldi r16, 1"},
       {0x01, 0x02, 0x01, 0xE0}},
  };
  for (const TCase& c : cases) {
    Recorder.Messages.clear();
    Build({{"MAIN.ASM", c.Source}});
    ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << c.Name << "\n" << Messages();
    EXPECT_EQ(Rom(), c.Bytes) << c.Name;
    const auto gnu = GnuBytes(c.Gnu);
    if (!gnu.empty()) {
      EXPECT_EQ(Rom(), gnu) << c.Name;
    }
  }
}

TEST_F(SegmentsAndLabelsBuild, DefGivesANameANewValueAtEachDefinition) {
  Build({{"MAIN.ASM",
          {"\tNOP", "CNT\tDEF 0", "\tLDI R16,CNT", "CNT\tDEF CNT+1", "CNT\tDEF CNT+1",
           "\tLDI R17,CNT", "\tRJMP NEXT", "NEXT:\tLDI R18,CNT", "\tCODESP"}}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  // CNT is 0 at the first LDI (0xE000) and 2 after the two DEFs, so both later LDIs load 2
  // (0xE012, 0xE022), including the one after NEXT. RJMP NEXT has offset 0.
  const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0xE0, 0x12, 0xE0,
                                         0x00, 0xC0, 0x22, 0xE0};
  EXPECT_EQ(Rom(), expected);
  const auto gnu = GnuBytes({"nop", "ldi r16, 0", "ldi r17, 2", "rjmp next", "next: ldi r18, 2"});
  if (!gnu.empty()) {
    EXPECT_EQ(Rom(), gnu);
  }
}

TEST_F(SegmentsAndLabelsBuild, LongDataAndNameListsAssembleThroughEveryPass) {
  std::string bytes;
  std::string words;
  std::string names;
  std::vector<uint8_t> expected;
  for (int i = 1; i <= 40; ++i) {
    bytes += (i > 1 ? "," : "") + std::to_string(i);
    expected.push_back(static_cast<uint8_t>(i));
  }
  // Thirteen words, 0x100 to 0x10C, follow the forty bytes, each stored low byte first as i, 1.
  for (int i = 0; i < 13; ++i) {
    words += (i > 0 ? "," : "") + std::to_string(0x100 + i);
    expected.push_back(static_cast<uint8_t>(i));
    expected.push_back(1);
  }
  for (int i = 0; i < 15; ++i)
    names += (i > 0 ? "," : "") + std::string("N") + std::to_string(i);
  // LIB exports N0 to N14 with EQU values 0 to 14, and MAIN reads them through one EXT list.
  std::vector<std::string> exporter = {"\tGLOBAL " + names};
  for (int i = 0; i < 15; ++i)
    exporter.push_back("N" + std::to_string(i) + "\tEQU " + std::to_string(i));
  Build({{"MAIN.ASM", {"TABLE:\tDB " + bytes, "\tDW " + words, "\tEXT " + names,
                       "\tLDI R16,N14", "\tLDI R17,TABLE+39", "\tCODESP"}},
         {"LIB.ASM", exporter}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  // LDI R16,N14 loads 14 (0xE00E). TABLE is byte 0, so TABLE+39 is 39 = 0x27 and LDI R17 encodes
  // as 0xE217.
  expected.insert(expected.end(), {0x0E, 0xE0, 0x17, 0xE2});
  EXPECT_EQ(Rom(), expected);
  const auto gnu = GnuBytes({"table: .byte " + bytes, ".word " + words, "ldi r16, 14",
                             "ldi r17, table+39"});
  if (!gnu.empty()) {
    EXPECT_EQ(Rom(), gnu);
  }
}

TEST_F(SegmentsAndLabelsBuild, ModulesWithTheirOwnStartDoNotClash) {
  Build({{"MAIN.ASM", {"START:\tRJMP START"}}, {"LIB.ASM", {"\tNOP", "START:\tRJMP START"}}});
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << Messages();
  // Each START is local to its module. MAIN's RJMP is word 0, and LIB's own RJMP is word 2, after
  // its NOP; both jump to themselves (0xCFFF).
  const std::vector<uint8_t> expected = {0xFF, 0xCF, 0x00, 0x00, 0xFF, 0xCF};
  EXPECT_EQ(Rom(), expected);
}

}  // namespace
