// The compile and build actions with stand-in compiler and assembler steps: what reaches the
// message panel and the message boxes, what runs in which order, and how failures end a run.
#include "ide/core/build_actions.h"

#include "assembler/assembler_state.h"
#include "codegen/operand_stack.h"
#include "compiler/compile_entry.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"
#include "ide/core/project_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

// What the stand-in steps did, and what they are to do.
struct TStandIn {
  Lines_t Calls;
  std::function<void()> OnCompile; // may raise
  std::function<void()> OnLink;    // may raise
  bool AssemblyFails = false;
  std::string DeviceSeen;          // ProjectList entry 3 when the compile ran
  bool WriteSymSeen = false;
};

TStandIn StandIn;

void StandInCompile(const std::string& fileName, int32_t& codeSize, int32_t& dataSize) {
  StandIn.Calls.push_back("compile " + fileName);
  StandIn.DeviceSeen = Globals.ProjectList.size() > 3 ? Globals.ProjectList[3] : "";
  StandIn.WriteSymSeen = Globals.Options.WriteSym;
  if (StandIn.OnCompile)
    StandIn.OnCompile();
  codeSize = 42;
  dataSize = 7;
}

void StandInAssemble(const std::string& fileName) {
  StandIn.Calls.push_back("assemble " + fileName);
  AssemblerPass.AsmErrorRaised = StandIn.AssemblyFails;
}

void StandInLink() {
  StandIn.Calls.push_back("link");
  AssemblerPass.AsmErrorRaised = StandIn.AssemblyFails;
  if (StandIn.OnLink)
    StandIn.OnLink();
}

const TBuildSteps StandInSteps{&StandInCompile, &StandInAssemble, &StandInLink};

class BuildActionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Globals = TSharedGlobals{};
    ResetProjectState();
    StandIn = TStandIn{};
    AssemblerPass.AsmErrorRaised = false;
    Globals.ProjectList = {"Demo", dir.Path(), "Standard Targets", "ATmega328P.inc", "main.pas", "io.asm"};
    ProjectState.MainFileName = "main.pas";
    dir.Write("main.pas", "PROGRAM Main; BEGIN END.\r\n");
    // Counters as a compile leaves them.
    CodeGen.E2DataSectionSize = 3;
    CodeGen.MaxStringSize = 80;
    CodeGen.StringsConcatenated = true;
    CompilerTables.LastIdentifier = 120;
    CompilerTables.LastBlock = 4;
    CompilerTables.LastArray = 1;
    Module.DynamicStackSize = 12;
    Globals.DeviceName = "ATMEGA328P";
    BuildActions = TBuildActionState{42, 7};
  }
  void TearDown() override {
    Globals = TSharedGlobals{};
    ResetProjectState();
    ResetCodeGen();
    AssemblerPass.AsmErrorRaised = false;
  }

  Lines_t& Messages() { return window.Recorder.Messages; }
  std::string LastBox() const {
    const auto& boxes = window.Recorder.MessageBoxes;
    return boxes.empty() ? std::string() : boxes.back().Text;
  }

  static Lines_t Statistics(const std::string& fileName, const std::string& maximumStack) {
    return {"",
            "Compile: " + fileName,
            "Code size:      42 instructions (approximate)",
            "Data size:      7 byte(s)",
            "E2Data size:    3 byte(s)",
            "Identifiers:    120",
            "Procedures:     4",
            "Arrays/Strings: 0",
            "Dynamic Stack:  12+10 bytes",
            "Maximum Stack:  " + maximumStack + " bytes (for maximum string usage)",
            "Device:         ATMEGA328P",
            ""};
  }

  TTempDir dir;
  TScopedRecorder window;
  TActionHooks noHooks;
};

} // namespace

TEST_F(BuildActionsTest, BuildClearsThePanelCompilesTheMainFileShowsStatisticsThenLinks) {
  Messages() = {"line of an earlier run"};
  StandIn.OnLink = [] { ShowAsmLine("Code merging complete. No Errors"); };
  ProjectState.CpuType = "ATmega8.inc"; // chosen, not yet saved
  ProjectState.Options.WriteSym = true;
  EXPECT_TRUE(BuildProject(noHooks, StandInSteps));

  // A bare main file name is found in the project folder, and the full name is shown.
  const std::string main = dir / "main.pas";
  EXPECT_EQ(StandIn.Calls, (Lines_t{"compile " + main, "link"}));
  Lines_t expected = Statistics(main, "172");
  expected.push_back("Code merging complete. No Errors");
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(window.Recorder.MessagesCleared, 1);
  EXPECT_EQ(window.Recorder.AssemblerStatusCleared, 1);
  // The project's current choices reach the compiler.
  EXPECT_EQ(StandIn.DeviceSeen, "ATmega8.inc");
  EXPECT_TRUE(StandIn.WriteSymSeen);
  EXPECT_EQ(BuildActions.CodeSize, 42);
  EXPECT_EQ(BuildActions.DataSize, 7);
}

