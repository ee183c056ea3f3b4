// Whole builds through the headless driver, as the Build and Compile actions run them: Pascal
// main programs with hand-written assembly modules and the runtime library, linked to images
// that the simulated ATmega328P runs.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

struct TDriverRun {
  int ExitCode = -1;
  Lines_t Output;

  bool Has(const std::string& line) const {
    for (const std::string& l : Output)
      if (l == line)
        return true;
    return false;
  }
  bool HasPrefix(const std::string& prefix) const {
    for (const std::string& l : Output)
      if (l.rfind(prefix, 0) == 0)
        return true;
    return false;
  }
  std::string Text() const {
    std::string all;
    for (const std::string& l : Output)
      all += l + "\n";
    return all;
  }
};

// Runs the driver of the program folder `program`, started in `startFolder` when one is given.
TDriverRun RunDriver(const std::string& arguments, const std::string& startFolder = "",
                     const std::string& program = QUILLON_BIN_DIR) {
  std::string command = ShellQuoted(program + "/headless_build") + " " + arguments;
  if (!startFolder.empty())
    command = "cd " + ShellQuoted(startFolder) + " && " + command;
  TDriverRun run;
  std::string text;
  run.ExitCode = RunCommand(command, text);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    run.Output.push_back(line);
  return run;
}

// A project file for the device (the ATmega328P unless named) with the given main file and
// sources.
std::string ProjectText(const std::string& mainFile, const Lines_t& sources,
                        const std::string& device = "ATmega328P") {
  Lines_t lines = {"[General]", "CPU=" + device + ".inc", "MainFileName=" + mainFile, "OutputFile=OUT", "[Sources]"};
  for (size_t i = 0; i < sources.size(); ++i)
    lines.push_back("Source" + std::to_string(i + 1) + "=" + sources[i]);
  lines.push_back("Source" + std::to_string(sources.size() + 1) + "=Undefined");
  return CrLf(lines);
}

// The statistics block after a compile: the labels exactly, the numbers in decimal.
void ExpectStatistics(const TDriverRun& run, const std::string& fileName) {
  static const char* const patterns[] = {
      R"(Code size:      \d+ instructions \(approximate\))",
      R"(Data size:      \d+ byte\(s\))",
      R"(E2Data size:    \d+ byte\(s\))",
      R"(Identifiers:    -?\d+)",
      R"(Procedures:     \d+)",
      R"(Arrays/Strings: -?\d+)",
      R"(Dynamic Stack:  \d+\+10 bytes)",
      R"(Maximum Stack:  \d+ bytes \(for maximum string usage\))",
      R"(Device:         ATMEGA328P)",
  };
  size_t at = 0;
  while (at < run.Output.size() && run.Output[at] != "Compile: " + fileName)
    ++at;
  ASSERT_LT(at, run.Output.size()) << run.Text();
  ASSERT_GT(at, 0u);
  EXPECT_EQ(run.Output[at - 1], "");
  ASSERT_LT(at + std::size(patterns) + 1, run.Output.size()) << run.Text();
  for (size_t i = 0; i < std::size(patterns); ++i)
    EXPECT_TRUE(std::regex_match(run.Output[at + 1 + i], std::regex(patterns[i]))) << run.Output[at + 1 + i];
  EXPECT_EQ(run.Output[at + 1 + std::size(patterns)], "");
}

// A number the device file itself gives (".EQU FLASHEND = $7FFF").
int64_t DeviceNumber(const std::string& device, const std::string& name) {
  std::ifstream file(std::string(QUILLON_BIN_DIR) + "/Lib/" + device + ".inc");
  const std::regex equate("\\s*\\.EQU\\s+" + name + "\\s*=\\s*\\$([0-9A-Fa-f]+)\\s*");
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::smatch match;
    if (std::regex_match(line, match, equate))
      return std::stoll(match[1].str(), nullptr, 16);
  }
  ADD_FAILURE() << name << " is not in " << device;
  return -1;
}

std::string Hex4(int64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%04llX", static_cast<long long>(value));
  return text;
}

// Files of an earlier build, which a failed build must leave as they are.
void WriteEarlierOutputs(const TTempDir& dir, const std::string& folder) {
  dir.Write(folder + "OUT.ROM", "earlier rom");
  dir.Write(folder + "OUT.hex", "earlier hex");
}

void ExpectEarlierOutputs(const TTempDir& dir, const std::string& folder) {
  EXPECT_EQ(dir.Read(folder + "OUT.ROM"), "earlier rom");
  EXPECT_EQ(dir.Read(folder + "OUT.hex"), "earlier hex");
  EXPECT_FALSE(FileExists(dir / (folder + "OUTE2R.HEX")));
  EXPECT_FALSE(FileExists(dir / (folder + "Main.E2R")));
}

void RunToSleep(TSimulatedAvr& avr, const std::string& hexFile) {
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(hexFile)) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
}

class HeadlessBuild : public ::testing::Test {
protected:
  TTempDir dir;
};

} // namespace

TEST_F(HeadlessBuild, TheEmptyProgramWithTheRuntimeLibraryRunsToItsSleep) {
  dir.Write("Empty.pas",
            "LINK $0068, $0100 PROGRAM Empty; VECTOR LONGJMP RESET; BEGIN {#P  cli} {#P  sleep} END.\r\n");
  dir.Write("Empty.Prj", ProjectText("Empty.pas", {"Empty.pas", "Runtime.Asm"}));
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "Empty.Prj"));
  ASSERT_EQ(run.ExitCode, 0) << run.Text();
  ExpectStatistics(run, dir / "Empty.pas");
  EXPECT_TRUE(run.Has("Code merging complete. No Errors")) << run.Text();
  EXPECT_TRUE(run.Has("Created " + (dir / "OUT.ROM"))) << run.Text();

  TSimulatedAvr avr("atmega328p");
  RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
  // The reset vector jumps past the vector table to the program.
  EXPECT_GE(avr.ProgramCounter(), 0x68u);
}

