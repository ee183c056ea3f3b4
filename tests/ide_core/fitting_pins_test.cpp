// Whole builds of generated programs full of forward jumps, pinned to the ROM and HEX files that
// the builds made before fitting was reworked: fitting in fewer passes must place every
// pseudo-jump in the same form, so the images stay byte for byte what they were. The three
// programs without far calls are one word smaller than they were: fitting used to stop with one
// conditional jump in its two-word form, whose target lay 128 bytes ahead that way and 126
// bytes ahead in its one-word form; now that jump takes the one-word form, and nothing else
// changed.
#include "platform/file_names.h"
#include "support/fingerprint.h"
#include "support/headless_driver.h"
#include "support/temp_dir.h"
#include "tools/generated_programs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

int CountFittingAttempts(const std::string& output) {
  int attempts = 0;
  for (size_t at = output.find("Fitting attempt "); at != std::string::npos; at = output.find("Fitting attempt ", at + 1))
    if (output[at + 16] >= '0' && output[at + 16] <= '9') ++attempts;
  return attempts;
}

struct TPinnedBuild {
  const char* Name;
  size_t PascalRoutines;  // a generated Pascal main program of this many routines
  size_t JumpBlocks;      // and, when not 0, a generated module of pseudo-jumps
  bool HasFarCall;
  size_t RomSize;
  uint64_t RomPrint;
  uint64_t HexPrint;
};

const TPinnedBuild PinnedBuilds[] = {
    {"SmallProgram", 20, 0, false, 12492, 0xc026e7de8e7ab180ULL, 0x4866c2c031705533ULL},
    {"ProgramNearlyFillingTheFlash", 45, 0, false, 30236, 0xe2a6bb0cddafe95dULL, 0x49695f23edb3a518ULL},
    {"ProgramBeyondRjmpReach", 100, 0, false, 69064, 0xc38bb73f5c1ac998ULL, 0xe9b3af04574a7b85ULL},
    {"ProgramWithFarCalls", 100, 0, true, 67024, 0xab5b07bbc327d274ULL, 0x1e5fa4ef99edd021ULL},
    {"JumpsAroundBranchAndRjmpReach", 3, 400, false, 29134, 0x52acbafd3a9d4fafULL, 0x9170689d5f08d149ULL},
    {"JumpsWithFarCalls", 3, 400, true, 27670, 0x64ec6442275aad36ULL, 0xde07024783e9d8f8ULL},
};

TEST(FittingPins, BuildsKeepTheirImagesAndSettleInFewAttempts) {
  for (const TPinnedBuild& pin : PinnedBuilds) {
    SCOPED_TRACE(pin.Name);
    TTempDir dir;
    dir.Write("Main.pas", GeneratedPascalProgram(pin.PascalRoutines, 1));
    std::string sources = "Source1=Main.pas\r\n";
    if (pin.JumpBlocks != 0) {
      dir.Write("Jumps.Asm", GeneratedJumpModule(pin.JumpBlocks));
      sources += "Source2=Jumps.Asm\r\nSource3=Runtime.Asm\r\nSource4=Undefined\r\n";
    } else {
      sources += "Source2=Runtime.Asm\r\nSource3=Undefined\r\n";
    }
    dir.Write("Main.Prj", "[General]\r\nCPU=ATmega328P.inc\r\nMainFileName=Main.pas\r\nOutputFile=OUT\r\n" +
                              std::string(pin.HasFarCall ? "HasFarCall=1\r\n" : "") + "[Sources]\r\n" + sources);
    std::string output;
    ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", output), 0) << output;
    const std::string rom = ReadFileBytes(ResolveFileName(dir / "OUT.ROM"));
    const std::string hex = ReadFileBytes(ResolveFileName(dir / "OUT.HEX"));
    EXPECT_EQ(rom.size(), pin.RomSize);
    EXPECT_EQ(Fingerprint(rom), pin.RomPrint);
    EXPECT_EQ(Fingerprint(hex), pin.HexPrint);
    EXPECT_LE(CountFittingAttempts(output), 6) << output;
  }
}

}  // namespace
