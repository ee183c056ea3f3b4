// Programs written against the shipped device files the plain way: no PLACECONST (the device
// puts the constant section right after its vector table) and no far-call option. On the
// ATmega328P and the ATtiny2313 (no CALL or JMP, no SPH) the constants must read back as
// declared, the runtime's string and SHORTINT routines must work, and the image must hold no
// CALL or JMP, which the ATtiny lacks.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TDeviceCase {
  const char* DeviceFile;
  const char* Mcu;      // simavr's name
  uint16_t DataStart;   // first RAM address
};

// The mnemonics of the instructions from the reset vector's target on, as avr-objdump reads
// the HEX file; empty when the tool cannot be run.
std::vector<std::string> CodeMnemonics(const std::string& hexFile) {
  const auto run = [](const std::string& arguments) {
    std::string text;
    FILE* pipe = popen(("avr-objdump -D -m avr:25 -b ihex " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
      return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      text.append(buffer, n);
    pclose(pipe);
    return text;
  };
  // The reset vector jumps over the constants to the code; decoding starts there, so no
  // constant byte is taken for an instruction.
  const std::string vector = run("--stop-address=2 '" + hexFile + "'");
  const size_t comment = vector.find("rjmp");
  const size_t target = comment == std::string::npos ? comment : vector.find("0x", vector.find(';', comment));
  if (target == std::string::npos)
    return {};
  const std::string start = vector.substr(target, vector.find_first_of(" \n", target) - target);
  std::vector<std::string> mnemonics;
  std::istringstream lines(run("--start-address=" + start + " '" + hexFile + "'"));
  for (std::string line; std::getline(lines, line);) {
    // "  addr:\tbytes \tmnemonic\toperands"
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos || line.find(':') > first)
      continue;
    const size_t end = line.find('\t', second + 1);
    mnemonics.push_back(line.substr(second + 1, end == std::string::npos ? end : end - second - 1));
  }
  return mnemonics;
}

void PrintTo(const TDeviceCase& device, std::ostream* os) { *os << device.DeviceFile; }

class DeviceDefaults : public testing::TestWithParam<TDeviceCase> {};

TEST_P(DeviceDefaults, ConstantsStringsAndShortintRoutinesWorkWithoutPlaceconst) {
  const TDeviceCase& device = GetParam();
  char link[64];
  std::snprintf(link, sizeof link, "LINK CODEADD, $%04X PROGRAM Main;", device.DataStart);
  TTempDir dir;
  dir.Write("Main.pas",
            CrLf({link, "VECTOR SHORTJMP RESET;", "TYPE TR = RECORD W: WORD; B: BYTE END;",
                  "CONST CB: BYTE = 200; CA: ARRAY[1..3] OF WORD = (1, $1234, 3); CS: STRING[5] = 'Hey';",
                  "  CR: TR = (W: 513; B: 7);",
                  "VAR B: BYTE; W: WORD; R: BYTE; E1, E2, E3, E4: BOOLEAN; I, J, L: SHORTINT; K: INTEGER;",
                  "  RA, RB: REAL;",
                  "BEGIN", "  B := CB;", "  W := CA[2];", "  R := CR.B;", "  E1 := CS = 'Hey';",
                  "  E2 := CS = 'Hex';", "  E3 := 'abc' < 'abd';", "  I := -5;", "  J := SUCC(I);",
                  "  L := PRED(I);", "  K := ABS(I);", "  RA := 1.5;", "  RB := -2.0;", "  E4 := RB < RA;",
                  "{#P  cli}{#P  sleep}", "END."}));
  dir.Write("Main.Prj", CrLf({"[General]", std::string("CPU=") + device.DeviceFile, "MainFileName=Main.pas",
                              "OutputFile=OUT", "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm",
                              "Source3=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;
  EXPECT_EQ(output.find("CODESP"), std::string::npos) << output;

  TSimulatedAvr avr(device.Mcu);
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  // The variables lie in declaration order from the data start.
  const uint16_t d = device.DataStart;
  EXPECT_EQ(avr.Data(d + 0), 200);            // B
  EXPECT_EQ(avr.DataWord(d + 1), 0x1234);     // W
  EXPECT_EQ(avr.Data(d + 3), 7);              // R
  EXPECT_EQ(avr.Data(d + 4), 1);              // E1: the typed string and the literal agree
  EXPECT_EQ(avr.Data(d + 5), 0);              // E2
  EXPECT_EQ(avr.Data(d + 6), 1);              // E3
  EXPECT_EQ(avr.Data(d + 7), 1);              // E4: -2.0 < 1.5
  EXPECT_EQ(avr.Data(d + 9), 0xFC);           // J = -4
  EXPECT_EQ(avr.Data(d + 10), 0xFA);          // L = -6
  EXPECT_EQ(avr.DataWord(d + 11), 5);         // K

  const std::vector<std::string> mnemonics = CodeMnemonics(ResolveFileName(dir / "OUT.hex"));
  if (mnemonics.empty())
    GTEST_SKIP() << "avr-objdump could not be run";
  for (const std::string& m : mnemonics)
    EXPECT_TRUE(m != "call" && m != "jmp") << "the image holds " << m;
}

// Under {#E+} the runtime library reads program memory as the compiled code does, with ELPM, on
// the devices that have it; these have not, and the library keeps to LPM, which reads all their
// flash. The program reads its constants only through the library (strings, CASE, IN).
TEST_P(DeviceDefaults, ExtendedLoadsLeaveTheLibraryOnLpm) {
  const TDeviceCase& device = GetParam();
  char link[64];
  std::snprintf(link, sizeof link, "LINK CODEADD, $%04X PROGRAM Main;", device.DataStart);
  TTempDir dir;
  dir.Write("Main.pas", CrLf({link, "VECTOR SHORTJMP RESET;", "{#E+}", "VAR B, C: BYTE; E1, E2: BOOLEAN;", "BEGIN",
                              "  B := 3; CASE B OF 1: C := 10; 3: C := 30 ELSE C := 0 END;",
                              "  E1 := B IN [2..4]; E2 := 'abc' < 'abd';", "{#P  cli}{#P  sleep}", "END."}));
  dir.Write("Main.Prj", CrLf({"[General]", std::string("CPU=") + device.DeviceFile, "MainFileName=Main.pas",
                              "OutputFile=OUT", "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm",
                              "Source3=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;
  TSimulatedAvr avr(device.Mcu);
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  EXPECT_EQ(avr.Data(device.DataStart + 1), 30); // C
  EXPECT_EQ(avr.Data(device.DataStart + 2), 1);  // E1
  EXPECT_EQ(avr.Data(device.DataStart + 3), 1);  // E2

  const std::vector<std::string> mnemonics = CodeMnemonics(ResolveFileName(dir / "OUT.hex"));
  if (mnemonics.empty())
    GTEST_SKIP() << "avr-objdump could not be run";
  EXPECT_EQ(std::count(mnemonics.begin(), mnemonics.end(), "elpm"), 0);
  EXPECT_GT(std::count(mnemonics.begin(), mnemonics.end(), "lpm"), 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedDevices, DeviceDefaults,
                         testing::Values(TDeviceCase{"ATmega328P.inc", "atmega328p", 0x0100},
                                         TDeviceCase{"ATtiny2313.inc", "attiny2313", 0x0060}),
                         [](const testing::TestParamInfo<TDeviceCase>& info) { return std::string(info.param.Mcu); });

} // namespace
