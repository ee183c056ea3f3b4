// Arbitrary text assembled as a module: pass 1 from source, then pass 2 from the records that
// pass 1 wrote, then a final pass that writes the symbol, object and COFF records, and the COFF
// file made of them. Nothing may crash or hang; errors are reported and end the module (a name
// too long for the COFF file raises, as it does in a build).

#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/coff_file.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "fuzz/fuzz_support.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {

TSilentWindowServices quiet;

void RunPass(uint16_t pass, const TTextLines& lines) {
  AssemblerPass.PassNumber = pass;
  AssemblerPass.SourceMode = pass == 1;
  AssemblerPass.ModuleNumber = 1;
  AssemblerPass.ModuleLines = TLineBuffer(lines);
  ResetPass();
  AssembleModuleLines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetWindowServices(&quiet);
  ResetFuzzAssembler();
  Globals.Options = TOptionFlags{};
  Globals.Options.WriteSym = true;
  Globals.Options.COFFEnabled = true;
  // A folder that does not exist, so INCLUDE and LOAD lines find no files.
  AssemblerPass.LinkList = {"FUZZ", "/nonexistent-quillon-fuzz/", "", "NONE.INC", "FUZZ.ASM"};
  Globals.ProjectList = AssemblerPass.LinkList;
  AssemblerPass.SourceFileList = {"/nonexistent-quillon-fuzz/FUZZ.ASM"};
  AssemblerPass.SourceFileNumber = 1;
  AssemblerPass.CurrentModuleFile = AssemblerPass.SourceFileList[0];

  RunPass(1, SplitTextContents(std::string(reinterpret_cast<const char*>(data), size)));
  const TTextLines records = AssemblerPass.RslLines.Lines();
  if (!AssemblerPass.AsmErrorRaised)
    RunPass(2, records);
  if (!AssemblerPass.AsmErrorRaised) {
    AssemblerPass.SymFileOpen = true;
    AssemblerPass.ObjActive = true;
    AssemblerPass.IsFinalPass = true;
    OpenCoffFiles();
    try {
      RunPass(BuildFinalPass, records);
      BuildCoffFile(AsmSegments.RomSize + 1, 0);
    } catch (const std::exception&) {
    }
    DiscardCoffFiles();
  }
  FreeModuleLabelLists();
  MacroStore.clear();
  return 0;
}
