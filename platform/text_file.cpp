#include "platform/text_file.h"

#include "platform/file_names.h"
#include "platform/file_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Unicode code points of Windows-1252 bytes $80..$9F; 0 where the code page has no character.
constexpr std::array<uint16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t Cp1252ToCodePoint(uint8_t c) {
  if (c >= 0x80 && c <= 0x9F && kHighControls[c - 0x80] != 0)
    return kHighControls[c - 0x80];
  return c;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Where a decoder put "?" for something Windows-1252 cannot hold: its offset in the decoded text.
struct TUnheldAt {
  size_t Offset;
  TUnheldCharacter Character;
};
using TUnheldList = std::vector<TUnheldAt>;

// Appends the code point's byte, or "?" noted in `unheld` (when given) for one the code page
// cannot hold.
void AppendCp1252(std::string& out, uint32_t cp, TUnheldCharacter::TKind kind, TUnheldList* unheld) {
  const std::string byte = kind == TUnheldCharacter::TKind::Character ? CodePointToCp1252(cp) : "?";
  if (unheld != nullptr && byte == "?" && (cp != '?' || kind != TUnheldCharacter::TKind::Character))
    unheld->push_back({out.size(), TUnheldCharacter{0, 0, cp, kind}});
  out += byte;
}

// The length of the well-formed UTF-8 character at bytes[i] with its code point, or 0 for a
// byte that begins none (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a value beyond U+10FFFF, as the editor's decoder refuses them).
size_t Utf8CharAt(const std::string& bytes, size_t i, uint32_t& cp) {
  const auto b = static_cast<uint8_t>(bytes[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  const size_t extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
  if (extra == 0 || i + extra >= bytes.size())
    return 0;
  cp = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k <= extra; ++k) {
    const auto cont = static_cast<uint8_t>(bytes[i + k]);
    if ((cont & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (cont & 0x3F);
  }
  static constexpr uint32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return extra + 1;
}

// Decodes UTF-8; a byte that begins no character yields "?".
std::string DecodeUtf8(const std::string& bytes, size_t start, TUnheldList* unheld = nullptr) {
  std::string out;
  size_t i = start;
  while (i < bytes.size()) {
    uint32_t cp = 0;
    const size_t length = Utf8CharAt(bytes, i, cp);
    if (length == 0) {
      AppendCp1252(out, static_cast<uint8_t>(bytes[i]), TUnheldCharacter::TKind::Utf8Byte, unheld);
      ++i;
      continue;
    }
    AppendCp1252(out, cp, TUnheldCharacter::TKind::Character, unheld);
    i += length;
  }
  return out;
}

// Whether the bytes without a mark are UTF-8 text, as the editor takes them: some character
// beyond ASCII, and every byte part of a well-formed character.
bool IsUtf8Text(const std::string& bytes) {
  bool beyondAscii = false;
  for (size_t i = 0; i < bytes.size();) {
    uint32_t cp = 0;
    const size_t length = Utf8CharAt(bytes, i, cp);
    if (length == 0)
      return false;
    beyondAscii = beyondAscii || length > 1;
    i += length;
  }
  return beyondAscii;
}

std::string DecodeUtf16(const std::string& bytes, size_t start, bool bigEndian, TUnheldList* unheld = nullptr) {
  std::string out;
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<uint8_t>(bytes[i]);
    const auto b = static_cast<uint8_t>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  size_t i = start;
  while (i + 1 < bytes.size()) {
    uint32_t cp = unit(i);
    i += 2;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < bytes.size()) {
      const uint32_t low = unit(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    const bool lone = cp >= 0xD800 && cp <= 0xDFFF;
    AppendCp1252(out, cp, lone ? TUnheldCharacter::TKind::Utf16Unit : TUnheldCharacter::TKind::Character, unheld);
  }
  return out;
}

// The lines of decoded text; the places of `unheld` become their lines and columns.
TTextLines SplitLines(const std::string& t, const TUnheldList& unheld, std::vector<TUnheldCharacter>* placed) {
  TTextLines lines;
  // Room for every line at once (files end their lines with LF or CR LF; CR alone is rare).
  lines.reserve(static_cast<size_t>(std::count(t.begin(), t.end(), '\n')) + 1);
  size_t next = 0;
  const auto place = [&](size_t lineStart, size_t lineEnd) {
    for (; next < unheld.size() && unheld[next].Offset < lineEnd; ++next) {
      TUnheldCharacter character = unheld[next].Character;
      character.Line = lines.size();
      character.Column = unheld[next].Offset - lineStart;
      placed->push_back(character);
    }
  };
  size_t start = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c != '\r' && c != '\n')
      continue;
    if (placed != nullptr)
      place(start, i);
    lines.emplace_back(t, start, i - start);
    if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < t.size()) {
    if (placed != nullptr)
      place(start, t.size());
    lines.emplace_back(t, start, t.size() - start);
  }
  return lines;
}

std::string ReadWholeFile(const std::string& fileName) {
  // A file written in an open batch is read as it will be once the batch takes effect.
  const std::string pending = PendingFileFor(fileName);
  const std::string path = pending.empty() ? ResolveFileName(fileName) : pending;
  // Only a regular file has contents to read: a folder has none, and opening a pipe would wait
  // for a writer that may never come.
  const std::string kind = NonFileKind(path);
  if (!kind.empty())
    throw EFileError("Cannot open file", fileName, "it is " + kind + ", not a file");
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 && errno == ENAMETOOLONG)
      throw EFileError("Cannot open file", fileName, NameTooLongReason);
    throw EFileError("Cannot open file", fileName);
  }
  // One read of the whole file; streams without a size are read to their end.
  const std::streamoff size = in.tellg();
  if (size >= 0 && in.seekg(0)) {
    std::string bytes(static_cast<size_t>(size), '\0');
    if (in.read(bytes.data(), size))
      return bytes;
  }
  in.clear();
  in.seekg(0);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& fileName, const char* data, size_t size) {
  WriteFileWhole(fileName, std::string_view(data, size));
}

} // namespace

