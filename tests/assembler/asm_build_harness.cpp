/*
 * Implements the whole-build helpers declared in the header. BuildModules writes each module into
 * a fresh temporary folder as M1.ASM, M2.ASM and so on, lists the modules in the project in the
 * order given and sets the two options. It then runs LinkProject and gathers the failure flag, the
 * recorded messages, the count of numbered fitting attempts, the code words and the HEX file text.
 * ReportedError and MessagesText only read the gathered messages.
 */
#include "asm_build_harness.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>

namespace encoding_tests {

TBuildResult BuildModules(const std::vector<std::vector<std::string>>& modules,
                          TBuildOptions options) {
  TTempDir dir;
  TScopedRecorder recorder;
  // The project list holds the name, the folder, the target set and the include file, then one
  // entry per module in link order.
  Globals.ProjectList = {"TEST", dir.Path(), "Standard Targets", "NODEVICE.INC"};
  for (size_t m = 0; m < modules.size(); ++m) {
    std::string text;
    for (const std::string& line : modules[m]) text += line + "\r\n";
    const std::string name = "M" + std::to_string(m + 1) + ".ASM";
    dir.Write(name, text);
    Globals.ProjectList.push_back(name);
  }
  Globals.OutputFileName = "TEST";
  // Options are cleared here and again before returning, so a far-call or 4K flag set for one
  // build never carries into the next.
  Globals.Options = TOptionFlags{};
  Globals.Options.HasFarCall = options.HasFarCall;
  Globals.Options.ROM4K = options.ROM4K;

  LinkProject();

  TBuildResult result;
  result.Failed = AssemblerPass.AsmErrorRaised;
  result.Messages = recorder.Recorder.Messages;
  // Only numbered attempt lines count. "Fitting attempt 3" counts; "Fitting attempt succeeded" and
  // lines starting "Fitting attempt ended" do not.
  for (const std::string& line : result.Messages)
    if (line.rfind("Fitting attempt ", 0) == 0 && line != "Fitting attempt succeeded" &&
        line.rfind("Fitting attempt ended", 0) != 0)
      ++result.FittingAttempts;
  const int32_t end = AsmSegments.CodeCounter;
  // Bytes are paired little-endian, so bytes 0x0C and 0x94 give word 0x940C. The loop stops at the
  // code counter or at the end of the image, whichever comes first, and an odd last byte is
  // dropped.
  for (int32_t at = 0; at + 1 < end && at + 1 < static_cast<int32_t>(CodeImage.size()); at += 2)
    result.Words.push_back(static_cast<uint16_t>(CodeImage[at] | (CodeImage[at + 1] << 8)));
  // When the build wrote no HEX file, the stream fails to open and HexFile stays empty.
  std::ifstream hex(ResolveFileName(dir / "TEST.HEX"), std::ios::binary);
  result.HexFile.assign(std::istreambuf_iterator<char>(hex), std::istreambuf_iterator<char>());
  Globals.Options = TOptionFlags{};
  return result;
}

bool ReportedError(const TBuildResult& result, AsmErr error) {
  const std::string text = AsmErrorMessage(error);
  for (const std::string& line : result.Messages)
    if (line == text) return true;
  return false;
}

std::string MessagesText(const TBuildResult& result) {
  std::string text;
  for (const std::string& line : result.Messages) text += line + "\n";
  return text;
}

}  // namespace encoding_tests
