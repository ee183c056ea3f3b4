#include "asm_build_fixture.h"

#include "assembler/asm_errors.h"
#include "platform/file_writer.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstdlib>

using TBuildDriver = TAsmBuildFixture;

// Points the user's cache folder into the test's folder for the scope.
class TScopedCacheHome {
public:
  explicit TScopedCacheHome(const std::string& folder) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    hadOld_ = old != nullptr;
    old_ = hadOld_ ? old : "";
    setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  }
  ~TScopedCacheHome() {
    if (hadOld_)
      setenv("XDG_CACHE_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }

private:
  bool hadOld_;
  std::string old_;
};

TEST_F(TBuildDriver, OneModuleWithoutForwardReferencesRunsThreePassesAndReportsEveryPhase) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"START: LDI R16,$10", "\tNOP"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  const std::string f = Dir.Path();
  const std::vector<std::string> expected = {
      "Assembly phase, creating RSL files (where required)",
      "Validation and mapping phase",
      "Fitting attempt succeeded",
      "Code creation phase",
      "MAIN.ASM at start Code 0000H Data 00H",
      "Link: MAIN.RSL",
      "MAIN.ASM at end Code 0004H Data 00H",
      "Code merging complete. No Errors",
      "Created " + f + "OUT.ROM",
      "Created " + f + "OUT.hex",
      "Created " + f + "PROJ.REF",
      "ROM size  : 4 bytes",
      "E2ROM size: 0 bytes. (For image)",
  };
  EXPECT_EQ(Recorder.Messages, expected);
  EXPECT_EQ(CodeImage[0], 0x00);
  EXPECT_EQ(CodeImage[1], 0xE1);
  EXPECT_EQ(CodeImage[4], 0xFF);
  EXPECT_TRUE(FileExists(Dir / "OUT.ROM"));
  EXPECT_EQ(ReadLines("PROJ.REF"), TTextLines{"No conditional code on reference in project"});
  // The intermediate module of pass 1, and the CODESP warning of a project without one.
  EXPECT_EQ(ReadLines("MAIN.RSL"),
            (TTextLines{"<\\D9><\\F1><\\S0><\\D1><\\TSTART><\\D2>" + MnemonicField(mnLDI) +
                            "<\\D3><\\TR16><\\D4><\\T$10><\\N><\\OSTART: LDI R16,$10>",
                        "<\\D9><\\F1><\\S1><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O\tNOP>"}));
  ASSERT_EQ(Recorder.MessageBoxes.size(), 1u);
  EXPECT_EQ(Recorder.MessageBoxes[0].Text.rfind("Warning: Your project does not have a constant "
                                                "section declared with \"CODESP\".", 0),
            0u);
}

TEST_F(TBuildDriver, ForwardJumpThatGrowsNeedsOneFittingAttempt) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\t.JMP THERE", "\tNOP", "\tNOP", "\tNOP", "\tNOP", "\tNOP", "THERE:",
                          "\tNOP"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  const int validation = MessageIndex("Validation and mapping phase");
  const int attempt = MessageIndex("Fitting attempt 1");
  ASSERT_GE(validation, 0);
  ASSERT_EQ(attempt, validation + 1);  // labels changed in pass 2: no success line after it
  EXPECT_EQ(Recorder.Messages[static_cast<size_t>(attempt) + 1], "Fitting attempt succeeded");
  EXPECT_EQ(Recorder.Messages[static_cast<size_t>(attempt) + 2], "Code creation phase");
  EXPECT_EQ(CountMessagesStartingWith("Fitting attempt "), 2);
  EXPECT_EQ(MessageIndex("ROM size  : 16 bytes") >= 0, true);
}

TEST_F(TBuildDriver, LabelsThatNeverSettleFailTheBuildInsteadOfWritingStaleCode) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\t.CALL THERE", "\tNOP", "\tNOP", "\tNOP", "\tNOP", "THERE: NOP"});
  Globals.Options.WriteSym = true;
  Globals.Options.COFFEnabled = true;
  Globals.Options.OBJEnabled = true;
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  // Passes 3 to 49 each report the label that moved; pass 50 is the code creation phase.
  EXPECT_EQ(CountMessagesStartingWith("Fitting attempt ended with 1 unresolved references"), 47);
  EXPECT_GE(MessageIndex("Code creation phase"), 0);
  EXPECT_GE(MessageIndex("Label values still changed in the code creation phase (1 changes)"), 0);
  EXPECT_EQ(Recorder.Messages.back(), "Code creation not completed");
  EXPECT_EQ(MessageIndex("Code merging complete. No Errors"), -1);
  // No file of the final pass or of the outputs is written or named as written.
  EXPECT_EQ(CountMessagesStartingWith("Created "), 0);
  for (const char* name : {"OUT.ROM", "OUT.hex", "PROJ.REF", "PROJ.SYM", "PROJ.obj", "PROJ.COF", "PROJ.CF1"})
    EXPECT_FALSE(FileExists(Dir / name)) << name;
}