std::string CodePointToCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return std::string(1, static_cast<char>(cp));
  // The five bytes that the code page leaves undefined are read as the control characters of
  // the same number, and go back to their bytes.
  if (cp >= 0x80 && cp <= 0x9F && kHighControls[cp - 0x80] == 0)
    return std::string(1, static_cast<char>(cp));
  for (size_t k = 0; k < kHighControls.size(); ++k)
    if (kHighControls[k] == cp)
      return std::string(1, static_cast<char>(0x80 + k));
  return "?";
}

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToCp1252(const std::string& text) { return DecodeUtf8(text, 0); }

bool HasByteOrderMark(const std::string& bytes) {
  return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 || bytes.compare(0, 2, "\xFF\xFE") == 0 ||
         bytes.compare(0, 2, "\xFE\xFF") == 0;
}

TTextLines SplitTextContents(const std::string& bytes) { return SplitAssemblyContents(bytes).Lines; }

TSourceText SplitSourceContents(const std::string& bytes) {
  TUnheldList unheld;
  std::string decoded;
  const std::string* text = &decoded;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    decoded = DecodeUtf8(bytes, 3, &unheld);
  else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
    decoded = DecodeUtf16(bytes, 2, false, &unheld);
  else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0)
    decoded = DecodeUtf16(bytes, 2, true, &unheld);
  else if (IsUtf8Text(bytes))
    decoded = DecodeUtf8(bytes, 0, &unheld);
  else
    text = &bytes;
  TSourceText source;
  source.Lines = SplitLines(*text, unheld, &source.Unheld);
  return source;
}

TSourceText SplitAssemblyContents(const std::string& bytes) {
  if (HasByteOrderMark(bytes))
    return SplitSourceContents(bytes);
  TSourceText text;
  text.Lines = SplitLines(bytes, {}, nullptr);
  return text;
}

TSourceText LoadAssemblyText(const std::string& fileName) { return SplitAssemblyContents(ReadWholeFile(fileName)); }

std::string UnheldText(const TUnheldCharacter& character) {
  char hex[16];
  switch (character.Kind) {
  case TUnheldCharacter::TKind::Utf8Byte:
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(character.Code));
    return std::string("the byte $") + hex + ", which is not UTF-8 text";
  case TUnheldCharacter::TKind::Utf16Unit:
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(character.Code));
    return std::string("the UTF-16 unit $") + hex + " without the other half of its pair";
  case TUnheldCharacter::TKind::Character:
    break;
  }
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(character.Code));
  return std::string("U+") + hex + ", which Windows-1252 cannot hold";
}

TTextLines LoadTextFile(const std::string& fileName) { return SplitTextContents(ReadWholeFile(fileName)); }

void SaveTextFile(const std::string& fileName, const TTextLines& lines) {
  SaveTextFile(fileName, lines.size(), [&lines](size_t i) -> const std::string& { return lines[i]; });
}

void SaveTextFile(const std::string& fileName, size_t count,
                  const std::function<const std::string&(size_t)>& lineAt) {
  // The lines go out through one buffer of moderate size rather than one copy of the whole file.
  constexpr size_t chunkSize = 1 << 16;
  TWholeFileWriter writer(fileName);
  std::string chunk;
  chunk.reserve(chunkSize);
  for (size_t i = 0; i < count; ++i) {
    const std::string& line = lineAt(i);
    if (chunk.size() + line.size() + 2 > chunkSize) {
      writer.Write(chunk);
      chunk.clear();
    }
    if (line.size() + 2 > chunkSize) {
      writer.Write(line);
      writer.Write("\r\n");
      continue;
    }
    chunk += line;
    chunk += "\r\n";
  }
  writer.Write(chunk);
  writer.Finish();
}

std::string LoadFileContents(const std::string& fileName) { return ReadWholeFile(fileName); }

std::vector<uint8_t> LoadBinaryFile(const std::string& fileName) {
  const std::string bytes = ReadWholeFile(fileName);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void SaveBinaryFile(const std::string& fileName, const uint8_t* data, size_t size) {
  WriteWholeFile(fileName, reinterpret_cast<const char*>(data), size);
}

void SaveBinaryFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  SaveBinaryFile(fileName, bytes.data(), bytes.size());
}
