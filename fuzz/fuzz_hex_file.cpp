// Arbitrary bytes as an Intel HEX file read into a 64 KB buffer: every bad record ends in the
// class's own exception, never in a crash or a write outside the buffer.
#include "assembler/hex_file.h"
#include "platform/text_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string fileName = "/tmp/quillon_fuzz_hex_" + std::to_string(getpid()) + ".hex";
  SaveBinaryFile(fileName, data, size);
  THexFile hex;
  hex.FileName = fileName;
  hex.FillByte = 0xFF;
  std::vector<uint8_t> buffer(0x10000);
  try {
    hex.LoadHEX(buffer);
  } catch (const EHexFileError&) {
  }
  return 0;
}