TEST_F(TBuildDriver, LibraryLinesAppendModulesAssembledAfterTheProjectModulesInEveryPass) {
  const TScopedCacheHome cacheHome(Dir / "cache");
  SetProject({"A.ASM", "B.ASM"});
  WriteLines("A.ASM", {"\tLIBRARY RUNTIME", "\tLIBRARY runtime", "\tNOP"});
  WriteLines("B.ASM", {"\tNOP"});
  Dir.Write("exe/Lib/RUNTIME.Asm", "\tNOP\r\n\tNOP\r\n");
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  const std::string runtime = ResolveFileName(Dir / "exe/Lib/RUNTIME.Asm");
  EXPECT_EQ(AssemblerPass.SourceFileList,
            (TTextLines{Dir / "A.ASM", Dir / "B.ASM", runtime}));
  EXPECT_EQ(AssemblerPass.LinkList.size(), 7u);
  EXPECT_EQ(AssemblerPass.LinkList.back(), "RUNTIME.ASM");
  EXPECT_EQ(AssemblerPass.MaxModuleNumber, 3);  // the appended module is module 3
  EXPECT_GE(MessageIndex("RUNTIME.ASM at start Code 0004H Data 00H"), 0);
  EXPECT_GE(MessageIndex("RUNTIME.ASM at end Code 0008H Data 00H"), 0);
  // The library module's intermediate module goes to the user's cache, not the program folder.
  EXPECT_FALSE(FileExists(Dir / "exe/Lib/RUNTIME.RSL"));
  EXPECT_EQ(AssemblerPass.CurrentModuleFile.rfind(Dir / "cache/quillon/rsl/", 0), 0u)
      << AssemblerPass.CurrentModuleFile;
  EXPECT_TRUE(FileExists(AssemblerPass.CurrentModuleFile));
}

TEST_F(TBuildDriver, ModulesAreSearchedBesideTheProjectThenInLibThenInDefault) {
  struct TCase {
    const char* Entry;
    std::vector<std::string> Files;  // relative to the temporary folder
    const char* Found;               // the file assembled in pass 1 ("" = not found)
  } cases[] = {
      {"M.ASM", {"M.ASM", "exe/Lib/M.Asm"}, "M.ASM"},
      {"M.PAS", {"M.PAS", "M.ASM"}, "M.ASM"},
      {"M", {"M.Asm", "M.RSL"}, "M.Asm"},
      {"M", {"M.RSL", "exe/Lib/M.Asm"}, "M.RSL"},
      {"M.ASM", {"exe/Lib/M.Asm", "exe/Default/M.Asm"}, "exe/Lib/M.Asm"},
      {"M.ASM", {"exe/Lib/M.RSL", "exe/Default/M.Asm"}, "exe/Lib/M.RSL"},
      {"M.ASM", {"exe/Default/M.RSL"}, "exe/Default/M.RSL"},
      {"M.ASM", {"exe/Default/m.asm"}, "exe/Default/m.asm"},
      {"M.ASM", {"exe/Other/M.Asm"}, ""},
  };
  const std::string rsl = "<\\D9><\\F1><\\S0><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O NOP>\r\n";
  for (const TCase& c : cases) {
    TTempDir dir;
    SetExeDir(dir / "exe/");
    for (const std::string& file : c.Files)
      dir.Write(file, ExtractFileExt(file) == ".RSL" ? rsl : "\tNOP\r\n");
    Globals.ProjectList = {"PROJ", dir.Path(), "", "DEVICE.INC", c.Entry};
    Recorder.Messages.clear();
    LinkProject();
    if (*c.Found == '\0') {
      EXPECT_TRUE(AssemblerPass.AsmErrorRaised) << c.Entry;
      EXPECT_EQ(Recorder.Messages.front(), "Assembly phase, creating RSL files (where required)");
      EXPECT_EQ(Recorder.Messages[1], "File \"" + dir.Path() + c.Entry + "\" cannot be located");
      EXPECT_EQ(Recorder.Messages[2], "Code creation not completed");
      continue;
    }
    EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << c.Entry << " " << c.Found;
    ASSERT_EQ(AssemblerPass.SourceFileList.size(), 1u) << c.Found;
    EXPECT_EQ(AssemblerPass.SourceFileList[0], dir / c.Found);
  }
}