TEST_F(HeadlessBuild, APascalProgramCallsAssemblyModulesOneOfThemPulledInByALibraryLine) {
  // Cells.asm is listed in the project; it names Twice.asm in a LIBRARY line, so the linker adds
  // it without a project entry. The program hands 21 to SetCells, which stores it and its double
  // through the library routine, and records where the runtime library put HeapPtr.
  dir.Write("Main.pas", CrLf({"LINK $0068, $0100", "PROGRAM Main;", "VECTOR LONGJMP RESET;", "BEGIN",
                              "{#P  EXT SetCells}", "{#P  ldi r24,21}", "{#P  .call SetCells}", "{#P  cli}", "{#P  sleep}", "END."}));
  dir.Write("Cells.asm", CrLf({"\tGLOBAL\tSetCells", "\tEXT\tTwice,HeapPtr", "\tLIBRARY\tTwice", "\tCODE",
                               "SetCells:", "\tSTS\t$0300,R24", "\t.CALL\tTwice", "\tSTS\t$0301,R24",
                               "\tLDI\tR24,.LO(HeapPtr)", "\tSTS\t$0302,R24", "\tLDI\tR24,.HI(HeapPtr)",
                               "\tSTS\t$0303,R24", "\tRET", "\tEND"}));
  dir.Write("Twice.asm", CrLf({"\tGLOBAL\tTwice", "\tCODE", "Twice:\tLSL\tR24", "\tRET", "\tEND"}));
  dir.Write("Main.Prj", ProjectText("Main.pas", {"Main.pas", "Cells.asm", "Runtime.Asm"}));
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "Main.Prj"));
  ASSERT_EQ(run.ExitCode, 0) << run.Text();
  ExpectStatistics(run, dir / "Main.pas");
  EXPECT_TRUE(run.HasPrefix("Link: TWICE") || run.HasPrefix("Link: Twice")) << run.Text();

  TSimulatedAvr avr("atmega328p");
  RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
  EXPECT_EQ(avr.Data(0x300), 21);
  EXPECT_EQ(avr.Data(0x301), 42);
  const uint16_t heapPtr = avr.DataWord(0x302);
  EXPECT_GE(heapPtr, 0x100);
  EXPECT_LT(heapPtr, 0x900);
}

TEST_F(HeadlessBuild, ACompileErrorStopsTheBuildBeforeStatisticsAndLink) {
  dir.Write("Bad.pas", "PROGRAM Bad BEGIN END.\r\n");
  dir.Write("Bad.Prj", ProjectText("Bad.pas", {"Bad.pas", "Runtime.Asm"}));
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "Bad.Prj"));
  EXPECT_EQ(run.ExitCode, 1) << run.Text();
  EXPECT_FALSE(run.Output.empty());
  EXPECT_FALSE(run.HasPrefix("Compile: ")) << run.Text();
  EXPECT_FALSE(run.HasPrefix("Assembly phase")) << run.Text();
  EXPECT_FALSE(FileExists(dir / "OUT.ROM"));
}

TEST_F(HeadlessBuild, ExitCodesOfTheDriver) {
  dir.Write("Good.pas", "PROGRAM Good; BEGIN END.\r\n");
  dir.Write("Good.Prj", ProjectText("Good.pas", {"Good.pas"}));
  dir.Write("Twice.asm", CrLf({"\tGLOBAL\tTwice", "\tCODE", "Twice:\tLSL\tR24", "\tRET", "\tEND"}));
  dir.Write("Broken.asm", CrLf({"\tCODE", "\tLSL\tR99", "\tEND"}));
  struct TCase {
    std::string Arguments;
    int ExitCode;
  } cases[] = {
      {"compile " + ShellQuoted(dir / "Good.pas") + " " + ShellQuoted(dir / "Good.Prj"), 0},
      {"compile " + ShellQuoted(dir / "Twice.asm") + " " + ShellQuoted(dir / "Good.Prj"), 0},
      {"compile " + ShellQuoted(dir / "Broken.asm") + " " + ShellQuoted(dir / "Good.Prj"), 1},
      // not .PAS or .ASM
      {"compile " + ShellQuoted(dir / "Good.Prj") + " " + ShellQuoted(dir / "Good.Prj"), 1},
      {"build " + ShellQuoted(dir / "Missing.Prj"), 1},
      {"build", 2},
      {"link " + ShellQuoted(dir / "Good.Prj"), 2},
  };
  for (const TCase& c : cases) {
    const TDriverRun run = RunDriver(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments << "\n" << run.Text();
  }
  // A Pascal compile shows its statistics and leaves the assembly text.
  const TDriverRun run =
      RunDriver("compile " + ShellQuoted(dir / "Good.pas") + " " + ShellQuoted(dir / "Good.Prj"));
  ExpectStatistics(run, dir / "Good.pas");
  EXPECT_TRUE(FileExists(dir / "Good.asm"));
}

TEST_F(HeadlessBuild, ErrorsAreReportedWithoutAskingForAnEditor) {
  dir.Write("Bad.pas", "PROGRAM Bad;\r\nBEGIN\r\n  x := 1\r\nEND.\r\n");
  dir.Write("BadAsm.asm", "\tNOP\r\n\tFOO R1\r\n");
  for (const char* file : {"Bad.pas", "BadAsm.asm"}) {
    const TDriverRun run = RunDriver("compile " + ShellQuoted(dir / file));
    EXPECT_EQ(run.ExitCode, 1) << run.Text();
    EXPECT_EQ(run.Text().find("Cannot position"), std::string::npos) << run.Text();
  }
}

// A compiled program needs the runtime library; a project that does not list it is told so in
// plain words, whichever of the library's names the program happens to use first.
TEST_F(HeadlessBuild, AProjectWithoutTheRuntimeLibraryIsToldToListIt) {
  const struct {
    const char* Name;
    const char* Body;
  } cases[] = {
      {"Empty", "BEGIN END."},
      {"Strings", "VAR s: STRING[9]; BEGIN s := 'a' + s; END."},
  };
  for (const auto& c : cases) {
    dir.Write(std::string(c.Name) + ".pas", "LINK $0068, $0100 PROGRAM " + std::string(c.Name) + "; " + c.Body + "\r\n");
    dir.Write("P.Prj", ProjectText(std::string(c.Name) + ".pas", {std::string(c.Name) + ".pas"}));
    const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "P.Prj"));
    EXPECT_EQ(run.ExitCode, 1) << run.Text();
    EXPECT_TRUE(run.HasPrefix("The project must list Runtime.Asm among its sources: compiled programs need the "
                              "runtime library, which defines "))
        << run.Text();
    EXPECT_EQ(run.Text().find("<\\"), std::string::npos) << run.Text();
    EXPECT_FALSE(run.HasPrefix("External identifier not defined global")) << run.Text();
    EXPECT_TRUE(run.Has("Code creation not completed")) << run.Text();
  }
}