TEST_F(BuildActionsTest, MaximumStackCountsTheStringSizeTwiceOnlyWhenStringsAreConcatenated) {
  for (const bool concatenated : {true, false}) {
    Messages().clear();
    CodeGen.StringsConcatenated = concatenated;
    ShowCompileStatistics("x.pas");
    EXPECT_EQ(Messages(), Statistics("x.pas", concatenated ? "172" : "92"));
  }
}

TEST_F(BuildActionsTest, ACompileErrorStopsTheBuildWithoutStatisticsOrLink) {
  StandIn.OnCompile = [] {
    ShowAsmLine("Error 4: ';' expected");
    throw ECompileError();
  };
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  EXPECT_EQ(StandIn.Calls, (Lines_t{"compile " + (dir / "main.pas")}));
  EXPECT_EQ(Messages(), (Lines_t{"Error 4: ';' expected"}));
  EXPECT_TRUE(window.Recorder.MessageBoxes.empty());
}

TEST_F(BuildActionsTest, AssemblyErrorsAndOtherFailuresEndTheRunAsFailed) {
  // The assembler reports its own errors and leaves only its stop flag set.
  StandIn.AssemblyFails = true;
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  EXPECT_TRUE(window.Recorder.MessageBoxes.empty());

  // A file that cannot be read or written is shown and never leaves the action.
  StandIn = TStandIn{};
  StandIn.OnLink = [] { throw EFileError("Cannot write file", "/p/OUT.ROM"); };
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  EXPECT_EQ(LastBox(), "Cannot write file /p/OUT.ROM");

  StandIn = TStandIn{};
  StandIn.OnCompile = [] { throw std::runtime_error("Cannot read file /p/x.inc"); };
  EXPECT_FALSE(CompileCurrentFile(dir / "main.pas", noHooks, StandInSteps));
  EXPECT_EQ(LastBox(), "Cannot read file /p/x.inc");

  StandIn = TStandIn{};
  StandIn.OnCompile = [] { throw 3; };
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  EXPECT_EQ(StandIn.Calls.size(), 1u);
}

TEST_F(BuildActionsTest, BuildWithoutAProjectSaysSoAndRunsNothing) {
  // From start-up until a project is loaded only the name and folder are known.
  Globals.ProjectList = {"Demo", dir.Path()};
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  EXPECT_FALSE(CompileCurrentFile(dir / "main.pas", noHooks, StandInSteps));
  EXPECT_TRUE(StandIn.Calls.empty());
  ASSERT_EQ(window.Recorder.MessageBoxes.size(), 2u);
  EXPECT_NE(LastBox().find("No project is open"), std::string::npos);
}

TEST_F(BuildActionsTest, MainFileProblemsAreReportedBeforeAnythingRuns) {
  // Not set: the user is asked to choose one; choosing none ends the build.
  ProjectState.MainFileName.clear();
  int dialogs = 0;
  TActionHooks hooks;
  hooks.ChooseMainFile = [&] { ++dialogs; };
  EXPECT_FALSE(BuildProject(hooks, StandInSteps));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(LastBox(), "Main file name not defined, please choose it now.");

  // Chosen in the dialog: the build goes on with it.
  hooks.ChooseMainFile = [&] { SetMainFile(dir / "main.pas"); };
  EXPECT_TRUE(BuildProject(hooks, StandInSteps));
  EXPECT_EQ(StandIn.Calls, (Lines_t{"compile " + (dir / "main.pas"), "link"}));

  // Neither under its name nor in the project folder.
  StandIn = TStandIn{};
  ProjectState.MainFileName = "/nowhere/gone.pas";
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  EXPECT_EQ(LastBox(), (dir / "gone.pas") + " not found");

  // Not a Pascal source: a panel line says why nothing was built.
  dir.Write("start.asm", "\tEND\r\n");
  ProjectState.MainFileName = "start.asm";
  EXPECT_FALSE(BuildProject(noHooks, StandInSteps));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("start.asm is not a Pascal source"), std::string::npos);
  EXPECT_TRUE(StandIn.Calls.empty());
}

