// Where a program's variables lie when its heading gives no LINK clause: from the device's
// RAMSTART on, the runtime library's cells and a unit's variables after the program's, as the
// symbol file of the build shows.
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "support/headless_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds Main.pas (after compiling Cells.pas when `unit` is given) for `device` with the symbol
// file on; the symbol file's lines, or none with a test failure.
std::vector<std::string> SymbolLines(const std::string& device, const std::vector<std::string>& program,
                                     const std::vector<std::string>& unit = {}) {
  TTempDir dir;
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=" + device, "MainFileName=Main.pas", "OutputFile=OUT", "WriteSym=1",
                              "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"}));
  std::string output;
  if (!unit.empty()) {
    dir.Write("Cells.pas", CrLf(unit));
    if (RunDriver("compile '" + (dir / "Cells.pas") + "' '" + (dir / "Main.Prj") + "' 2>&1", output) != 0) {
      ADD_FAILURE() << output;
      return {};
    }
  }
  dir.Write("Main.pas", CrLf(program));
  if (RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", output) != 0) {
    ADD_FAILURE() << output;
    return {};
  }
  return LoadTextFile(ResolveFileName(dir / "Main.SYM"));
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DataStart, VariablesWithoutLinkStartAtTheDevicesRamstart) {
  const std::vector<std::string> program = {"PROGRAM Main;", "VAR A, B: BYTE;", "BEGIN A := 1; B := A END."};
  const struct {
    const char* Device;
    const char* A;
    const char* B;
    const char* HeapPtr;
  } cases[] = {
      {"ATmega328P.inc", "D:00000100 MAIN|A", "D:00000101 MAIN|B", "D:00000102 HEAPPTR"},
      {"ATtiny85.inc", "D:00000060 MAIN|A", "D:00000061 MAIN|B", "D:00000062 HEAPPTR"},
      {"ATmega1280.inc", "D:00000200 MAIN|A", "D:00000201 MAIN|B", "D:00000202 HEAPPTR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Device);
    const std::vector<std::string> lines = SymbolLines(c.Device, program);
    EXPECT_TRUE(Holds(lines, c.A) && Holds(lines, c.B) && Holds(lines, c.HeapPtr)) << CrLf(lines);
  }
  // A unit's variables follow the program's and the library's cells.
  const std::vector<std::string> lines =
      SymbolLines("ATmega328P.inc", {"PROGRAM Main;", "USES Cells;", "VAR A: BYTE;", "BEGIN A := 1; U := A END."},
                  {"UNIT Cells;", "INTERFACE", "VAR U: WORD;", "IMPLEMENTATION", "END."});
  EXPECT_TRUE(Holds(lines, "D:00000100 MAIN|A") && Holds(lines, "D:00000101 HEAPPTR") &&
              Holds(lines, "D:00000105 U"))
      << CrLf(lines);
}

} // namespace
