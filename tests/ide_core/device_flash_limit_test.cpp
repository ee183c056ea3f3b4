// Devices that compiled code cannot serve: more than 128 KB of flash (3-byte return addresses,
// which the generated code and the runtime library do not keep) and device files whose ends of
// memory are negative. A program folder of its own holds such device files beside the shipped
// ones, with a copy of the driver, so that builds run as a user runs them.
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "compiler/compile_entry.h"
#include "front/compile_errors.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/headless_driver.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines_t = std::vector<std::string>;

const char* const LargeFlashRefusal =
    "The ATMEGA2560 has 262144 bytes of flash: compiled Pascal code and the runtime library run only on "
    "devices with up to 128 KB (FLASHEND 1FFFFH), as their return addresses take 2 bytes";

// The shipped ATmega1280 file with one value changed (and the device named `device`).
std::string ChangedDeviceFile(const std::string& equate, const std::string& value, const std::string& device) {
  std::string text = ReadFileBytes(std::string(QUILLON_BIN_DIR) + "/Lib/ATmega1280.inc");
  const std::string line = ".EQU " + equate + " = ";
  const size_t at = text.find(line);
  const size_t end = at == std::string::npos ? at : text.find('\r', at);
  if (end == std::string::npos) {
    ADD_FAILURE() << equate << " is not in ATmega1280.inc";
    return text;
  }
  text.replace(at, end - at, line + value);
  const std::string name = ".DEVICE ATmega1280";
  text.replace(text.find(name), name.size(), ".DEVICE " + device);
  return text;
}

class DeviceFlashLimit : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string bin = std::string(QUILLON_BIN_DIR) + "/";
    fs::copy(bin + "Lib", program / "Lib", fs::copy_options::recursive);
    fs::copy(bin + "Default", program / "Default", fs::copy_options::recursive);
    fs::copy_file(bin + "headless_build", program / "headless_build");
    program.Write("Lib/Big.inc", ChangedDeviceFile("FLASHEND", "$3FFFF", "ATmega2560"));
    program.Write("Lib/NoFlash.inc", ChangedDeviceFile("FLASHEND", "-1", "ATmega1280"));
    program.Write("Lib/NoEeprom.inc", ChangedDeviceFile("E2END", "-1", "ATmega1280"));
    program.Write("Lib/NoRam.inc", ChangedDeviceFile("RAMEND", "-2", "ATmega1280"));
    program.Write("Lib/TopBit.inc", ChangedDeviceFile("XRAMEND", "$80000000", "ATmega1280"));
    project.Write("Main.pas", CrLf({"LINK $00E4, $0200 PROGRAM Main;", "VECTOR LONGJMP RESET;", "VAR B: BYTE;",
                                    "BEGIN", "  B := 42;", "  {#P  cli}", "  {#P  sleep}", "END."}));
    project.Write("Hand.asm", CrLf({"\tCODE", "\tLDI\tR16,1", "\tSLEEP", "\tEND"}));
    project.Write("Library.asm", CrLf({"\tLIBRARY\tRuntime", "\tCODE", "\tSLEEP", "\tEND"}));
  }

  void WriteProject(const std::string& device, const Lines_t& sources) const {
    Lines_t lines = {"[General]", "CPU=" + device, "MainFileName=" + sources.front(), "OutputFile=OUT", "[Sources]"};
    for (size_t i = 0; i < sources.size(); ++i)
      lines.push_back("Source" + std::to_string(i + 1) + "=" + sources[i]);
    lines.push_back("Source" + std::to_string(sources.size() + 1) + "=Undefined");
    project.Write("Main.Prj", CrLf(lines));
  }

  // The driver of the program folder: its exit code and what it printed.
  int Driver(const std::string& arguments, std::string& output) const {
    return RunCommand(ShellQuoted(program / "headless_build") + " " + arguments + " 2>&1", output);
  }

  // The linker alone over the project's modules (the Pascal ones compiled before), in this
  // process with the program folder's device files; the message panel's lines.
  Lines_t Link(const std::string& device, const Lines_t& sources) {
    TScopedRecorder recorder;
    const std::string savedExeDir = ExeDir();
    SetExeDir(program.Path());
    Globals.ProjectList = {"Main", project.Path(), "Standard Targets", device};
    Globals.ProjectList.insert(Globals.ProjectList.end(), sources.begin(), sources.end());
    Globals.OutputFileName = "OUT";
    LinkProject();
    SetExeDir(savedExeDir);
    Globals.ProjectList.clear();
    return recorder.Recorder.Messages;
  }

  static bool Has(const Lines_t& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  TTempDir program;
  TTempDir project;
};

} // namespace

