// Arbitrary text as a whole module through the compiler: heading, block parser, the code
// generator's writers and the module end. Every input must end in a finished assembly text or
// a compile error, never in a crash, an out-of-bounds access or undefined behaviour.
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
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TSilentWindowServices silent;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = MakeFuzzProgramFolder();
  SetWindowServices(&silent);
  Globals = TSharedGlobals{};
  Globals.ProjectList = {"Fuzz", folder, "Standard Targets", "FUZZ.INC"};
  Globals.Options.WriteSym = size > 0 && (data[0] & 1) != 0;
  Globals.Options.COFFEnabled = size > 0 && (data[0] & 2) != 0;
  ResetCompiler();
  Reader.SourceFileName.clear(); // no table dump
  Reader.CurrentFileName = "u.pas";
  Reader.SourceLines = SplitTextContents(std::string(reinterpret_cast<const char*>(data), size));
  try {
    CompileProgram();
    FinishModule();
    EmitGlobalList();
    EmitExternList();
  } catch (const ECompileError&) {
  }
  return 0;
}
