/*
 * Keeps an INI file as its own lines grouped into sections, so reading, writing and saving leave
 * comments, blank lines, order and spelling untouched except on the lines written. sections_[0]
 * holds the lines before the first head, and every later section starts with its head line at
 * Lines[0]. sectionIndex_ maps the upper-cased section name to its index, and each section's Keys
 * map an upper-cased key to a line index. Any change to Lines must keep both indexes in step, as
 * WriteString and DeleteKey do. Reads parse the stored line again; Save joins every line with CR
 * LF.
 */
#include "ide/core/ini_file.h"

#include "platform/file_names.h"
#include "platform/file_writer.h"

#include <algorithm>
#include <utility>


namespace {

// Only spaces and tabs count as blanks; a line of nothing but blanks gives an empty string.
std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The name of a section head line ("[name]"), or false for any other line.
bool ParseSectionHead(const std::string& line, std::string& name) {
  // Text after the closing bracket is ignored: "[Main] ; x" gives "Main", and "[]" gives an empty
  // name. A line without "]" is not a head and stays an ordinary line of the current section.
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
  // Lines starting with "[" but lacking "]" are excluded too, so they never become keys.
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[')
    return false;
  // Splits at the first "=", so the value may contain more: "A=b=c" gives key "A" and value "b=c".
  // "=x" gives an empty key.
  const size_t equals = trimmed.find('=');
  if (equals == std::string::npos)
    return false;
  key = TrimBlanks(trimmed.substr(0, equals));
  value = TrimBlanks(trimmed.substr(equals + 1));
  return true;
}

// Every line, the last included, ends with CR LF.
std::string JoinCrLf(const TTextLines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

} // namespace

void ReplaceFileContents(const std::string& fileName, const std::string& bytes) {
  WriteFileWhole(fileName, bytes, true);
}

// Accepts an optional sign, then an optional "$" or "0x" hex prefix, then at least one digit, with
// no blanks. On failure, value is left unchanged.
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
  // A sign or prefix alone ("-", "$", "0x") or an empty text has no digits and fails.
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
    // Stops once past 2^32 so long digit strings cannot overflow the int64. The exact ranges are
    // checked below.
    if (magnitude > (int64_t{1} << 32))
      return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  // A decimal value must fit int32: "-2147483648" passes, "2147483648" fails.
  if (base == 10 && (signedValue < INT32_MIN || signedValue > INT32_MAX))
    return false;
  // Hexadecimal numbers may spell the bit pattern of a negative number ($FFFFFFFF is -1).
  if (base == 16 && (magnitude > UINT32_MAX))
    return false;
  // Hex values wrap to 32 bits after the sign is applied: "$FFFFFFFF" gives -1, "-$1" gives -1,
  // "-$FFFFFFFF" gives 1.
  value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(signedValue)));
  return true;
}

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {
  // A missing file gives an empty INI that still keeps its name for Save.
  SetLines(FileExists(fileName) ? LoadTextFile(fileName) : TTextLines{});
}

TIniFile TIniFile::FromLines(const TTextLines& lines) {
  TIniFile ini;
  ini.SetLines(lines);
  return ini;
}

void TIniFile::SetLines(const TTextLines& lines) {
  // Starts again with the one unnamed section that takes any lines before the first head.
  sections_.assign(1, TSection{});
  sectionIndex_.clear();
  for (const std::string& line : lines)
    AddLine(line);
}

void TIniFile::AddLine(const std::string& line) {
  std::string name;
  if (ParseSectionHead(line, name)) {
    // emplace keeps an existing entry, so for a repeated section name the first one is found and
    // written. The later section's lines are still kept and saved, but its keys are never found.
    sectionIndex_.emplace(UpperCase(name), sections_.size());
    sections_.push_back(TSection{{line}, {}});
    return;
  }
  // Comments, blank lines and repeated keys also land in the last section. A repeated key keeps
  // the first line's index, because emplace does not replace it.
  TSection& section = sections_.back();
  std::string key;
  std::string value;
  // Keys before the first head belong to no section and are never found.
  if (sections_.size() > 1 && ParseKeyLine(line, key, value))
    section.Keys.emplace(UpperCase(key), section.Lines.size());
  section.Lines.push_back(line);
}

TTextLines TIniFile::Lines() const {
  TTextLines lines;
  for (const TSection& section : sections_)
    lines.insert(lines.end(), section.Lines.begin(), section.Lines.end());
  return lines;
}