TEST_F(TBuildDriver, MissingOrVanishedFilesEndTheBuildWithACannotBeLocatedLine) {
  // A Pascal entry whose assembly text was never written.
  SetProject({"MAIN.PAS"});
  Dir.Write("MAIN.PAS", "program Main; begin end.\r\n");
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  EXPECT_GE(MessageIndex("File \"" + Dir.Path() + "MAIN.ASM\" cannot be located"), 0);
  EXPECT_GE(MessageIndex("Code creation not completed"), 0);

  // An intermediate module deleted while the build lets pending events run.
  struct TDeletingRecorder : TRecordingWindowServices {
    std::string Victim;
    void ProcessPendingEvents() override {
      if (AssemblerPass.PassNumber == 2)
        DeleteFileAnyCase(Victim);
    }
  } deleting;
  deleting.Victim = Dir / "MAIN.RSL";
  SetWindowServices(&deleting);
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tNOP"});
  LinkProject();
  SetWindowServices(&Recorder);
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  const auto& m = deleting.Messages;
  EXPECT_NE(std::find(m.begin(), m.end(), "File \"" + Dir.Path() + "MAIN.RSL\" cannot be located"),
            m.end());
  EXPECT_EQ(m.back(), "Code creation not completed");

  // A module listed as its intermediate file, which vanishes before a later pass: the module is
  // looked for again and missed under the name the project gives it.
  SetProject({"LIB.ASM"});
  WriteLines("LIB.ASM", {"\tNOP"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  DeleteFileAnyCase(Dir / "LIB.ASM");
  deleting.Victim = Dir / "LIB.RSL";
  deleting.Messages.clear();
  SetWindowServices(&deleting);
  SetProject({"MAIN.ASM", "lib.rsl"});
  LinkProject();
  SetWindowServices(&Recorder);
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  EXPECT_NE(std::find(m.begin(), m.end(), "File \"" + Dir.Path() + "lib.rsl\" cannot be located"), m.end())
      << m.back();
}

// A write of an intermediate module that fails part-way stops the build in pass 1, with the file
// named, and leaves the previous file as it was.
TEST_F(TBuildDriver, AnIntermediateModuleThatCannotBeWrittenStopsTheBuildAfterPassOne) {
  SetProject({"FIRST.ASM", "SECOND.ASM"});
  WriteLines("FIRST.ASM", {"\tNOP"});
  WriteLines("SECOND.ASM", {"\tNOP", "\tNOP"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  const TTextLines firstRecords = ReadLines("FIRST.RSL");

  WriteLines("FIRST.ASM", {"\tNOP", "\tSLEEP"});
  for (const char* failing : {"FIRST.RSL", "SECOND.RSL"}) {
    Recorder.Messages.clear();
    WriteFaultForTests = [&](const std::string& name) { return ExtractFileName(name) == failing; };
    LinkProject();
    WriteFaultForTests = nullptr;
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised) << failing;
    const std::vector<std::string> expected = {
        "Assembly phase, creating RSL files (where required)",
        "Cannot write to file " + Dir.Path() + failing,
        "Code creation not completed",
    };
    EXPECT_EQ(Recorder.Messages, expected);
    if (std::string(failing) == "FIRST.RSL") {
      EXPECT_EQ(ReadLines("FIRST.RSL"), firstRecords);
    }
  }
  EXPECT_EQ(ReadLines("SECOND.RSL").size(), 2u);
}

TEST_F(TBuildDriver, FirstErrorOfPassOneIsShownWithItsLineAndMarkedInTheEditor) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tNOP", "\tnop", "\tbogus r1", "\tFOO"});
  Recorder.OpenPages = {"other.pas", Dir / "main.asm"};
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  const std::vector<std::string> expected = {
      "Assembly phase, creating RSL files (where required)",
      "Not a Mnemonic or Directive",
      "        BOGUS R1",
      "Code creation not completed",
  };
  EXPECT_EQ(Recorder.Messages, expected);
  ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(Recorder.ErrorMarks[0].Page, 1);
  EXPECT_EQ(Recorder.ErrorMarks[0].Line, 3);  // the editor counts from 1
  // The intermediate module is saved up to the failing line; the warning box still comes.
  EXPECT_EQ(ReadLines("MAIN.RSL").size(), 2u);
  EXPECT_EQ(Recorder.MessageBoxes.size(), 1u);
}

TEST_F(TBuildDriver, ErrorInAnIncludeFileNamesTheIncludeFile) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tNOP", "\tINCLUDE SUB\\PART.INC", "\tNOP"});
  WriteLines("PART.INC", {"\tNOP", "\tLDI R1,1"});
  Recorder.OpenPages = {Dir / "PART.INC"};
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  ASSERT_GE(Recorder.Messages.size(), 3u);
  EXPECT_EQ(Recorder.Messages[1], Dir / "PART.INC" + ": Syntax error");
  EXPECT_EQ(Recorder.Messages[2], "        LDI R1,1");
  ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(Recorder.ErrorMarks[0].Line, 2);
}

TEST_F(TBuildDriver, IncludedLinesCarryTheirOwnFileAndLineThroughEveryPass) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tINCLUDE PART.INC", "\tNOP"});
  WriteLines("PART.INC", {"", "\tLDI R16,1"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  EXPECT_EQ(AssemblerPass.SourceFileList, (TTextLines{Dir / "MAIN.ASM", Dir / "PART.INC"}));
  const TTextLines rsl = ReadLines("MAIN.RSL");
  ASSERT_EQ(rsl.size(), 3u);
  EXPECT_EQ(rsl[0].rfind("<\\D9><\\F1><\\S0><\\D2>" + MnemonicField(mnINCLUDE), 0), 0u);
  EXPECT_EQ(rsl[1].rfind("<\\D9><\\F2><\\S1><\\D2>" + MnemonicField(mnLDI), 0), 0u);
  EXPECT_EQ(rsl[2].rfind("<\\D9><\\F1><\\S1><\\D2>" + MnemonicField(mnNOP), 0), 0u);
  EXPECT_GE(MessageIndex("ROM size  : 4 bytes"), 0);
}

// The record the error is in names the module's line; the panel shows the source line itself.
TEST_F(TBuildDriver, ErrorInALaterPassShowsTheSourceLineOfItsRecord) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tNOP", "\tNOP", "\tLDI R16,NOWHERE", "\tNOP", "\tNOP"});
  Recorder.OpenPages = {Dir / "MAIN.ASM"};
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  const std::vector<std::string> expected = {
      "Assembly phase, creating RSL files (where required)",
      "Validation and mapping phase",
      "Identifier not defined: NOWHERE",
      "File: MAIN.RSL   Line #3",
      ExpandTabs("\tLDI R16,NOWHERE"),
      "Code creation not completed",
  };
  EXPECT_EQ(Recorder.Messages, expected);
  ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(Recorder.ErrorMarks[0].Line, 3);
}

// Line numbers go beyond 16 bits: a record names its line, and an error in a later pass marks
// that line, however far down the module it stands.
TEST_F(TBuildDriver, AnErrorBeyondLine65536OfAModuleMarksItsLine) {
  SetProject({"MAIN.ASM"});
  std::vector<std::string> lines(70000, "");
  lines.push_back("\tLDI R16,NOWHERE");
  WriteLines("MAIN.ASM", lines);
  Recorder.OpenPages = {Dir / "MAIN.ASM"};
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  EXPECT_GE(MessageIndex("Identifier not defined: NOWHERE"), 0) << FirstMessage();
  ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(Recorder.ErrorMarks[0].Line, 70001);
  EXPECT_EQ(ReadLines("MAIN.RSL").at(0).rfind("<\\D9><\\F1><\\S70000><\\D2>", 0), 0u);
}

TEST_F(TBuildDriver, MacroModuleBuildsThroughEveryPass) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"TWICE MACRO", "\tINC @1", "\tINC @1", "\tENDMACRO", "\tTWICE R16",
                          "HERE: TWICE R17", "\tNOP"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << Recorder.Messages.back();
  const uint8_t expected[] = {0x03, 0x95, 0x03, 0x95, 0x13, 0x95, 0x13, 0x95, 0x00, 0x00, 0xFF};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), CodeImage.begin()));
  EXPECT_GE(MessageIndex("ROM size  : 10 bytes"), 0);
  const TTextLines rsl = ReadLines("MAIN.RSL");
  ASSERT_GE(rsl.size(), 5u);
  EXPECT_EQ(rsl[0], "<\\D7><\\T1><\\N><\\O\tTWICE R16>");
  EXPECT_EQ(rsl[3], "<\\D8><\\N><\\O\tINC R16>");
}