// A project file of an older version names every file in full: copied to another folder, and
// built by a program installed elsewhere, it still builds what it built there.
TEST_F(HeadlessBuild, AMovedProjectWithFullNamesStillBuilds) {
  dir.Write("Main.pas", CrLf({"LINK $0068, $0100", "PROGRAM Main;", "VECTOR LONGJMP RESET;", "BEGIN",
                              "{#P  EXT SetCell}", "{#P  ldi r24,7}", "{#P  .call SetCell}", "{#P  cli}",
                              "{#P  sleep}", "END."}));
  dir.Write("sub/Cell.asm", CrLf({"\tGLOBAL\tSetCell", "\tCODE", "SetCell:", "\tSTS\t$0300,R24", "\tRET", "\tEND"}));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=/home/old/Blink/Main.pas",
                              "OutputFile=OUT", "[Sources]", "Source1=/home/old/Blink/Main.pas",
                              "Source2=C:\\Old\\Blink\\sub\\Cell.asm",
                              "Source3=C:\\Program Files\\Old\\Lib\\Runtime.Asm", "Source4=Undefined"}));
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "Main.Prj"));
  ASSERT_EQ(run.ExitCode, 0) << run.Text();
  ExpectStatistics(run, dir / "Main.pas");
  TSimulatedAvr avr("atmega328p");
  RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
  EXPECT_EQ(avr.Data(0x300), 7);
}

