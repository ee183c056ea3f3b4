// The first program that README.md shows a new user, taken from the README as it stands, built
// as the project New Project makes for it and run on the simulated ATmega328P: the chip must
// start it from its reset vector, and the LED pin must blink.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of the first Pascal code block under the README's heading "First steps"; empty when
// there is none.
std::vector<std::string> FirstStepsProgram() {
  const std::string readme = ReadFileBytes(std::string(QUILLON_FIXTURES) + "/../../README.md");
  const size_t section = readme.find("\n## First steps");
  const size_t sectionEnd = readme.find("\n## ", section + 1);
  const size_t open = readme.find("\n```pascal\n", section);
  if (section == std::string::npos || open == std::string::npos || open > sectionEnd)
    return {};
  const size_t start = open + 11;
  const size_t close = readme.find("\n```\n", start - 1);
  if (close == std::string::npos)
    return {};
  std::vector<std::string> lines;
  std::istringstream text(readme.substr(start, close + 1 - start));
  for (std::string line; std::getline(text, line);)
    lines.push_back(line);
  return lines;
}

// The instruction at `address` of the HEX file as avr-objdump reads it, with its comment
// ("jmp\t0x68\t;  0x68"); empty when the tool cannot be run.
std::string InstructionAt(const std::string& hexFile, unsigned long address) {
  std::string text;
  const std::string range =
      "--start-address=" + std::to_string(address) + " --stop-address=" + std::to_string(address + 4);
  RunCommand("avr-objdump -D -m avr:5 -b ihex " + range + " " + ShellQuoted(hexFile) + " 2>/dev/null", text);
  std::smatch found;
  static const std::regex line(R"(\n\s*[0-9a-f]+:\t(?:[0-9a-f]{2} )+\s*\t([^\n]*))");
  return std::regex_search(text, found, line) ? found[1].str() : std::string();
}

constexpr uint32_t PortB = 0x25; // data addresses of the ATmega328P
constexpr uint32_t DdrB = 0x24;
constexpr uint8_t Pin5 = 1 << 5;
constexpr double ClockHz = 16e6;

TEST(FirstProgram, TheReadmeProgramStartsFromTheResetVectorAndBlinksPortBPin5) {
  const std::vector<std::string> program = FirstStepsProgram();
  ASSERT_FALSE(program.empty()) << "README.md shows no ```pascal block under \"First steps\"";

  // The project as New Project writes it, with the device chosen on the Project tab, the source
  // made the main file and the output named after the project.
  TTempDir dir;
  dir.Write("Blink.pas", CrLf(program));
  dir.Write("Blink.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "IncludePAS=1", "MainFileName=Blink.pas",
                               "OutputFile=Blink", "[Sources]", "Source1=Blink.pas", "Source2=Runtime.Asm",
                               "Source3=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build " + ShellQuoted(dir / "Blink.Prj") + " 2>&1", output), 0) << output;
  // The program's variables lie in RAM, not over the registers and I/O registers below $0100.
  std::smatch data;
  ASSERT_TRUE(std::regex_search(output, data, std::regex(R"(Blink\.pas at end Code [0-9A-F]+H Data ([0-9A-F]+)H)")))
      << output;
  EXPECT_GE(std::stoul(data[1].str(), nullptr, 16), 0x100u) << output;

  const std::string hex = ResolveFileName(dir / "Blink.hex");
  const std::string reset = InstructionAt(hex, 0);
  if (reset.empty())
    GTEST_SKIP() << "avr-objdump could not be run";
  // Address 0 jumps past the 26 vectors of the chip into the program, not into erased flash.
  std::smatch jump;
  ASSERT_TRUE(std::regex_match(reset, jump, std::regex(R"(r?jmp\t.*0x([0-9a-f]+))"))) << reset;
  const unsigned long target = std::stoul(jump[1].str(), nullptr, 16);
  EXPECT_GE(target, 0x68u) << reset;
  EXPECT_NE(InstructionAt(hex, target).rfind(".word\t0xffff", 0), 0u) << reset << " leads into erased flash";

  TSimulatedAvr avr("atmega328p", static_cast<uint32_t>(ClockHz));
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(hex)) << avr.Error();
  // The pin is watched every 0.1 ms for 3 s of the chip's time.
  std::vector<uint64_t> toggles; // cycle of each change of the pin
  uint8_t pin = avr.Data(PortB) & Pin5;
  const uint64_t step = static_cast<uint64_t>(ClockHz / 10000);
  while (avr.Cycles() < static_cast<uint64_t>(3 * ClockHz)) {
    ASSERT_EQ(avr.Run(step), TSimulatedAvr::TRunResult::BudgetExhausted) << "PC " << avr.ProgramCounter();
    if ((avr.Data(PortB) & Pin5) != pin) {
      pin = avr.Data(PortB) & Pin5;
      toggles.push_back(avr.Cycles());
    }
  }
  EXPECT_EQ(avr.Data(DdrB) & Pin5, Pin5) << "the pin is an output";
  ASSERT_GE(toggles.size(), 4u) << "the pin changed " << toggles.size() << " times in 3 s";
  // A steady blink that an eye can follow: a change about every half second, as the README says.
  for (size_t i = 1; i < toggles.size(); ++i) {
    const double seconds = static_cast<double>(toggles[i] - toggles[i - 1]) / ClockHz;
    EXPECT_GT(seconds, 0.4) << "change " << i;
    EXPECT_LT(seconds, 0.6) << "change " << i;
  }
}

} // namespace