// Build Project and Compile Current File of a Pascal program for a device with 256 KB of flash
// stop with the reason, and no image is written; the same program builds for the ATmega1280,
// whose 128 KB are the limit.
TEST_F(DeviceFlashLimit, PascalForMoreThan128KBOfFlashIsRefusedByCompileAndBuild) {
  WriteProject("Big.inc", {"Main.pas", "Runtime.Asm"});
  std::string output;
  EXPECT_EQ(Driver("build " + ShellQuoted(project / "Main.Prj"), output), 1) << output;
  EXPECT_NE(output.find(LargeFlashRefusal), std::string::npos) << output;
  EXPECT_FALSE(FileExists(project / "OUT.ROM"));
  EXPECT_FALSE(FileExists(project / "OUT.hex"));

  output.clear();
  EXPECT_EQ(Driver("compile " + ShellQuoted(project / "Main.pas") + " " + ShellQuoted(project / "Main.Prj"), output), 1)
      << output;
  EXPECT_NE(output.find(LargeFlashRefusal), std::string::npos) << output;
  EXPECT_FALSE(FileExists(project / "Main.asm"));

  WriteProject("ATmega1280.inc", {"Main.pas", "Runtime.Asm"});
  output.clear();
  EXPECT_EQ(Driver("build " + ShellQuoted(project / "Main.Prj"), output), 0) << output;
  EXPECT_TRUE(FileExists(project / "OUT.hex"));
}

// The linker refuses what it links for the large device when compiled code or the runtime
// library is among it, however the modules came there: a program compiled while the project
// named a 128 KB device, or an assembly module that pulls the runtime library in. Hand-written
// assembly alone may serve the device (it can keep 3-byte return addresses itself).
TEST_F(DeviceFlashLimit, TheLinkerRefusesCompiledCodeAndTheRuntimeLibraryForTheLargeDevice) {
  WriteProject("ATmega1280.inc", {"Main.pas", "Runtime.Asm"});
  std::string output;
  ASSERT_EQ(Driver("compile " + ShellQuoted(project / "Main.pas") + " " + ShellQuoted(project / "Main.Prj"), output), 0)
      << output;
  struct TCase {
    const char* Behaviour;
    Lines_t Sources;
    bool Refused;
  } cases[] = {
      {"a compiled program", {"Main.pas", "Runtime.Asm"}, true},
      {"the runtime library pulled in by a LIBRARY line", {"Library.asm"}, true},
      {"the runtime library listed beside hand-written assembly", {"Hand.asm", "Runtime.Asm"}, true},
      {"hand-written assembly alone", {"Hand.asm"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    const Lines_t messages = Link("Big.inc", c.Sources);
    EXPECT_EQ(AssemblerPass.AsmErrorRaised, c.Refused);
    EXPECT_EQ(Has(messages, LargeFlashRefusal), c.Refused);
    EXPECT_EQ(Has(messages, "Code creation not completed"), c.Refused);
    // Refused as soon as every module was read: no fitting runs.
    EXPECT_EQ(Has(messages, "Validation and mapping phase"), !c.Refused);
  }
}

// An end of memory below 0 is no device's value (a 32-bit value with its top bit set reads so,
// whether written -1 or $80000000): every build with such a device file stops naming the
// value and the file, hand-written assembly too, and so does a compile.
TEST_F(DeviceFlashLimit, ANegativeEndOfMemoryIsRefused) {
  const struct {
    const char* Device;
    const char* Refusal;
  } cases[] = {
      {"NoFlash.inc", "FLASHEND = -1 in the device file NoFlash.inc"},
      {"NoEeprom.inc", "E2END = -1 in the device file NoEeprom.inc"},
      {"NoRam.inc", "RAMEND = -2 in the device file NoRam.inc"},
      {"TopBit.inc", "XRAMEND = -2147483648 in the device file TopBit.inc"},
  };
  const std::string reason = " is not a device's value: the end of a memory is an address, never negative";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Device);
    const std::string refusal = c.Refusal + reason;
    const Lines_t messages = Link(c.Device, {"Hand.asm"});
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
    EXPECT_TRUE(Has(messages, refusal));
    WriteProject(c.Device, {"Main.pas", "Runtime.Asm"});
    std::string output;
    EXPECT_EQ(Driver("build " + ShellQuoted(project / "Main.Prj"), output), 1) << output;
    EXPECT_NE(output.find(refusal), std::string::npos) << output;
    EXPECT_EQ(output.find("Assembly phase"), std::string::npos) << output;
  }
}
