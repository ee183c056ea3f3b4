#include "assembler/assembler_state.h"

#include <cstring>

TAssemblerPass AssemblerPass;
TAsmLineState AsmLine;
TAsmModuleState AsmModule;
TAsmSegmentState AsmSegments;
std::vector<uint8_t> CodeImage(CodeImageSize, 0xFF);
std::vector<uint8_t> E2RomImage(E2RomImageSize, 0xFF);
TAsmLabelState AsmLabels;

std::vector<TAsmLabel> ReservedLabelTable() {
  std::vector<TAsmLabel> table;
  table.reserve(MaxLabels + 1);
  return table;
}

TLineBuffer::TLineBuffer(const TTextLines& lines) {
  size_t bytes = 0;
  for (const std::string& line : lines)
    bytes += line.size() + 2;
  reserve(lines.size(), bytes);
  for (const std::string& line : lines)
    push_back(line);
}

namespace {

// The start of every line of `text` when each line ends in CR LF (the last one perhaps in
// nothing), which is the form the lines are stored in; false when some line ends otherwise.
bool FindStoredLineStarts(const std::string& text, std::vector<uint32_t>& starts) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  while (p < end) {
    starts.push_back(static_cast<uint32_t>(p - begin));
    // Only characters up to CR can end a line: the rest of a line is passed over a character
    // at a time with a single test (the string's terminating NUL stops the last one).
    const char* q = p;
    while (true) {
      while (static_cast<unsigned char>(*q) > '\r')
        ++q;
      if (q == end || *q == '\r' || *q == '\n')
        break;
      ++q;
    }
    if (q == end)
      return true;
    if (*q != '\r' || q + 1 == end || q[1] != '\n')
      return false;
    p = q + 2;
  }
  return true;
}

} // namespace

TLineBuffer TLineBuffer::FromText(std::string text) {
  TLineBuffer lines;
  // One start per line, counted first: a vector grown by doubling would hold up to twice that.
  lines.starts_.reserve(CountCharacters<'\n'>(text) + 1);
  if (FindStoredLineStarts(text, lines.starts_)) {
    const bool lastLineOpen = !text.empty() && text.back() != '\n';
    lines.text_ = std::move(text);
    if (lastLineOpen)
      lines.text_ += "\r\n";
    return lines;
  }
  lines.starts_.clear();
  lines.text_.reserve(text.size() + text.size() / 8 + 2);
  const size_t size = text.size();
  size_t start = 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n')
      continue;
    lines.push_back(std::string_view(text).substr(start, i - start));
    if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < size)
    lines.push_back(std::string_view(text).substr(start));
  return lines;
}

TLineBuffer LoadLineBuffer(const std::string& fileName) {
  std::string text = LoadFileContents(fileName);
  // A byte-order mark asks for the text to be decoded, which the platform's reader does.
  if (HasByteOrderMark(text)) {
    TSourceText source = SplitSourceContents(text);
    TLineBuffer lines(source.Lines);
    lines.Unheld = std::move(source.Unheld);
    return lines;
  }
  return TLineBuffer::FromText(std::move(text));
}

void TLineBuffer::push_back(std::initializer_list<std::string_view> pieces) {
  size_t length = 2;
  for (const std::string_view piece : pieces)
    length += piece.size();
  size_t at = text_.size();
  starts_.push_back(static_cast<uint32_t>(at));
  text_.resize(at + length);
  for (const std::string_view piece : pieces) {
    std::memcpy(text_.data() + at, piece.data(), piece.size());
    at += piece.size();
  }
  std::memcpy(text_.data() + at, "\r\n", 2);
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