// Only the sources are linked: a build whose sources lack the main file is refused before the
// compiler runs, whichever way the sources name it.
TEST_F(BuildActionsTest, TheMainFileMustBeAmongTheSources) {
  const std::string refused =
      "The project must list main.pas among its sources: it is the main file, and only the project's sources "
      "are linked";
  const struct {
    Lines_t Sources;
    bool Builds;
  } cases[] = {
      {{"io.asm"}, false},
      {{"Runtime.Asm", "sub/main.pas"}, false},
      {{"io.asm", "main.pas"}, true},
      {{"MAIN.PAS"}, true},
      {{"main.ASM"}, true},
      {{"main"}, true},
      {{dir / "main.pas"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sources.front());
    Globals.ProjectList.resize(FirstSourceEntry);
    Globals.ProjectList.insert(Globals.ProjectList.end(), c.Sources.begin(), c.Sources.end());
    StandIn = TStandIn{};
    EXPECT_EQ(BuildProject(noHooks, StandInSteps), c.Builds);
    if (c.Builds) {
      EXPECT_EQ(StandIn.Calls, (Lines_t{"compile " + (dir / "main.pas"), "link"}));
      continue;
    }
    EXPECT_TRUE(StandIn.Calls.empty());
    EXPECT_EQ(Messages(), Lines_t{refused});
  }
}

// "Invalid device definition file" alone does not say which file the compiler looked for.
TEST_F(BuildActionsTest, AMissingDeviceFileIsNamedAndNothingIsCompiled) {
  const struct {
    const char* Device;
    std::string Box;
  } cases[] = {
      {"ATmega999.inc", "Invalid device definition file " + ExeDir() + "Lib/ATmega999.inc: the file does not exist"},
      {"", "Invalid device definition file: the project names none"},
  };
  for (const auto& c : cases) {
    Globals.ProjectList[3] = c.Device;
    window.Recorder.MessageBoxes.clear();
    EXPECT_FALSE(BuildProject(noHooks, StandInSteps)) << c.Device;
    EXPECT_EQ(LastBox(), c.Box);
    window.Recorder.MessageBoxes.clear();
    EXPECT_FALSE(CompileCurrentFile(dir / "main.pas", noHooks, StandInSteps)) << c.Device;
    EXPECT_EQ(LastBox(), c.Box);
    EXPECT_TRUE(StandIn.Calls.empty()) << c.Device;
  }
}

// The window has told why its page could not be saved: the run stops without a second box.
TEST_F(BuildActionsTest, APageThatCannotBeSavedStopsTheRunWithoutAnotherBox) {
  TActionHooks hooks;
  int saves = 0;
  hooks.SaveAllPages = [&] {
    ++saves;
    return false;
  };
  EXPECT_FALSE(BuildProject(hooks, StandInSteps));
  EXPECT_FALSE(CompileCurrentFile(dir / "main.pas", hooks, StandInSteps));
  EXPECT_EQ(saves, 2);
  EXPECT_TRUE(window.Recorder.MessageBoxes.empty());
  EXPECT_TRUE(StandIn.Calls.empty());
}

TEST_F(BuildActionsTest, CompileCurrentFileChoosesByExtension) {
  struct TCase {
    const char* File;
    bool Succeeds;
    const char* Call; // "" when nothing runs
    int StatusShown;
  } cases[] = {
      {"main.pas", true, "compile ", 0},
      {"MAIN.Pas", true, "compile ", 0},
      {"io.asm", true, "assemble ", 1},
      {"io.ASM", true, "assemble ", 1},
      {"regs.inc", false, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    StandIn = TStandIn{};
    window.Recorder.AssemblerStatusShown = 0;
    window.Recorder.MessageBoxes.clear();
    const std::string file = dir / c.File;
    EXPECT_EQ(CompileCurrentFile(file, noHooks, StandInSteps), c.Succeeds);
    EXPECT_EQ(StandIn.Calls, *c.Call ? Lines_t{c.Call + file} : Lines_t{});
    EXPECT_EQ(window.Recorder.AssemblerStatusShown, c.StatusShown);
    if (!*c.Call) {
      EXPECT_EQ(LastBox(), "Don't know how to handle this file. File extention should be .Pas for Pascal "
                           "files or .Asm for assembler files...");
    }
  }
  // No page open: nothing is compiled and nothing fails.
  StandIn = TStandIn{};
  EXPECT_TRUE(CompileCurrentFile("", noHooks, StandInSteps));
  EXPECT_TRUE(StandIn.Calls.empty());
}

TEST_F(BuildActionsTest, SuccessiveCompilesAppendTheirStatistics) {
  const std::string file = dir / "main.pas";
  ASSERT_TRUE(CompileCurrentFile(file, noHooks, StandInSteps));
  ASSERT_TRUE(CompileCurrentFile(file, noHooks, StandInSteps));
  Lines_t twice = Statistics(file, "172");
  const Lines_t once = twice;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(Messages(), twice);
  EXPECT_EQ(window.Recorder.MessagesCleared, 0);
  StandIn.AssemblyFails = true;
  EXPECT_FALSE(CompileCurrentFile(dir / "io.asm", noHooks, StandInSteps));
}