// The device file gives where the flash, the EEPROM and the data memory end: a build whose code,
// EEPROM data or variables pass one of those ends fails naming both sizes, writes no file and
// leaves the outputs of the build before; one that reaches an end exactly builds. The module
// that goes to the end is linked last (the runtime library adds no code to an empty program).
TEST_F(HeadlessBuild, CodeEepromDataAndVariablesMustFitTheDevice) {
  const int64_t flash = DeviceNumber("ATmega328P", "FLASHEND") + 1;
  const int64_t eeprom = DeviceNumber("ATmega328P", "E2END") + 1;
  const int64_t ramEnd = DeviceNumber("ATmega328P", "RAMEND");
  const int64_t tinyFlash = DeviceNumber("ATtiny13", "FLASHEND") + 1;
  const std::string tooLarge = " does not fit the ";
  struct TCase {
    const char* Behaviour;
    std::string Device;
    Lines_t Module;
    std::string Failure;  // the message; empty when the build succeeds
    const char* File = nullptr;  // the file whose size reaches the end
    int64_t Size = 0;
  } cases[] = {
      {"code up to the flash end", "ATmega328P", {"\tLINK FLASHEND-1", "\tDW 1"}, "", "OUT.ROM", flash},
      {"code past the flash end", "ATmega328P", {"\tLINK FLASHEND+1", "\tDW 1"},
       "The code image of " + std::to_string(flash + 2) + " bytes" + tooLarge + std::to_string(flash) +
           " bytes of flash of the ATMEGA328P"},
      {"a table larger than a small flash", "ATtiny13", {"\tCODE", "\tDS 2000"},
       " bytes" + tooLarge + std::to_string(tinyFlash) + " bytes of flash of the ATTINY13"},
      {"EEPROM data up to its end", "ATmega328P", {"\tE2DATA", "\tORG E2END", "\tDB 1"}, "", "Main.E2R", eeprom},
      {"EEPROM data past its end", "ATmega328P", {"\tE2DATA", "\tORG E2END", "\tDB 1,2"},
       "The EEPROM data of " + std::to_string(eeprom + 1) + " bytes" + tooLarge + std::to_string(eeprom) +
           " bytes of EEPROM of the ATMEGA328P"},
      {"EEPROM variables past its end", "ATmega328P", {"\tE2DATA", "\tORG E2END", "\tDS 2"},
       "The EEPROM data of " + std::to_string(eeprom + 1) + " bytes" + tooLarge + std::to_string(eeprom) +
           " bytes of EEPROM of the ATMEGA328P"},
      {"variables up to the data memory end", "ATmega328P", {"\tLINK CODEADD,RAMEND", "\tDATA", "\tDS 1"}, "",
       nullptr, 0},
      {"variables past the data memory end", "ATmega328P", {"\tLINK CODEADD,RAMEND", "\tDATA", "\tDS 2"},
       "The variables reach address " + Hex4(ramEnd + 1) + "H, beyond the end of the data memory of the ATMEGA328P at " +
           Hex4(ramEnd) + "H"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    const std::string folder = "case" + std::to_string(++n) + "/";
    dir.Write(folder + "Main.pas", "PROGRAM Main; BEGIN END.\r\n");
    dir.Write(folder + "Table.asm", CrLf(c.Module));
    dir.Write(folder + "Main.Prj", ProjectText("Main.pas", {"Main.pas", "Runtime.Asm", "Table.asm"}, c.Device));
    WriteEarlierOutputs(dir, folder);
    const TDriverRun run = RunDriver("build " + ShellQuoted(dir / (folder + "Main.Prj")));
    if (c.Failure.empty()) {
      ASSERT_EQ(run.ExitCode, 0) << run.Text();
      if (c.File != nullptr) {
        EXPECT_EQ(static_cast<int64_t>(ReadFileBytes(ResolveFileName(dir / (folder + c.File))).size()), c.Size);
      }
      continue;
    }
    EXPECT_EQ(run.ExitCode, 1) << run.Text();
    const bool named = std::any_of(run.Output.begin(), run.Output.end(), [&](const std::string& line) {
      return line.size() >= c.Failure.size() && line.compare(line.size() - c.Failure.size(), c.Failure.size(), c.Failure) == 0;
    });
    EXPECT_TRUE(named) << run.Text();
    EXPECT_TRUE(run.Has("Code creation not completed")) << run.Text();
    ExpectEarlierOutputs(dir, folder);
  }
}

// Moved up before the main program, an assembly module takes address 0, where the main
// program's reset jump goes: the two would overwrite each other's code.
TEST_F(HeadlessBuild, AModuleLinkedBeforeTheMainProgramOverlapsItsResetJump) {
  dir.Write("Main.pas", CrLf({"LINK $0068, $0100", "PROGRAM Main;", "VECTOR LONGJMP RESET;", "BEGIN",
                              "{#P  EXT SetCell}", "{#P  ldi r24,7}", "{#P  .call SetCell}", "{#P  cli}",
                              "{#P  sleep}", "END."}));
  dir.Write("Cell.asm", CrLf({"\tGLOBAL\tSetCell", "\tDATA", "Cell:\tDS\t1", "\tCODE", "SetCell:",
                              "\tSTS\tCell,R24", "\tRET", "\tEND"}));
  dir.Write("Main.Prj", ProjectText("Main.pas", {"Cell.asm", "Main.pas", "Runtime.Asm"}));
  WriteEarlierOutputs(dir, "");
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "Main.Prj"));
  EXPECT_EQ(run.ExitCode, 1) << run.Text();
  EXPECT_TRUE(run.Has("Modules Cell.asm and Main.pas overlap in program memory at 0000H")) << run.Text();
  ExpectEarlierOutputs(dir, "");

  // In its place after the main program the module builds, and the program runs.
  dir.Write("Main.Prj", ProjectText("Main.pas", {"Main.pas", "Cell.asm", "Runtime.Asm"}));
  ASSERT_EQ(RunDriver("build " + ShellQuoted(dir / "Main.Prj")).ExitCode, 0);
  TSimulatedAvr avr("atmega328p");
  RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
  EXPECT_EQ(avr.Data(0x100), 7);  // Cell: the program has no variables of its own
}

// Only the project's sources are linked: a main file taken off them would be compiled and an
// image made of the other modules alone.
TEST_F(HeadlessBuild, AProjectWhoseSourcesLackTheMainFileIsNotBuilt) {
  dir.Write("Main.pas", "LINK $0068, $0100 PROGRAM Main; VECTOR LONGJMP RESET; BEGIN {#P  sleep} END.\r\n");
  dir.Write("Main.Prj", ProjectText("Main.pas", {"Runtime.Asm"}));
  WriteEarlierOutputs(dir, "");
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "Main.Prj"));
  EXPECT_EQ(run.ExitCode, 1) << run.Text();
  EXPECT_TRUE(run.Has("The project must list Main.pas among its sources: it is the main file, and only the "
                      "project's sources are linked"))
      << run.Text();
  EXPECT_FALSE(run.HasPrefix("Compile: ")) << run.Text();
  EXPECT_FALSE(FileExists(dir / "Main.ASM"));
  ExpectEarlierOutputs(dir, "");
}

