// Whole builds through the headless driver, as the Build and Compile actions run them: Pascal
// main programs with hand-written assembly modules and the runtime library, linked to images
// that the simulated ATmega328P runs.
#include "platform/file_names.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

TDriverRun RunDriver(const std::string& arguments) {
  const std::string command = Quoted(std::string(QUILLON_BIN_DIR) + "/headless_build") + " " + arguments;
  TDriverRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return run;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    text.append(buffer, n);
  const int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    run.Output.push_back(line);
  return run;
}

std::string CrLf(const Lines_t& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// A project file for the ATmega328P with the given main file and sources.
std::string ProjectText(const std::string& mainFile, const Lines_t& sources) {
  Lines_t lines = {"[General]", "CPU=ATmega328P.inc", "MainFileName=" + mainFile, "OutputFile=OUT", "[Sources]"};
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
  const TDriverRun run = RunDriver("build " + Quoted(dir / "Empty.Prj"));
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
  const TDriverRun run = RunDriver("build " + Quoted(dir / "Main.Prj"));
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
  const TDriverRun run = RunDriver("build " + Quoted(dir / "Bad.Prj"));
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
      {"compile " + Quoted(dir / "Good.pas") + " " + Quoted(dir / "Good.Prj"), 0},
      {"compile " + Quoted(dir / "Twice.asm") + " " + Quoted(dir / "Good.Prj"), 0},
      {"compile " + Quoted(dir / "Broken.asm") + " " + Quoted(dir / "Good.Prj"), 1},
      {"compile " + Quoted(dir / "Good.Prj") + " " + Quoted(dir / "Good.Prj"), 1}, // not .PAS or .ASM
      {"build " + Quoted(dir / "Missing.Prj"), 1},
      {"build", 2},
      {"link " + Quoted(dir / "Good.Prj"), 2},
  };
  for (const TCase& c : cases) {
    const TDriverRun run = RunDriver(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments << "\n" << run.Text();
  }
  // A Pascal compile shows its statistics and leaves the assembly text.
  const TDriverRun run = RunDriver("compile " + Quoted(dir / "Good.pas") + " " + Quoted(dir / "Good.Prj"));
  ExpectStatistics(run, dir / "Good.pas");
  EXPECT_TRUE(FileExists(dir / "Good.asm"));
}

TEST_F(HeadlessBuild, ErrorsAreReportedWithoutAskingForAnEditor) {
  dir.Write("Bad.pas", "PROGRAM Bad;\r\nBEGIN\r\n  x := 1\r\nEND.\r\n");
  dir.Write("BadAsm.asm", "\tNOP\r\n\tFOO R1\r\n");
  for (const char* file : {"Bad.pas", "BadAsm.asm"}) {
    const TDriverRun run = RunDriver("compile " + Quoted(dir / file));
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
    const TDriverRun run = RunDriver("build " + Quoted(dir / "P.Prj"));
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
  const TDriverRun run = RunDriver("build " + Quoted(dir / "Main.Prj"));
  ASSERT_EQ(run.ExitCode, 0) << run.Text();
  ExpectStatistics(run, dir / "Main.pas");
  TSimulatedAvr avr("atmega328p");
  RunToSleep(avr, ResolveFileName(dir / "OUT.hex"));
  EXPECT_EQ(avr.Data(0x300), 7);
}
