#include "assembler/assembler_state.h"

#include <cstring>

TAssemblerPass AssemblerPass;
TAsmLineState AsmLine;
TAsmModuleState AsmModule;
TTextLines MacroStore;
TAsmSegmentState AsmSegments;
std::vector<uint8_t> CodeImage(CodeImageSize, 0xFF);
std::vector<uint8_t> E2RomImage(E2RomImageSize, 0xFF);
TAsmLabelState AsmLabels;

TLineBuffer::TLineBuffer(const TTextLines& lines) {
  size_t bytes = 0;
  for (const std::string& line : lines)
    bytes += line.size() + 2;
  reserve(lines.size(), bytes);
  for (const std::string& line : lines)
    push_back(line);
}

bool TLineBuffer::LineBreaksOnlyAtEnds() const {
  for (size_t i = 0; i < size(); ++i) {
    const std::string_view line = (*this)[i];
    if (std::memchr(line.data(), '\r', line.size()) != nullptr ||
        std::memchr(line.data(), '\n', line.size()) != nullptr)
      return false;
  }
  return true;
}

TTextLines TLineBuffer::Lines() const {
  TTextLines lines;
  lines.reserve(size());
  for (size_t i = 0; i < size(); ++i)
    lines.emplace_back((*this)[i]);
  return lines;
}

void SaveLineBuffer(const std::string& fileName, const TLineBuffer& lines) {
  const std::string& text = lines.Text();
  SaveBinaryFile(fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
