#include "ide/core/ini_file.h"

#include "platform/file_names.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The name of a section head line ("[name]"), or false for any other line.
bool ParseSectionHead(const std::string& line, std::string& name) {
  const std::string trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed[0] != '[')
    return false;
  const size_t close = trimmed.find(']');
  if (close == std::string::npos)
    return false;
  name = TrimBlanks(trimmed.substr(1, close - 1));
  return true;
}

// The key and raw value of a key line; comments (";") and lines without "=" are no key lines.
bool ParseKeyLine(const std::string& line, std::string& key, std::string& value) {
  const std::string trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[')
    return false;
  const size_t equals = trimmed.find('=');
  if (equals == std::string::npos)
    return false;
  key = TrimBlanks(trimmed.substr(0, equals));
  value = TrimBlanks(trimmed.substr(equals + 1));
  return true;
}

std::string JoinCrLf(const TTextLines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Writes the bytes to a fresh temporary file in the target's folder and renames it over the
// target, so a failure at any point leaves the old file as it was.
void ReplaceFileWhole(const std::string& fileName, const std::string& bytes) {
  const std::string target = ResolveFileName(fileName);
  std::string pattern = target + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
    throw EFileError("Cannot write to", fileName);
  const std::string temporary = pattern;
  auto fail = [&]() {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw EFileError("Cannot write to", fileName);
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      close(fd);
      fail();
    }
    written += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0)
    fail();
  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  const fs::perms perms = (!ec && fs::exists(old))
                              ? old.permissions()
                              : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read;
  fs::permissions(temporary, perms, ec);
  fs::rename(temporary, target, ec);
  if (ec)
    fail();
}

} // namespace

void ReplaceFileContents(const std::string& fileName, const std::string& bytes) { ReplaceFileWhole(fileName, bytes); }

bool ParseIniInteger(const std::string& text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size())
    return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    magnitude = magnitude * base + digit;
    if (magnitude > (int64_t{1} << 32))
      return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (base == 10 && (signedValue < INT32_MIN || signedValue > INT32_MAX))
    return false;
  // Hexadecimal numbers may spell the bit pattern of a negative number ($FFFFFFFF is -1).
  if (base == 16 && (magnitude > UINT32_MAX))
    return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(signedValue)));
  return true;
}

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {
  if (FileExists(fileName))
    lines_ = LoadTextFile(fileName);
}

TIniFile TIniFile::FromLines(const TTextLines& lines) {
  TIniFile ini;
  ini.lines_ = lines;
  return ini;
}

int TIniFile::FindSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (ParseSectionHead(lines_[i], name) && SameText(name, section))
      return static_cast<int>(i);
  }
  return -1;
}

int TIniFile::SectionEnd(int head) const {
  std::string name;
  for (size_t i = static_cast<size_t>(head) + 1; i < lines_.size(); ++i) {
    if (ParseSectionHead(lines_[i], name))
      return static_cast<int>(i);
  }
  return static_cast<int>(lines_.size());
}

int TIniFile::FindKey(int head, const std::string& key) const {
  const int end = SectionEnd(head);
  std::string lineKey;
  std::string value;
  for (int i = head + 1; i < end; ++i) {
    if (ParseKeyLine(lines_[i], lineKey, value) && SameText(lineKey, key))
      return i;
  }
  return -1;
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const int head = FindSection(section);
  return head >= 0 && FindKey(head, key) >= 0;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const int head = FindSection(section);
  const int line = head < 0 ? -1 : FindKey(head, key);
  if (line < 0)
    return defaultValue;
  std::string lineKey;
  std::string value;
  ParseKeyLine(lines_[line], lineKey, value);
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) const {
  int32_t value = 0;
  return ParseIniInteger(ReadString(section, key, std::string()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value;
  const int head = FindSection(section);
  if (head < 0) {
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return;
  }
  const int existing = FindKey(head, key);
  if (existing >= 0) {
    lines_[existing] = line;
    return;
  }
  // After the section's last non-blank line, so blank lines before the next head stay there.
  int insertAt = SectionEnd(head);
  while (insertAt > head + 1 && TrimBlanks(lines_[insertAt - 1]).empty())
    --insertAt;
  lines_.insert(lines_.begin() + insertAt, line);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::Save() const { Save(fileName_); }

void TIniFile::Save(const std::string& fileName) const {
  if (fileName.empty())
    throw EFileError("Cannot write to", fileName);
  ReplaceFileWhole(fileName, JoinCrLf(lines_));
}