// A folder or a pipe where the driver, the compiler or the assembler reads a file has no
// contents to read (opening a pipe would wait for a writer that never comes): the run stops at
// once and names it and what it is.
TEST_F(HeadlessBuild, WhatIsNotAFileIsRefusedNamingIt) {
  for (const char* folder : {"Folder.pas", "Folder.asm", "Folder.Prj", "Inc.pas", "Unit1.QBI", "Blob.bin"})
    std::filesystem::create_directory(dir / folder);
  for (const char* pipe : {"Pipe.pas", "Pipe.asm", "Pipe.Prj", "Pipe.inc"})
    ASSERT_EQ(mkfifo((dir / pipe).c_str(), 0600), 0) << pipe;
  dir.Write("Good.pas", "PROGRAM Good; BEGIN END.\r\n");
  dir.Write("Good.Prj", ProjectText("Good.pas", {"Good.pas"}));
  dir.Write("Includes.pas", "PROGRAM Includes;\r\n{#I Inc.pas}\r\nBEGIN END.\r\n");
  dir.Write("UsesUnit.pas", "PROGRAM UsesUnit;\r\nUSES Unit1;\r\nBEGIN END.\r\n");
  dir.Write("Load.asm", CrLf({"\tCODE", "\tLOAD 0,Blob.bin", "\tEND"}));
  dir.Write("Include.asm", CrLf({"\tCODE", "\tINCLUDE Pipe.inc", "\tEND"}));
  const std::string project = " " + ShellQuoted(dir / "Good.Prj");
  const struct {
    std::string Arguments;
    std::string Message;  // a line of the output holds it
  } cases[] = {
      {"compile " + ShellQuoted(dir / "Folder.pas") + project,
       "Cannot open file " + dir / "Folder.pas" + ": it is a folder, not a file"},
      {"compile " + ShellQuoted(dir / "Pipe.pas") + project,
       "Cannot open file " + dir / "Pipe.pas" + ": it is a pipe, not a file"},
      {"compile " + ShellQuoted(dir / "Folder.asm") + project,
       "Cannot open file " + dir / "Folder.asm" + ": it is a folder, not a file"},
      {"compile " + ShellQuoted(dir / "Pipe.asm") + project,
       "Cannot open file " + dir / "Pipe.asm" + ": it is a pipe, not a file"},
      {"build " + ShellQuoted(dir / "Folder.Prj"), "Project " + dir / "Folder.Prj" + " is a folder, not a file"},
      {"build " + ShellQuoted(dir / "Pipe.Prj"), "Project " + dir / "Pipe.Prj" + " is a pipe, not a file"},
      {"compile " + ShellQuoted(dir / "Includes.pas") + project,
       "Include file " + dir / "Inc.pas" + " is a folder, not a file"},
      {"compile " + ShellQuoted(dir / "UsesUnit.pas") + project,
       "Unit interface file " + dir / "UNIT1.QBI" + " is a folder, not a file"},
      {"compile " + ShellQuoted(dir / "Load.asm") + project,
       "Cannot load " + dir / "BLOB.BIN" + ": it is a folder, not a file"},
      {"compile " + ShellQuoted(dir / "Include.asm") + project,
       "IncludeFile " + dir / "PIPE.INC" + " is a pipe, not a file"},
  };
  for (const auto& c : cases) {
    const TDriverRun run = RunDriver(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1) << c.Arguments << "\n" << run.Text();
    const bool named = std::any_of(run.Output.begin(), run.Output.end(), [&](const std::string& line) {
      return line.find(c.Message) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.Arguments << "\n" << run.Text();
  }
}

TEST_F(HeadlessBuild, AProgramOfAHundredModulesBuildsAndTheNextModuleIsNamed) {
  // Every compiled module defines the device's names again (about 2000 on the ATmega1280, the
  // largest device): 87 units, the main program, Runtime.Asm and its eleven library modules are
  // the 100 modules a build holds. The 101st stops the build, naming it.
  const int units = 87;
  const std::string project = ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}, "ATmega1280");
  dir.Write("Main.Prj", project);
  std::string uses;
  Lines_t calls;
  Lines_t sums = {"  S := 0;"};
  for (int i = 1; i <= units + 1; ++i) {
    const std::string n = std::to_string(i);
    dir.Write("U" + n + ".pas", CrLf({"UNIT U" + n + ";", "INTERFACE", "VAR V" + n + ": BYTE;", "PROCEDURE P" + n + ";",
                                      "IMPLEMENTATION", "PROCEDURE P" + n + "; BEGIN V" + n + " := " + n + "; END;",
                                      "END."}));
    const TDriverRun compiled = RunDriver("compile " + ShellQuoted(dir / ("U" + n + ".pas")) + " " + ShellQuoted(dir / "Main.Prj"));
    ASSERT_EQ(compiled.ExitCode, 0) << compiled.Text();
  }
  for (int i = 1; i <= units; ++i) {
    const std::string n = std::to_string(i);
    uses += (i > 1 ? ", U" : "U") + n;
    calls.push_back("  P" + n + ";");
    sums.push_back("  S := S + V" + n + ";");
  }
  // S is the main program's first variable, at the start of the data memory.
  const auto mainProgram = [&](const std::string& moreUnits) {
    Lines_t lines = {"LINK $00E4, $0200 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES " + uses + moreUnits + ";",
                     "VAR S: WORD;", "BEGIN"};
    lines.insert(lines.end(), calls.begin(), calls.end());
    lines.insert(lines.end(), sums.begin(), sums.end());
    lines.insert(lines.end(), {"  {#P  cli}", "  {#P  sleep}", "END."});
    return CrLf(lines);
  };
  dir.Write("Main.pas", mainProgram(""));
  const TDriverRun built = RunDriver("build " + ShellQuoted(dir / "Main.Prj"));
  ASSERT_EQ(built.ExitCode, 0) << built.Text();
  TSimulatedAvr avr("atmega1280");
  RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
  const uint32_t s = 0x200;
  EXPECT_EQ(avr.Data(s) | avr.Data(s + 1) << 8, units * (units + 1) / 2);

  dir.Write("Main.pas", mainProgram(", U" + std::to_string(units + 1)));
  const TDriverRun tooMany = RunDriver("build " + ShellQuoted(dir / "Main.Prj"));
  EXPECT_EQ(tooMany.ExitCode, 1);
  const auto error = std::find(tooMany.Output.begin(), tooMany.Output.end(), "Too many modules in project (at most 100)");
  ASSERT_NE(error, tooMany.Output.end()) << tooMany.Text();
  ASSERT_NE(error + 1, tooMany.Output.end());
  EXPECT_EQ(*(error + 1), "File: RtHeap.Asm") << "the last of the library modules, added after the units";
}

