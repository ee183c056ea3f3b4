// Statements on the target: programs built through the headless driver run on the simulated
// ATmega328P, and what the branches they took left in RAM shows that the labels and jumps of
// the control structures land where they should.
#include "platform/file_names.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

int RunDriver(const std::string& arguments, std::string& output) {
  const std::string command = "'" + std::string(QUILLON_BIN_DIR) + "/headless_build' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds the program (its lines between the heading and the final "END.") and runs it until it
// sleeps; null with a test failure when the build or the run fails.
std::unique_ptr<TSimulatedAvr> BuildAndRunProgram(const std::vector<std::string>& lines) {
  TTempDir dir;
  std::vector<std::string> source = {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;"};
  source.insert(source.end(), lines.begin(), lines.end());
  dir.Write("Main.pas", CrLf(source));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"}));
  std::string output;
  if (RunDriver("build '" + (dir / "Main.Prj") + "'", output) != 0) {
    ADD_FAILURE() << output << CrLf(source);
    return nullptr;
  }
  auto avr = std::make_unique<TSimulatedAvr>("atmega328p");
  if (!avr->Valid() || !avr->LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) {
    ADD_FAILURE() << avr->Error();
    return nullptr;
  }
  if (avr->Run(5000000) != TSimulatedAvr::TRunResult::Finished) {
    ADD_FAILURE() << "the program did not finish, PC " << avr->ProgramCounter() << "\n" << CrLf(source);
    return nullptr;
  }
  return avr;
}

// Lines passed through to the assembly text that add one to the RAM cell: they count how often
// the place they stand in ran.
std::string Count(unsigned cell) {
  char text[128];
  std::snprintf(text, sizeof text, "{#P  lds r24,$%04X}{#P  inc r24}{#P  sts $%04X,r24}", cell, cell);
  return text;
}

const char* const Stop = "{#P  cli}{#P  sleep}";

TEST(StatementsOnTheTarget, ConstantConditionsAndGotoTakeTheirBranches) {
  const auto avr = BuildAndRunProgram({
      "LABEL SKIP, BACK, DONE;",
      "BEGIN",
      "  IF FALSE THEN BEGIN " + Count(0x300) + " END ELSE BEGIN " + Count(0x301) + " END;",
      "  IF TRUE THEN BEGIN " + Count(0x302) + " END ELSE BEGIN " + Count(0x303) + " END;",
      "  WHILE TRUE DO BEGIN " + Count(0x304) + " BREAK; " + Count(0x305) + " END;",
      "  WHILE FALSE DO BEGIN " + Count(0x306) + " END;",
      "  REPEAT " + Count(0x307) + " UNTIL TRUE;",
      "  GOTO SKIP;",
      "  BEGIN " + Count(0x308) + " END;",
      "  BACK: BEGIN " + Count(0x309) + " END;",
      "  GOTO DONE;",
      "  SKIP: BEGIN " + Count(0x30A) + " END;",
      "  GOTO BACK;",
      "  DONE: BEGIN " + Count(0x30B) + " END;",
      std::string("  ") + Stop,
      "END.",
  });
  ASSERT_NE(avr, nullptr);
  const int expected[] = {0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1};
  for (unsigned i = 0; i < sizeof expected / sizeof expected[0]; ++i)
    EXPECT_EQ(avr->Data(0x300 + i), expected[i]) << "cell $" << std::hex << 0x300 + i;
}

} // namespace
