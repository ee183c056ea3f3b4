// Arbitrary bytes as the project's device definition file, read by the assembler into the labels
// of a module assembled from source: every input ends in labels, ignored lines or the system's
// own report, never in a crash or undefined behaviour.
#include "assembler/assembler_state.h"
#include "assembler/device_equates.h"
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
#include <filesystem>
#include <string>

namespace {

TSilentWindowServices quiet;
std::string folder;

void MakeFolder() {
  folder = MakeFuzzFolder();
  ForceDirectories(folder + "lib");
  SetExeDir(folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty())
    MakeFolder();
  WriteFuzzInput(folder + "lib/FUZZ.INC", data, size);

  SetWindowServices(&quiet);
  ResetFuzzAssembler();
  AssemblerPass.PassNumber = 1;
  AssemblerPass.SourceMode = true;
  AssemblerPass.ModuleNumber = 1;
  Globals = TSharedGlobals{};
  Globals.ProjectList = {"FUZZ", folder, "", "FUZZ.INC"};
  AssemblerPass.LinkList = Globals.ProjectList;
  ReadDeviceEquates();
  FreeModuleLabelLists();
  return 0;
}