// A module available only as its intermediate file may reach the user cut short or with odd
// line ends: the build stops at the first record that is not whole, naming the file and the
// line as an editor counts it, and writes no image.
TEST_F(TBuildDriver, AnIntermediateModuleCutShortStopsTheBuildAtItsRecord) {
  SetProject({"LIB.ASM"});
  WriteLines("LIB.ASM", {"\tLDI R16,$12", "\tLDI R17,$34", "\tRET"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  const std::string whole = Dir.Read("LIB.RSL");
  DeleteFileAnyCase(Dir / "LIB.ASM");
  std::string doubledLineEnds;
  for (const char c : whole)
    doubledLineEnds += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto upTo = [&](const std::string& text) { return whole.substr(0, whole.find(text) + text.size()); };
  struct TCase {
    const char* Behaviour;
    std::string Contents;
    std::string Error;  // "" when the module links
    int Line;
  } cases[] = {
      {"whole", whole, "", 0},
      {"cut inside a value", upTo("<\\T$1"), "Record ends inside a field", 1},
      {"cut after the operands", upTo("<\\T$34>"), "Record ends before its end field", 2},
      {"cut inside the source text", upTo("<\\O\tLDI R17"), "Record ends inside a field", 2},
      {"a blank line between records", doubledLineEnds, "Empty record", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    Dir.Write("LIB.RSL", c.Contents);
    DeleteFileAnyCase(Dir / "OUT.ROM");
    Recorder.Messages.clear();
    LinkProject();
    if (c.Error.empty()) {
      ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
      EXPECT_EQ(CodeImage[2], 0x14);  // LDI R17,$34
      continue;
    }
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
    const std::string line = std::to_string(c.Line);
    EXPECT_GE(MessageIndex("Error in RSL on line " + line + ": " + c.Error), 0) << Recorder.Messages[1];
    EXPECT_GE(MessageIndex("File: LIB.RSL   Line #" + line), 0);
    EXPECT_FALSE(FileExists(Dir / "OUT.ROM"));
  }
}

// A source line longer than the 16-bit positions reach gives a record whose last fields start
// beyond them: the record is whole all the same.
TEST_F(TBuildDriver, ARecordLongerThanThePositionsReachIsWhole) {
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tDW '" + std::string(70000, 'x') + "'", "\tSLEEP"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  EXPECT_EQ(CodeImage[2 * 70000 - 2], 'x');
  EXPECT_EQ(CodeImage[2 * 70000], 0x88);  // SLEEP
}

// The device file gives where the flash, the EEPROM and the data memory end, as addresses of 32
// bits: one with its top bit set is negative, no device's value, and stops the build. A file
// without such a value, or with one that does not evaluate, lets the build go on and names the
// size that could not be checked.
TEST_F(TBuildDriver, DeviceSizesMustBeAddressesAndOnesThatCannotBeReadAreNamed) {
  const std::string noFlashEnd = "Warning: the device file DEVICE.INC gives no value of FLASHEND: the size of the "
                                 "code image could not be checked against the TESTCHIP";
  const std::string notAnAddress =
      " in the device file DEVICE.INC is not a device's value: the end of a memory is an address, never negative";
  struct TCase {
    const char* Behaviour;
    const char* Equate;  // the device file's line after its name
    std::vector<std::string> Module;
    std::string Line;  // the build's line about the device's sizes; "" for none
    bool Builds;
  } cases[] = {
      {"a flash end with its top bit set", ".EQU FLASHEND = $80000000", {"\tDW 1"},
       "FLASHEND = -2147483648" + notAnAddress, false},
      {"a decimal flash end of 32 bits", ".EQU FLASHEND = 4294967295", {"\tDW 1"}, "FLASHEND = -1" + notAnAddress,
       false},
      {"the largest positive flash end", ".EQU FLASHEND = $7FFFFFFF", {"\tDW 1"}, "", true},
      {"code larger than the flash", ".EQU FLASHEND = $FF", {"\tDS 300"},
       "The code image of 300 bytes does not fit the 256 bytes of flash of the TESTCHIP", false},
      {"no flash end", "", {"\tDW 1"}, noFlashEnd, true},
      {"a flash end naming nothing", ".EQU FLASHEND = NOSUCH", {"\tDW 1"}, noFlashEnd, true},
      {"a flash end beyond 32 bits", ".EQU FLASHEND = 4294967296", {"\tDW 1"}, noFlashEnd, true},
      {"no EEPROM end, with EEPROM data", ".EQU FLASHEND = $FF", {"\tE2DATA", "\tDW 1"},
       "Warning: the device file DEVICE.INC gives no value of E2END: the size of the EEPROM data could not be "
       "checked against the TESTCHIP",
       true},
      {"no data memory end, with variables", ".EQU FLASHEND = $FF\r\n.EQU RAMSTART = $60", {"\tDATA", "\tDS 1"},
       "Warning: the device file DEVICE.INC gives no value of RAMEND: where the variables end could not be "
       "checked against the TESTCHIP",
       true},
      {"no sizes, with nothing placed", "", {"\tCODE"}, "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    Recorder.Messages.clear();
    Dir.Write("exe/Lib/DEVICE.INC", std::string(".DEVICE TESTCHIP\r\n") + c.Equate + "\r\n");
    SetProject({"MAIN.ASM"});
    WriteLines("MAIN.ASM", c.Module);
    LinkProject();
    EXPECT_EQ(AssemblerPass.AsmErrorRaised, !c.Builds) << FirstMessage();
    std::vector<std::string> sizeLines;
    for (const std::string& line : Recorder.Messages)
      if (line.rfind("Warning: the device file", 0) == 0 || line.find("does not fit") != std::string::npos ||
          line.find("not a device's value") != std::string::npos)
        sizeLines.push_back(line);
    EXPECT_EQ(sizeLines, c.Line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Line});
  }
}

// Modules are placed one after another. One that places code, constants, variables or EEPROM
// data where an earlier one placed its own (LINK, ABS, ORG, LOAD, or constants left to be
// overwritten without CODESP) fails the build naming both modules and the address.
TEST_F(TBuildDriver, ModulesPlacingBytesOnTheSameAddressesFailNamingBothAndTheAddress) {
  // (DB is the fixture's stand-in that emits nothing; DW places two bytes.)
  const std::vector<std::string> first = {"\tNOP", "\tNOP", "\tDATA", "\tDS 4", "\tE2DATA", "\tDW 1"};
  struct TCase {
    const char* Behaviour;
    std::vector<std::string> First;
    std::vector<std::string> Second;
    std::string Overlap;  // "" when the modules build
  } cases[] = {
      {"each in its own place", first, {"\tNOP", "\tDATA", "\tDS 1", "\tE2DATA", "\tDW 3"}, ""},
      {"code at an absolute address", first, {"\tABS 2", "\tNOP"}, "program memory at 0002H"},
      {"code linked back to 0", first, {"\tLINK 0", "\tNOP"}, "program memory at 0000H"},
      {"code moved back by ORG", first, {"\tORG -1", "\tNOP"}, "program memory at 0002H"},
      {"a file loaded over code", first, {"\tLOAD 0,BLOB.BIN"}, "program memory at 0000H"},
      {"code over constants without CODESP", {"\tNOP", "\tCONST", "\tDW 1"}, {"\tNOP"},
       "program memory at 0002H"},
      {"constants with CODESP", {"\tCONST", "\tDW 1", "\tCODESP", "\tNOP"}, {"\tNOP", "\tCONST", "\tDW 2"}, ""},
      {"variables linked back", first, {"\tLINK CODEADD,$62", "\tDATA", "\tDS 1"}, "data memory at 0062H"},
      {"variables moved back by ORG", first, {"\tDATA", "\tORG -1", "\tDS 2"}, "data memory at 0063H"},
      {"EEPROM data moved back by ORG", first, {"\tE2DATA", "\tORG -1", "\tDW 9"}, "EEPROM at 0001H"},
  };
  Dir.Write("BLOB.BIN", "ab");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    LinkTwoModules(c.First, c.Second);
    if (c.Overlap.empty()) {
      EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
      continue;
    }
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
    EXPECT_GE(MessageIndex("Modules A.ASM and B.ASM overlap in " + c.Overlap), 0) << Recorder.Messages.back();
    EXPECT_EQ(Recorder.Messages.back(), "Code creation not completed");
  }
}

// Variables that nothing places start at the device's RAMSTART ($60 for the fixture's chip),
// not at 0 over the registers; a LINK data part or an ORG still puts them where it says, and a
// device without RAMSTART stops the build at the first variable that nothing placed.
TEST_F(TBuildDriver, VariablesStartAtRamstartUnlessLinkOrOrgPlacesThem) {
  struct TCase {
    const char* Behaviour;
    std::vector<std::string> First;
    std::vector<std::string> Second;
    std::string SecondEnd; // the data counter after the second module, or the error shown
  } cases[] = {
      {"at RAMSTART", {"\tNOP"}, {"\tDATA", "\tDS 2"}, "62H"},
      {"after the first module's", {"\tDATA", "\tDS 3"}, {"\tDATA", "\tDS 2"}, "65H"},
      {"DATAADD keeps the counter", {"\tNOP"}, {"\tLINK CODEADD,DATAADD", "\tDATA", "\tDS 2"}, "62H"},
      {"a LINK data part below RAMSTART", {"\tLINK CODEADD,$10"}, {"\tDATA", "\tDS 2"}, "12H"},
      {"an ORG below RAMSTART", {"\tNOP"}, {"\tDATA", "\tORG 4", "\tDS 2"}, "06H"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    LinkTwoModules(c.First, c.Second);
    ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
    const int end = CountMessagesStartingWith("B.ASM at end ");
    ASSERT_EQ(end, 1);
    const auto line = std::find_if(Recorder.Messages.begin(), Recorder.Messages.end(),
                                   [](const std::string& m) { return m.rfind("B.ASM at end ", 0) == 0; });
    EXPECT_EQ(line->substr(line->find(" Data ") + 6), c.SecondEnd);
  }
  const std::string unknown =
      "The start of the data memory is not known: the device file gives no RAMSTART, so give it as the data part "
      "of a LINK clause";
  Dir.Write("exe/Lib/DEVICE.INC", ".DEVICE TESTCHIP\r\n.IODEF\r\n.EQU PORTB = $18\r\n");
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "placed by LINK" : "nothing placed");
    SetProject({"A.ASM"});
    WriteLines("A.ASM", {linked ? "\tLINK CODEADD,$60" : "\tNOP", "\tDATA", "\tDS 2"});
    Recorder.Messages.clear();
    LinkProject();
    EXPECT_EQ(AssemblerPass.AsmErrorRaised, !linked);
    EXPECT_EQ(MessageIndex(unknown) >= 0, !linked);
  }
}

TEST_F(TBuildDriver, MoreModulesThanLabelListSlotsIsAnErrorNamingTheModule) {
  std::vector<std::string> modules;
  for (int i = 0; i < 101; ++i) {
    modules.push_back("M" + std::to_string(i) + ".ASM");
    WriteLines(modules.back(), {"\tNOP"});
  }
  SetProject(modules);
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  const int error = MessageIndex("Too many modules in project (at most 100)");
  ASSERT_GE(error, 0);
  EXPECT_EQ(Recorder.Messages[static_cast<size_t>(error) + 1], "File: M100.ASM");
  EXPECT_EQ(Recorder.Messages.back(), "Code creation not completed");
}

TEST_F(TBuildDriver, DeviceEquatesAreEnteredOncePerBuildSoNinetyModulesFit) {
  Dir.Write("exe/Lib/ATmega1280.inc", ReadFileBytes(std::string(QUILLON_BIN_DIR) + "/Lib/ATmega1280.inc"));
  std::vector<std::string> modules;
  for (int i = 0; i < 90; ++i) {
    modules.push_back("M" + std::to_string(i) + ".ASM");
    WriteLines(modules.back(), {"\tLDI R16,PORTB", "L" + std::to_string(i) + ":\tNOP"});
  }
  SetProject(modules);
  Globals.ProjectList[3] = "ATmega1280.inc";
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  EXPECT_LT(AsmLabels.LabelCount, 1162 + 200);
  // Every module sees the device's names: LDI R16,$05 at the start of the first and the last.
  EXPECT_EQ(CodeImage[0], 0x05);
  EXPECT_EQ(CodeImage[1], 0xE0);
  EXPECT_EQ(CodeImage[89 * 4], 0x05);
  EXPECT_EQ(CodeImage[89 * 4 + 1], 0xE0);
}

TEST_F(TBuildDriver, AModuleNamingADeviceEquateHasItsOwnLabel) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Main;
    bool Error;
    uint8_t MainValue;  // the low byte of LDI R16,PORTB in MAIN; LIB's stays $18
  };
  const TCase cases[] = {
      {"EQU of a device name is a second definition", {"PORTB\tEQU 5", "\tLDI R16,PORTB"}, true, 0},
      {"a line label of a device name likewise", {"PORTB:\tLDI R16,PORTB"}, true, 0},
      {"DEF gives this module its own value", {"PORTB\tDEF 5", "\tLDI R16,PORTB"}, false, 0x05},
  };
  for (const TCase& c : cases) {
    Recorder.Messages.clear();
    SetProject({"MAIN.ASM", "LIB.ASM"});
    WriteLines("MAIN.ASM", c.Main);
    WriteLines("LIB.ASM", {"\tLDI R16,PORTB"});
    LinkProject();
    EXPECT_EQ(AssemblerPass.AsmErrorRaised, c.Error) << c.Name;
    if (c.Error) {
      EXPECT_GE(MessageIndex("Multiple definition of this label: PORTB"), 0) << c.Name;
      continue;
    }
    EXPECT_EQ(CodeImage[0], c.MainValue) << c.Name;
    EXPECT_EQ(CodeImage[2], 0x08) << c.Name;  // LDI R16,$18: $E108
    EXPECT_EQ(CodeImage[3], 0xE1) << c.Name;
  }
}

