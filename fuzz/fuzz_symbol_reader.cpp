// Arbitrary source text through the symbol reader (with its source reader, directives and
// constant folding): every input must end in symbols or a compile error, never in a crash, an
// out-of-bounds access, undefined behaviour or unbounded recursion.
#include "compiler/compiler_init.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

TSilentWindowServices silent;

// A few names for the folding to find: a constant, a negative constant, a variable and the
// predeclared functions it treats specially.
void DeclareNames() {
  EnterStandard("", ikVariable, tyNone, 0, 0);
  EnterStandard("CHR", ikFunction, tyChar, 5, 0);
  EnterStandard("ORD", ikFunction, tyLongInt, 6, 0);
  EnterStandard("SIZEOF", ikFunction, tyLongInt, 20, 0);
  CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
  SetDisplay(1, EnterBlock());
  CompilerTables.CurrentLevel = 1;
  auto declare = [](const char* name, TIdentifierKind kind, TTypeCode typ, int32_t value) {
    TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(EnterIdentifier(name, kind, 1))];
    entry.Typ = typ;
    entry.Value = value;
    entry.Size = 6;
  };
  declare("N", ikConstant, tyByte, 10);
  declare("M", ikConstant, tyInteger, -5);
  declare("V", ikVariable, tyArray, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetWindowServices(&silent);
  Globals = TSharedGlobals{};
  Globals.Options.IncludePAS = size > 0 && (data[0] & 2) != 0;
  ResetReaderForSource();
  Reader.SourceFileName.clear(); // no table dump
  InitCompiler();
  DeclareNames();
  Scanner.ConstExprMode = size > 0 && (data[0] & 1) != 0;
  Reader.SourceLines =
      SplitTextContents(std::string(reinterpret_cast<const char*>(data), size));
  try {
    for (int i = 0; i < 100000; ++i)
      GetSymbol();
  } catch (const ECompileError&) {
  }
  return 0;
}