// A relative include name is taken from the project folder: the build reads the same file
// whatever folder the driver was started in, never a file of that name found from the start
// folder nor one of the same name in the project folder.
TEST_F(HeadlessBuild, ARelativeIncludeNameIsTakenFromTheProjectFolderWhereverTheBuildStarts) {
  dir.Write("proj/Main.pas", CrLf({"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
                                   "VAR R: BYTE ABSOLUTE $0300;", "BEGIN", "{#I ../shared/inc1.inc}", "{#P  cli}",
                                   "{#P  sleep}", "END."}));
  dir.Write("proj/Main.Prj", ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}));
  dir.Write("shared/inc1.inc", "  R := 42;\r\n");
  dir.Write("proj/inc1.inc", "  R := 9;\r\n");
  dir.Write("other/shared/inc1.inc", "  R := 7;\r\n");
  dir.Write("other/run/.keep", "");
  for (const std::string& start : {dir / "proj", dir / "other/run", std::string("/")}) {
    SCOPED_TRACE(start);
    const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "proj/Main.Prj"), start);
    ASSERT_EQ(run.ExitCode, 0) << run.Text();
    TSimulatedAvr avr("atmega328p");
    RunToSleep(avr, ResolveFileName(dir / "proj/OUT.hex"));
    EXPECT_EQ(avr.Data(0x300), 42);
  }
}

// A source whose name is as long as the file system allows builds: the temporary files of its
// outputs fit beside them. An output name the file system cannot take is named as too long.
TEST_F(HeadlessBuild, LongSourceNamesBuildAndANameTooLongIsNamedSo) {
  for (const size_t length : {240u, 243u, 247u, 251u}) {
    SCOPED_TRACE(length);
    TTempDir folder;
    const std::string stem(length, 'L');
    folder.Write(stem + ".pas", CrLf({"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
                                      "VAR R: BYTE ABSOLUTE $0300;", "BEGIN", "  R := 42;", "{#P  cli}",
                                      "{#P  sleep}", "END."}));
    folder.Write("P.Prj", ProjectText(stem + ".pas", {stem + ".pas", "Runtime.Asm"}));
    const TDriverRun run = RunDriver("build " + ShellQuoted(folder / "P.Prj"));
    ASSERT_EQ(run.ExitCode, 0) << run.Text();
    EXPECT_TRUE(FileExists(folder / (stem + ".ASM")));
    TSimulatedAvr avr("atmega328p");
    RunToSleep(avr, ResolveFileName(folder / "OUT.hex"));
    EXPECT_EQ(avr.Data(0x300), 42);
  }

  const std::string output(252, 'o');
  dir.Write("Main.pas", "PROGRAM Main; BEGIN END.\r\n");
  std::string project = ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"});
  project.replace(project.find("OutputFile=OUT"), 14, "OutputFile=" + output);
  dir.Write("P.Prj", project);
  const TDriverRun run = RunDriver("build " + ShellQuoted(dir / "P.Prj"));
  EXPECT_EQ(run.ExitCode, 1) << run.Text();
  EXPECT_NE(run.Text().find("Cannot write to file " + (dir / output) + ".ROM: its name is too long for the file system"),
            std::string::npos)
      << run.Text();
}

namespace {

// A project line for each option given ("HasMult=1") after the section head.
std::string WithOptions(std::string project, const Lines_t& options) {
  std::string lines;
  for (const std::string& option : options)
    lines += option + "\r\n";
  project.insert(project.find("[General]\r\n") + 11, lines);
  return project;
}

// A program that uses unit UA, which uses UB for a constant and includes Step.inc for another:
// Step adds Inc + More to Count, 40 + 1 + 0 = 41 as first written. The driver runs from a
// program folder of its own, whose device files a test may change.
class StaleUnits : public HeadlessBuild {
protected:
  void SetUp() override {
    const std::string bin = std::string(QUILLON_BIN_DIR) + "/";
    std::filesystem::copy(bin + "Lib", program / "Lib", std::filesystem::copy_options::recursive);
    std::filesystem::copy(bin + "Default", program / "Default", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(bin + "headless_build", program / "headless_build");
    shippedDevice = program.Read("Lib/ATmega328P.inc");
  }
  TTempDir program;
  std::string shippedDevice;

  void WriteSources() {
    program.Write("Lib/ATmega328P.inc", shippedDevice);
    dir.Write("UB.pas", UnitB("1"));
    dir.Write("Step.inc", CrLf({"CONST More = 0;"}));
    dir.Write("UA.pas", UnitA("Inc + More"));
    dir.Write("Main.pas", CrLf({"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES UA;", "VAR R: BYTE;",
                                "BEGIN", "  Count := 40;", "  Step;", "  R := Count;", "  {#P  cli}", "  {#P  sleep}",
                                "END."}));
    dir.Write("Main.Prj", ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}));
    dir.Write("M8.Prj", ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}, "ATmega8"));
    dir.Write("Mult.Prj", WithOptions(ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}), {"HasMult=1"}));
    dir.Write("Small.Prj", WithOptions(ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}),
                                       {"Tiny=1", "SmallStack=1", "NoConst=1"}));
    // Options that leave the code as it is: comments, debug files, the order of output bytes,
    // and the forms of calls and jumps, which the assembler chooses at every build.
    dir.Write("Debug.Prj", WithOptions(ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}),
                                       {"IncludePAS=1", "WriteSym=1", "HasFarCall=1", "ROM4K=1", "SwapBytes=1",
                                        "COFFEnabled=1", "OBJEnabled=1"}));
  }
  static std::string UnitB(const std::string& inc) {
    return CrLf({"UNIT UB;", "INTERFACE", "CONST Inc = " + inc + ";", "PROCEDURE Nop;", "IMPLEMENTATION",
                 "PROCEDURE Nop; BEGIN END;", "END."});
  }
  static std::string UnitA(const std::string& increment) {
    return CrLf({"UNIT UA;", "INTERFACE", "USES UB;", "VAR Count: BYTE;", "PROCEDURE Step;", "IMPLEMENTATION",
                 "{#I Step.inc}", "PROCEDURE Step; BEGIN Count := Count + " + increment + "; END;", "END."});
  }
  void Compile(const std::string& unit, const std::string& project = "Main.Prj") {
    const TDriverRun run = RunDriver("compile " + ShellQuoted(dir / unit) + " " + ShellQuoted(dir / project), "", program.Path());
    ASSERT_EQ(run.ExitCode, 0) << unit << "\n" << run.Text();
  }
  TDriverRun Build() { return RunDriver("build " + ShellQuoted(dir / "Main.Prj"), "", program.Path()); }
  // Builds, runs the image and returns R, the main program's first variable.
  int BuiltValue() {
    const TDriverRun run = Build();
    EXPECT_EQ(run.ExitCode, 0) << run.Text();
    EXPECT_TRUE(run.Has("Code merging complete. No Errors")) << run.Text();
    TSimulatedAvr avr("atmega328p");
    RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
    return avr.Data(0x100);
  }
};

} // namespace