const TIniFile::TSection* TIniFile::FindSection(const std::string& section) const {
  const auto found = sectionIndex_.find(UpperCase(section));
  // The pointer points into sections_ and holds only until the next change that adds a section.
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

const std::string* TIniFile::FindKey(const std::string& section, const std::string& key) const {
  const TSection* head = FindSection(section);
  if (head == nullptr)
    return nullptr;
  const auto found = head->Keys.find(UpperCase(key));
  // Gives the whole stored line, not the value; ReadString parses it again.
  return found == head->Keys.end() ? nullptr : &head->Lines[found->second];
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key) != nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const std::string* line = FindKey(section, key);
  if (line == nullptr)
    return defaultValue;
  std::string lineKey;
  std::string value;
  ParseKeyLine(*line, lineKey, value);
  // Strips one matching pair of quotes: 'x' and "x" lose them, while "a' or a lone quote stays as
  // it is.
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) const {
  int32_t value = 0;
  // A missing key reads as an empty text, which fails to parse, so both missing and unparsable
  // values give the default. "Width= $1F" gives 31.
  return ParseIniInteger(ReadString(section, key, std::string()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  // Any non-zero number is true ("2" too); a word such as "yes" falls back to the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value;
  const auto head = sectionIndex_.find(UpperCase(section));
  // An unknown section is appended at the end of the file through AddLine, which also updates both
  // indexes.
  if (head == sectionIndex_.end()) {
    AddLine("[" + section + "]");
    AddLine(line);
    return;
  }
  TSection& target = sections_[head->second];
  const std::string upperKey = UpperCase(key);
  const auto existing = target.Keys.find(upperKey);
  // An existing key is rewritten in place and keeps its position. The line is spelled with the new
  // key text.
  if (existing != target.Keys.end()) {
    target.Lines[existing->second] = line;
    return;
  }
  // After the section's last non-blank line, so blank lines before the next head stay there.
  size_t insertAt = target.Lines.size();
  // Stops at 1 so the head line is never passed. Lines {"[A]","x=1","",""} give insertAt 2. Only
  // blank lines follow the insertion point, so no stored key index needs shifting.
  while (insertAt > 1 && TrimBlanks(target.Lines[insertAt - 1]).empty())
    --insertAt;
  target.Lines.insert(target.Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
  std::string lineKey;
  std::string lineValue;
  if (ParseKeyLine(line, lineKey, lineValue))
    target.Keys.emplace(UpperCase(lineKey), insertAt);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> TIniFile::SectionKeys(const std::string& section) const {
  std::vector<std::string> keys;
  const TSection* head = FindSection(section);
  if (head == nullptr)
    return keys;
  std::vector<std::pair<size_t, std::string>> byLine;
  // Gives one key per distinct upper-cased key, spelled as in the file, sorted back into line
  // order.
  for (const auto& [upperKey, index] : head->Keys) {
    std::string key;
    std::string value;
    ParseKeyLine(head->Lines[index], key, value);
    byLine.emplace_back(index, key);
  }
  std::sort(byLine.begin(), byLine.end());
  for (auto& entry : byLine)
    keys.push_back(std::move(entry.second));
  return keys;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  const auto head = sectionIndex_.find(UpperCase(section));
  if (head == sectionIndex_.end())
    return;
  TSection& target = sections_[head->second];
  const std::string upperKey = UpperCase(key);
  if (target.Keys.count(upperKey) == 0)
    return;
  // Every line of the key goes (a second one would otherwise become the key's line), and the
  // key index is made again for the lines that moved up.
  TTextLines kept;
  // The index is rebuilt because every line after a removed one moves up by one.
  target.Keys.clear();
  for (size_t i = 0; i < target.Lines.size(); ++i) {
    std::string lineKey;
    std::string value;
    const bool keyLine = i > 0 && ParseKeyLine(target.Lines[i], lineKey, value);
    if (keyLine && UpperCase(lineKey) == upperKey)
      continue;
    if (keyLine)
      target.Keys.emplace(UpperCase(lineKey), kept.size());
    kept.push_back(std::move(target.Lines[i]));
  }
  target.Lines = std::move(kept);
}

void DeleteNumberedKeys(TIniFile& ini, const std::string& section, const std::string& prefix, size_t last) {
  // Iterates over a key list taken before any deletion, so DeleteKey does not disturb the loop.
  for (const std::string& key : ini.SectionKeys(section)) {
    if (key.size() <= prefix.size() || !SameText(key.substr(0, prefix.size()), prefix))
      continue;
    // With prefix "File" and last 3, "File4" and "File12" go, while "File0" to "File3", "FileX"
    // and "File" itself stay.
    const std::string digits = key.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // More digits than any list has is above `last` too.
    if (digits.size() > 9 || std::stoul(digits) > last)
      ini.DeleteKey(section, key);
  }
}

// Writes to the name given at construction. An INI made by FromLines has no name, so this throws.
void TIniFile::Save() const { Save(fileName_); }

void TIniFile::Save(const std::string& fileName) const {
  if (fileName.empty())
    throw EFileError("Cannot write to", fileName);
  // Rewrites the whole file from the current lines, adding no line end beyond those from JoinCrLf.
  WriteFileWhole(fileName, JoinCrLf(Lines()), true);
}