TEST_F(TBuildDriver, AFullLabelTableStopsTheBuildWithOneErrorNamingTheModule) {
  struct TCase {
    const char* Name;
    int DeviceEquates;
    int Modules;
    int LabelsPerModule;
    const char* Module;  // the module being assembled when the table overflowed
  };
  const TCase cases[] = {
      {"the device's equates fill the table", MaxLabels + 1, 2, 1, "M0.ASM"},
      {"the modules' labels fill the table", 1, 3, MaxLabels / 3 + 1, "M2.ASM"},
  };
  for (const TCase& c : cases) {
    Recorder.Messages.clear();
    std::string device = ".DEVICE BIG\r\n";
    for (int i = 0; i < c.DeviceEquates; ++i)
      device += ".EQU E" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    Dir.Write("exe/Lib/DEVICE.INC", device);
    std::vector<std::string> modules;
    for (int m = 0; m < c.Modules; ++m) {
      std::vector<std::string> lines;
      for (int i = 0; i < c.LabelsPerModule; ++i)
        lines.push_back("L" + std::to_string(i) + ":");
      lines.push_back("\tNOP");
      modules.push_back("M" + std::to_string(m) + ".ASM");
      WriteLines(modules.back(), lines);
    }
    SetProject(modules);
    LinkProject();
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised) << c.Name;
    EXPECT_EQ(CountMessagesStartingWith("Too many labels in project"), 1) << c.Name;
    const int error = MessageIndex("Too many labels in project");
    ASSERT_GE(error, 0) << c.Name;
    EXPECT_EQ(Recorder.Messages[static_cast<size_t>(error) + 1].rfind("File: " + std::string(c.Module) + "   Line #", 0), 0u)
        << c.Name << ": " << Recorder.Messages[static_cast<size_t>(error) + 1];
    EXPECT_EQ(MessageIndex("Code merging complete. No Errors"), -1) << c.Name;
    EXPECT_EQ(Recorder.Messages.back(), "Code creation not completed") << c.Name;
  }
}