TEST_F(StaleUnits, AUnitOlderThanWhatItWasMadeFromIsNotLinkedUntilItIsCompiled) {
  struct TCase {
    const char* Name;
    const char* FirstProject;       // the project the units are compiled in first
    const char* EditFile;           // then this file is written anew ...
    std::string EditText;
    std::vector<std::string> Then;  // ... and these units compiled
    std::string Refusal;            // what the next build says
    std::vector<std::string> Fix;   // the units the user compiles then
    int Value;                      // what the program computes after that
  };
  const std::string source = "Cannot link UA.ASM; compile UA.pas: ";
  const TCase cases[] = {
      {"an edited unit", "Main.Prj", "UA.pas", UnitA("Inc + More + 1"), {}, source + "its source changed after its compile",
       {"UA.pas"}, 42},
      {"an edited include file", "Main.Prj", "Step.inc", CrLf({"CONST More = 1;"}), {},
       source + "its include file Step.inc changed after its compile", {"UA.pas"}, 42},
      {"a used unit compiled with another interface", "Main.Prj", "UB.pas",
       UnitB("2"), {"UB.pas"},
       source + "an interface it uses (UB.QBI) changed after its compile", {"UA.pas"}, 42},
      {"units compiled for another device", "M8.Prj", nullptr, "", {},
       source + "compiled for ATmega8, the project's device is ATmega328P", {"UB.pas", "UA.pas"}, 41},
      {"units compiled with the multiplier", "Mult.Prj", nullptr, "", {},
       source + "compiled with other CPU options (HasMult)", {"UB.pas", "UA.pas"}, 41},
      {"units compiled with other options", "Small.Prj", nullptr, "", {},
       source + "compiled with other CPU options (Tiny, SmallStack, NoConst)", {"UB.pas", "UA.pas"}, 41},
      {"an edited device file", "Main.Prj", "device", "", {},
       source + "its device file ATmega328P.inc changed after its compile", {"UB.pas", "UA.pas"}, 41},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteSources();
    for (const char* unit : {"UB.pas", "UA.pas"})
      Compile(unit, c.FirstProject);
    if (std::string(c.FirstProject) == "Main.Prj") {
      EXPECT_EQ(BuiltValue(), 41);
    }
    WriteEarlierOutputs(dir, "");
    if (c.EditFile != nullptr && std::string(c.EditFile) == "device")
      program.Write("Lib/ATmega328P.inc", shippedDevice + ".EQU OWNFLAG = $01\r\n");
    else if (c.EditFile != nullptr)
      dir.Write(c.EditFile, c.EditText);
    for (const std::string& unit : c.Then)
      Compile(unit);

    const TDriverRun refused = Build();
    EXPECT_EQ(refused.ExitCode, 1) << refused.Text();
    EXPECT_TRUE(refused.Has(c.Refusal)) << refused.Text();
    EXPECT_TRUE(refused.Has("Code creation not completed")) << refused.Text();
    ExpectEarlierOutputs(dir, "");

    for (const std::string& unit : c.Fix)
      Compile(unit);
    EXPECT_EQ(BuiltValue(), c.Value);
  }
}

TEST_F(StaleUnits, OptionsThatLeaveTheCodeAsItIsDoNotRefuseAUnit) {
  WriteSources();
  for (const char* unit : {"UB.pas", "UA.pas"})
    Compile(unit, "Debug.Prj");
  EXPECT_EQ(BuiltValue(), 41);
}

