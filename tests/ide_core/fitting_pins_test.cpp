// Whole builds of generated programs full of forward jumps, pinned to the ROM and HEX files that
// the builds made before fitting was reworked: fitting in fewer passes must place every
// pseudo-jump in the same form, so the images stay byte for byte what they were. The three
// programs without far calls are one word smaller than they were: fitting used to stop with one
// conditional jump in its two-word form, whose target lay 128 bytes ahead that way and 126
// bytes ahead in its one-word form; now that jump takes the one-word form, and nothing else
// changed. The two programs larger than the ATmega328P's 32 KB of flash, which no build for it
// may write, are built for the ATmega1284P: its vector table is 36 bytes longer, and so is each
// image, the same program placed 36 bytes further on.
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
  const char* Device;
  size_t PascalRoutines;  // a generated Pascal main program of this many routines
  size_t JumpBlocks;      // and, when not 0, a generated module of pseudo-jumps
  bool HasFarCall;
  size_t RomSize;
  uint64_t RomPrint;
  uint64_t HexPrint;
};

const TPinnedBuild PinnedBuilds[] = {
    {"SmallProgram", "ATmega328P", 20, 0, false, 12492, 0xc026e7de8e7ab180ULL, 0x4866c2c031705533ULL},
    {"ProgramNearlyFillingTheFlash", "ATmega328P", 45, 0, false, 30236, 0xe2a6bb0cddafe95dULL, 0x49695f23edb3a518ULL},
    {"ProgramBeyondRjmpReach", "ATmega1284P", 100, 0, false, 69100, 0x8e1d5499bde524bbULL, 0xfbb89c254a42d293ULL},
    {"ProgramWithFarCalls", "ATmega1284P", 100, 0, true, 67060, 0xc43bbdad7a9201c9ULL, 0x254245120cdd356aULL},
    {"JumpsAroundBranchAndRjmpReach", "ATmega328P", 3, 400, false, 29134, 0x52acbafd3a9d4fafULL, 0x9170689d5f08d149ULL},
    {"JumpsWithFarCalls", "ATmega328P", 3, 400, true, 27670, 0x64ec6442275aad36ULL, 0xde07024783e9d8f8ULL},
};

TEST(FittingPins, BuildsKeepTheirImagesAndSettleInFewAttempts) {
  for (const TPinnedBuild& pin : PinnedBuilds) {
    SCOPED_TRACE(pin.Name);
    TTempDir dir;
    // The images were pinned with the variables at address 0, where a program without a LINK
    // data part put them then; the data part keeps them there, so that only fitting decides.
    dir.Write("Main.pas", "LINK CODEADD, 0 " + GeneratedPascalProgram(pin.PascalRoutines, 1));
    std::string sources = "Source1=Main.pas\r\n";
    if (pin.JumpBlocks != 0) {
      dir.Write("Jumps.Asm", GeneratedJumpModule(pin.JumpBlocks));
      sources += "Source2=Jumps.Asm\r\nSource3=Runtime.Asm\r\nSource4=Undefined\r\n";
    } else {
      sources += "Source2=Runtime.Asm\r\nSource3=Undefined\r\n";
    }
    dir.Write("Main.Prj", "[General]\r\nCPU=" + std::string(pin.Device) + ".inc\r\nMainFileName=Main.pas\r\nOutputFile=OUT\r\n" +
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