TEST_F(TBuildDriver, SourceFilesBeyondTheirEightBitNumbersStopTheBuild) {
  // A module and its include files share the 255 file numbers of the records.
  for (const int includes : {254, 255}) {
    Recorder.Messages.clear();
    std::vector<std::string> lines;
    for (int i = 0; i < includes; ++i) {
      const std::string name = "I" + std::to_string(i) + ".INC";
      WriteLines(name, {"\tNOP"});
      lines.push_back("\tINCLUDE " + name);
    }
    WriteLines("MAIN.ASM", lines);
    SetProject({"MAIN.ASM"});
    LinkProject();
    EXPECT_EQ(AssemblerPass.AsmErrorRaised, includes == 255) << includes;
    const auto& m = Recorder.Messages;
    const auto error = std::find_if(m.begin(), m.end(), [](const std::string& s) {
      return s.find("Too many source files in project (at most 255)") != std::string::npos;
    });
    EXPECT_EQ(std::count_if(m.begin(), m.end(),
                            [](const std::string& s) {
                              return s.find("Too many source files in project (at most 255)") !=
                                     std::string::npos;
                            }),
              includes == 255 ? 1 : 0)
        << includes;
    if (error != m.end() && error + 1 != m.end()) {
      EXPECT_EQ(*(error + 1), "File: MAIN.ASM   Line #255");
    }
  }
}