TEST_F(StaleUnits, CompiledUnitsWithoutTheirFilesOrRecordsAreJudgedByWhatIsLeft) {
  WriteSources();
  for (const char* unit : {"UB.pas", "UA.pas"})
    Compile(unit);
  // A unit given as its compiled files alone, with the interface it was compiled against.
  std::filesystem::remove(dir / "UA.pas");
  std::filesystem::remove(dir / "Step.inc");
  EXPECT_EQ(BuiltValue(), 41);

  dir.Write("UA.pas", UnitA("Inc + More"));
  dir.Write("Step.inc", CrLf({"CONST More = 0;"}));
  // A record kept before the device file's contents and the options were recorded is judged on
  // what it holds: units compiled with the multiplier, their records cut to the older lines,
  // link as they did then.
  for (const char* unit : {"UB.pas", "UA.pas"}) {
    Compile(unit, "Mult.Prj");
    const std::string assembly = ChangeFileExt(unit, ".ASM");
    std::string text = dir.Read(assembly);
    for (const char* line : {"; Device contents ", "; Options"}) {
      const size_t at = text.find(std::string("\r\n") + line);
      ASSERT_NE(at, std::string::npos) << text;
      text.erase(at, text.find("\r\n", at + 2) - at);
    }
    dir.Write(assembly, text);
  }
  EXPECT_EQ(BuiltValue(), 41);

  // A unit compiled by a version that kept no record: its source, newer than its assembly text,
  // still refuses it; a source that is not newer does not.
  Compile("UB.pas");
  Compile("UA.pas");
  const std::string text = dir.Read("UA.ASM");
  const size_t record = text.find("\r\n; Compile record");
  ASSERT_NE(record, std::string::npos) << text;
  dir.Write("UA.ASM", text.substr(0, record + 2));
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(dir / "UA.ASM", now - std::chrono::seconds(10));
  std::filesystem::last_write_time(dir / "UA.pas", now - std::chrono::seconds(20));
  EXPECT_EQ(BuiltValue(), 41);
  std::filesystem::last_write_time(dir / "UA.pas", now - std::chrono::seconds(5));
  const TDriverRun refused = Build();
  EXPECT_EQ(refused.ExitCode, 1) << refused.Text();
  EXPECT_TRUE(refused.Has("Cannot link UA.ASM; compile UA.pas: its source changed after its compile")) << refused.Text();
}

// A unit's interface that uses another unit whose interface ends with a declaration of any kind
// is read back by the modules that use it, and the value crosses both units.
TEST_F(HeadlessBuild, AnInterfaceUsingAUnitWhoseInterfaceEndsWithAnyDeclarationReadsBack) {
  struct TCase {
    const char* Name;
    Lines_t LastDeclaration; // of UB's interface, after CONST Inc = 2
  };
  const TCase cases[] = {
      {"a constant", {"CONST Other = 7;"}},
      {"a type", {"TYPE TCount = BYTE;"}},
      {"an enumeration", {"TYPE TColour = (Red, Green);"}},
      {"a record type", {"TYPE TPair = RECORD A: BYTE; B: BYTE; END;"}},
      {"a typed constant", {"CONST Start: BYTE = 3;"}},
      {"a variable", {"VAR Spare: BYTE;"}},
      {"a function", {"FUNCTION Two: BYTE;"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir folder;
    Lines_t unitB = {"UNIT UB;", "INTERFACE", "CONST Inc = 2;"};
    unitB.insert(unitB.end(), c.LastDeclaration.begin(), c.LastDeclaration.end());
    unitB.insert(unitB.end(), {"IMPLEMENTATION", "FUNCTION Two: BYTE; BEGIN Two := 2; END;", "END."});
    if (c.LastDeclaration.front().rfind("FUNCTION", 0) != 0)
      unitB.erase(unitB.end() - 2);
    folder.Write("UB.pas", CrLf(unitB));
    folder.Write("UA.pas", CrLf({"UNIT UA;", "INTERFACE", "USES UB;", "VAR Count: BYTE;", "PROCEDURE Step;",
                                 "IMPLEMENTATION", "PROCEDURE Step; BEGIN Count := Count + Inc; END;", "END."}));
    folder.Write("Main.pas", CrLf({"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES UA;",
                                   "VAR R: BYTE;", "BEGIN", "  Count := 40;", "  Step;", "  R := Count;", "  {#P  cli}",
                                   "  {#P  sleep}", "END."}));
    folder.Write("Main.Prj", ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}));
    for (const char* unit : {"UB.pas", "UA.pas"}) {
      const TDriverRun run = RunDriver("compile " + ShellQuoted(folder / unit) + " " + ShellQuoted(folder / "Main.Prj"));
      ASSERT_EQ(run.ExitCode, 0) << unit << "\n" << run.Text();
    }
    const TDriverRun run = RunDriver("build " + ShellQuoted(folder / "Main.Prj"));
    ASSERT_EQ(run.ExitCode, 0) << run.Text() << folder.Read("UA.QBI");
    TSimulatedAvr avr("atmega328p");
    RunToSleep(avr, ResolveFileName(folder / "OUT.hex"));
    EXPECT_EQ(avr.Data(0x100), 42);
  }
}

// An include name outside ASCII, written in a source of either encoding, names the file that the
// file system holds under that name.
TEST_F(HeadlessBuild, AnIncludeNameOutsideAsciiFindsItsFile) {
  struct TCase {
    const char* Name;
    std::string Include; // the directive as the source's bytes hold it
  };
  const TCase cases[] = {
      {"a UTF-8 source", "{#I \xC3\x9C" "bung.inc}"},
      {"a UTF-8 source with its mark", "{#I \xC3\x9C" "bung.inc}"},
      {"a Windows-1252 source", "{#I \xDC" "bung.inc}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir folder;
    const std::string mark = std::string(c.Name).find("mark") != std::string::npos ? "\xEF\xBB\xBF" : "";
    folder.Write("Main.pas", mark + CrLf({"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
                                          "VAR R: BYTE ABSOLUTE $0300;", "BEGIN", c.Include, "{#P  cli}",
                                          "{#P  sleep}", "END."}));
    folder.Write("\xC3\x9C" "bung.inc", "  R := 42;\r\n");
    folder.Write("Main.Prj", ProjectText("Main.pas", {"Main.pas", "Runtime.Asm"}));
    const TDriverRun run = RunDriver("build " + ShellQuoted(folder / "Main.Prj"));
    ASSERT_EQ(run.ExitCode, 0) << run.Text();
    TSimulatedAvr avr("atmega328p");
    RunToSleep(avr, ResolveFileName(folder / "OUT.hex"));
    EXPECT_EQ(avr.Data(0x300), 42);
  }
}
