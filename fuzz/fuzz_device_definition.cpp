// Arbitrary text as a device definition file: the reader must end every input in entries or
// the system's own report, and the table dump must list whatever it entered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/compiler_init.h"
#include "compiler/device_definition.h"
#include "front/compile_errors.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitCompiler();
  ClearBlockTable();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  try {
    ReadDeviceDefinitionLines(
        SplitTextContents(std::string(reinterpret_cast<const char*>(data), size)));
  } catch (const ECompileError&) {
  }
  TableDumpLines();
  return 0;
}
