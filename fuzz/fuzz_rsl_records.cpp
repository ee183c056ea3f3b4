// Arbitrary bytes as an intermediate module file read from disk in the later passes, as a build
// reads a library module's records it did not write itself: the validation pass, then the final
// pass that writes the symbol, object and COFF records and the COFF file made of them. Nothing
// may crash or hang; errors are reported and end the module.
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/coff_file.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "fuzz/fuzz_support.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace {

TSilentWindowServices quiet;

void RunPass(uint16_t pass, const TLineBuffer& lines) {
  AssemblerPass.PassNumber = pass;
  AssemblerPass.SourceMode = false;
  AssemblerPass.ModuleNumber = 1;
  AssemblerPass.ModuleLines = lines;
  ResetPass();
  AssembleModuleLines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = MakeFuzzFolder();
  const std::string rslName = folder + "FUZZ.RSL";
  WriteFuzzInput(rslName, data, size);

  SetWindowServices(&quiet);
  ResetFuzzAssembler();
  Globals.Options = TOptionFlags{};
  Globals.Options.WriteSym = true;
  Globals.Options.COFFEnabled = true;
  AssemblerPass.LinkList = {"FUZZ", folder, "", "NONE.INC", "FUZZ.RSL"};
  Globals.ProjectList = AssemblerPass.LinkList;
  AssemblerPass.SourceFileList = {folder + "FUZZ.ASM"};
  AssemblerPass.SourceFileNumber = 1;
  AssemblerPass.CurrentModuleFile = rslName;

  const TLineBuffer records = LoadLineBuffer(rslName);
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
