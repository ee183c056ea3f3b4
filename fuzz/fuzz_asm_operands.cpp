// Arbitrary text as the operands of an assembly line, read in pass 1 from the source and in
// pass 2 from record fields holding the tokens that pass 1 read: no crash, no out-of-bounds
// access, no undefined behaviour.
#include "assembler/assembler_state.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Error reports are built as usual and then dropped, so the run stays quiet.
class TSilentWindowServices : public TConsoleWindowServices {
public:
  void AddMessage(const std::string&) override {}
};
TSilentWindowServices SilentServices;

void StartModule(uint16_t pass) {
  AssemblerPass.PassNumber = pass;
  AssemblerPass.SourceMode = true;
  AssemblerPass.ModuleNumber = 1;
  AssemblerPass.MaxModuleNumber = 1;
  AssemblerPass.AsmErrorRaised = false;
  AsmModule.LocalLabelChar = '_';
  AsmModule.LastGlobalLabel = "LOOP";
  AsmModule.RegisterAliases[5] = "TMP";
  AsmModule.HasRegisterAliases = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetWindowServices(&SilentServices);
  AssemblerPass = TAssemblerPass{};
  AsmLine = TAsmLineState{};
  AsmModule = TAsmModuleState{};
  AsmSegments = TAsmSegmentState{};
  AsmLabels.LabelCount = 0;
  AsmLabels.ModuleLabelLists[1].clear();
  AsmLabels.GlobalLabelList.clear();

  StartModule(1);
  DefineLabel("LOOP", 0x100, false);
  DefineLabel("LOOP_1", -7, false);
  DefineLabel("FAR", 0, true);

  const std::string line(reinterpret_cast<const char*>(data), size);
  AsmLine.RawLine = line;
  LineText.CurrentLine = UpperCase(line);
  AsmLine.ScanPosition = 1;
  std::vector<std::pair<std::string, bool>> tokens;
  for (int i = 0; i < 64 && GetOperand(); ++i)
    tokens.emplace_back(AsmLine.CurrentToken, AsmLine.CommaFollows);

  // Pass 2 reads the tokens from fields (at most as many as a record holds).
  StartModule(2);
  AsmLine.RslFields = {};
  size_t slot = 1;
  for (const auto& [token, comma] : tokens) {
    if (slot + 2 >= AsmLine.RslFields.size())
      break;
    AsmLine.RslFields[slot++] = TRslField{'D', comma ? "D3" : "D4"};
    AsmLine.RslFields[slot++] = TRslField{'T', token};
  }
  AsmLine.RslFields[slot] = TRslField{'N', ""};
  AsmLine.ScanPosition = 1;
  while (GetOperand()) {
  }
  return 0;
}
