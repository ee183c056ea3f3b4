// Arbitrary bytes as a unit's interface file, reached the way a program reaches it: through USES
// in a small fixed program compiled from a temporary project folder. Every input must end in a
// finished assembly text or a compile error, never in a crash or undefined behaviour.
#include "codegen/asm_output.h"
#include "codegen/module_epilogue.h"
#include "compiler/compile_entry.h"
#include "compiler/compile_errors.h"
#include "compiler/source_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TSilentWindowServices silent;
std::string folder;

void MakeFolder() {
  char pattern[] = "/tmp/quillon-fuzz-qbi-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr)
    std::abort();
  folder = IncludeTrailingSeparator(made);
  ForceDirectories(folder + "Lib");
  SaveTextFile(folder + "Lib/FUZZ.INC", {".DEVICE FUZZ", ".IODEF", ".EQU PORTB = $05", ".BITDEF",
                                         ".EQU PB0 = 0", ".VECTORS", ".EQU INT0ADDR = 1", ".CPUDEF",
                                         ".EQU RAMEND = $8FF"});
  SetExeDir(folder);
  std::atexit([] { std::filesystem::remove_all(folder); });
}

// Written as bytes, so the reader sees exactly what the fuzzer made (no line ends added).
void WriteBytes(const std::string& name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr)
    std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size)
    std::abort();
  std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty())
    MakeFolder();
  WriteBytes(folder + "FZ.QBI", data, size);
  SetWindowServices(&silent);
  Globals = TSharedGlobals{};
  Globals.ProjectList = {"Fuzz", folder, "Standard Targets", "FUZZ.INC"};
  ResetCompiler();
  Reader.SourceFileName.clear(); // no table dump
  Reader.CurrentFileName = "p.pas";
  Reader.SourceLines = {"PROGRAM P;", "USES FZ;", "VAR X : INTEGER;", "BEGIN", "  X := 1;", "END."};
  try {
    CompileProgram();
    FinishModule();
    EmitGlobalList();
    EmitExternList();
  } catch (const ECompileError&) {
  }
  return 0;
}
