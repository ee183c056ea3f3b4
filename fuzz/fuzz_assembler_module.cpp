// Arbitrary text assembled as a module: pass 1 from source, then pass 2 from the records that
// pass 1 wrote. Nothing may crash or hang; errors are reported and end the module.

#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class TQuietWindowServices : public TWindowServices {
public:
  void AddMessage(const std::string&) override {}
  void ShowCompilerStatus(const std::string&, int) override {}
  int FileIsOpen(const std::string&) override { return -1; }
  void SetCurrentPage(int) override {}
  void ShowError(int, int) override {}
  void ProcessPendingEvents() override {}
  void ShowMessageBox(TMessageBoxKind, const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void ShowAssemblerStatus() override {}
  void ClearAssemblerStatus() override {}
};

TQuietWindowServices quiet;

void RunPass(uint16_t pass, const TTextLines& lines) {
  AssemblerPass.PassNumber = pass;
  AssemblerPass.SourceMode = pass == 1;
  AssemblerPass.ModuleNumber = 1;
  AssemblerPass.ModuleLines = lines;
  ResetPass();
  AssembleModuleLines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetWindowServices(&quiet);
  InitAsmTables();
  AssemblerPass = TAssemblerPass{};
  AssemblerPass.HandlerTablesReady = true;
  AsmLine = TAsmLineState{};
  AsmModule = TAsmModuleState{};
  AsmSegments = TAsmSegmentState{};
  AsmLabels.LabelCount = 0;
  AsmLabels.GlobalLabelList.clear();
  MacroStore.clear();
  // A folder that does not exist, so INCLUDE and LOAD lines find no files.
  AssemblerPass.LinkList = {"FUZZ", "/nonexistent-quillon-fuzz/", "", "NONE.INC", "FUZZ.ASM"};
  Globals.ProjectList = AssemblerPass.LinkList;
  AssemblerPass.SourceFileList = {"/nonexistent-quillon-fuzz/FUZZ.ASM"};
  AssemblerPass.SourceFileNumber = 1;
  AssemblerPass.CurrentModuleFile = AssemblerPass.SourceFileList[0];

  RunPass(1, SplitTextContents(std::string(reinterpret_cast<const char*>(data), size)));
  if (!AssemblerPass.AsmErrorRaised)
    RunPass(2, AssemblerPass.RslLines);
  FreeModuleLabelLists();
  MacroStore.clear();
  return 0;
}