TEST_F(TBuildDriver, AUnitListedInTheProjectIsNotLinkedAgainByItsLibraryLine) {
  // The source first: a compile writes the assembly text after it.
  Dir.Write("CELLS.pas", "unit Cells;\r\n");
  WriteLines("CELLS.ASM", {"\tGLOBAL @CELLS", "@CELLS:\tRET"});
  WriteLines("MAIN.ASM", {"\tLIBRARY CELLS", "\tEXT @CELLS", "\tRCALL @CELLS"});
  for (const char* entry : {"CELLS.pas", "cells.ASM", "Cells.Rsl", "CELLS", "Cells.Asm"}) {
    Recorder.Messages.clear();
    SetProject({"MAIN.ASM", entry});
    LinkProject();
    EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << entry << ": " << FirstMessage();
    EXPECT_EQ(AssemblerPass.LinkList.size(), 6u) << entry;
  }
}

TEST_F(TBuildDriver, ProjectWithoutModulesRunsNoPass) {
  SetProject({});
  LinkProject();
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  EXPECT_EQ(Recorder.Messages, std::vector<std::string>{"No sources in project..."});
}

TEST_F(TBuildDriver, SymbolAndObjectFilesAreNamedAfterTheProject) {
  Globals.Options.WriteSym = true;
  Globals.Options.OBJEnabled = true;
  SetProject({"MAIN.ASM"});
  WriteLines("MAIN.ASM", {"\tNOP", "NEXT: LDI R16,NEXT", "UNUSED:"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  EXPECT_GE(MessageIndex("Created " + Dir.Path() + "PROJ.obj"), 0);
  EXPECT_GE(MessageIndex("Created " + Dir.Path() + "PROJ.SYM"), 0);
  // The label line follows the line that defines it; labels nothing uses are left out.
  EXPECT_EQ(ReadLines("PROJ.SYM"),
            (TTextLines{"Quillon AVR, Format version 1", "C:00000002 NEXT"}));
  const std::string obj = ReadFileBytes(Dir / "PROJ.obj");
  const std::string name = Dir / "MAIN.ASM";
  ASSERT_EQ(obj.size(), 26u + 2 * 9 + name.size() + 1);
  EXPECT_EQ(obj.substr(0, 10), std::string("\0\0\0\x2C\0\0\0\x1A\x09\x01", 10));
  EXPECT_EQ(obj.substr(10, 16), std::string("AVR Object File\0", 16));
  EXPECT_EQ(obj.substr(44), name + '\0');

  // A module known only by its intermediate module has no source for the object file.
  Recorder.Messages.clear();
  DeleteFileAnyCase(Dir / "MAIN.ASM");
  DeleteFileAnyCase(Dir / "PROJ.obj");
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  EXPECT_GE(MessageIndex(Dir.Path() + "PROJ.OBJ not created due to missing source"), 0);
  EXPECT_FALSE(FileExists(Dir / "PROJ.obj"));
}

namespace {

// Window services that, once pass 1 is over, overwrite an intermediate module on disk, as a
// second build for another device linking the same library module at the same time would.
class TOverwritingServices : public TRecordingWindowServices {
public:
  std::string Victim;
  bool Done = false;
  void ProcessPendingEvents() override {
    TRecordingWindowServices::ProcessPendingEvents();
    if (Done || std::find(Messages.begin(), Messages.end(), "Validation and mapping phase") == Messages.end())
      return;
    SaveTextFile(Victim, {"<\\D9><\\F1><\\S0><\\D2><\\M999><\\N><\\Ogarbage from another build>"});
    Done = true;
  }
};

} // namespace

TEST_F(TBuildDriver, LaterPassesLinkTheIntermediateModuleThisBuildWroteEvenWhenTheFileChanges) {
  SetProject({"MAIN.ASM", "LIB.ASM"});
  WriteLines("MAIN.ASM", {"\tEXTERN SUB", "\tLDI R16,1", "\tRCALL SUB"});
  WriteLines("LIB.ASM", {"\tGLOBAL SUB", "SUB: LDI R17,2", "\tRET"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised);
  const std::vector<uint8_t> alone = LoadBinaryFile(Dir / "OUT.ROM");

  TOverwritingServices services;
  services.Victim = Dir / "LIB.RSL";
  SetWindowServices(&services);
  LinkProject();
  SetWindowServices(&Recorder);
  EXPECT_TRUE(services.Done);
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
  EXPECT_EQ(LoadBinaryFile(Dir / "OUT.ROM"), alone);
}

// The IDE builds many times in one process: a build that stops inside a macro body or an open
// IF block must not leave that state to the next build, whose first labels (the device and
// option equates) would otherwise be refused or skipped.
TEST_F(TBuildDriver, BuildAfterOneThatStoppedInsideAMacroOrAnIfBlockAssemblesNormally) {
  const std::vector<std::vector<std::string>> failing = {
      {"BAD MACRO", "\tLDI R1,1", "\tENDMACRO", "\tBAD"},
      {"\tIFTRUE 0", "\tNOP"},
  };
  for (const std::vector<std::string>& lines : failing) {
    SetProject({"MAIN.ASM"});
    WriteLines("MAIN.ASM", lines);
    LinkProject();
    ASSERT_TRUE(AssemblerPass.AsmErrorRaised) << lines[0];
    Recorder.Messages.clear();
    WriteLines("MAIN.ASM", {"HERE:\tLDI R16,LARGESTACK", "\tRJMP HERE"});
    LinkProject();
    EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << lines[0] << "\n" << Recorder.Messages.back();
    const uint8_t expected[] = {0x01, 0xE0, 0xFE, 0xCF};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), CodeImage.begin())) << lines[0];
  }
}
