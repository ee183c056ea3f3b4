// Arbitrary bytes as a unit's interface file, reached the way a program reaches it: through USES
// in a small fixed program compiled from a temporary project folder. Every input must end in a
// finished assembly text or a compile error, never in a crash or undefined behaviour.
#include "codegen/module_epilogue.h"
#include "compiler/compile_entry.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/source_reader.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = MakeFuzzProgramFolder();
  WriteFuzzInput(folder + "FZ.QBI", data, size);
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
