/*
 * Runs the GNU AVR assembler, linker and objcopy through the shell to turn GNU-syntax lines into
 * 16-bit instruction words that tests can compare with the project's own encodings. Each call
 * works in its own temporary directory. Every tool appends its messages to one text file, and that
 * file is handed back even when a step fails.
 */
#include "gnu_avr_tools.h"

#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool RunQuiet(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string ReadAll(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool GnuAvrToolsAvailable() {
  return RunQuiet("command -v avr-as >/dev/null 2>&1 && command -v avr-ld >/dev/null 2>&1 && "
                  "command -v avr-objcopy >/dev/null 2>&1");
}

bool AssembleWithGnu(const std::vector<std::string>& lines, uint32_t textBase,
                     std::vector<uint16_t>& words, std::string& diagnostics) {
  TTempDir dir;
  std::string source;
  for (const std::string& line : lines) source += "\t" + line + "\n";
  dir.Write("in.s", source);
  char base[16];
  std::snprintf(base, sizeof base, "0x%X", textBase);
  // Single quotes keep spaces in the directory path from splitting the shell words. The closing
  // quote is added at the start of the command below.
  const std::string q = "'" + dir.Path();
  const std::string command =
      "cd " + q + "' && avr-as -mmcu=avr6 -o in.o in.s 2>msgs.txt && avr-ld -mavr6 -Ttext=" +
      base + " -o in.elf in.o 2>>msgs.txt && avr-objcopy -O binary -j .text in.elf in.bin "
      "2>>msgs.txt";
  const bool ok = RunQuiet(command);
  diagnostics = ReadAll(dir / "msgs.txt");
  if (!ok) return false;
  const std::string bytes = ReadAll(dir / "in.bin");
  words.clear();
  // Bytes pair up low byte first, so 0x0C,0x94 becomes the word 0x940C. An odd trailing byte is
  // dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) |
                                          (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  return true;
}

std::string HexWord(uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", word);
  return text;
}
