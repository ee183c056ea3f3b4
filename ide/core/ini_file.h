#pragma once
// Settings and project files in Windows profile syntax, read and written key by key the way the
// platform's profile functions do it: the file's own lines stay as they are, in their order
// (comments, blank lines, unknown keys, keys left behind an end marker); a key that is written
// replaces its line in place, a new key goes to the end of its section and a new section to the
// end of the file. Sections and keys are matched without regard to case; values are written as
// "key=value" without quoting or escaping.

#include "platform/text_file.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TIniFile {
public:
  TIniFile() = default;
  // Reads the file, found in any case; a missing file reads as an empty one.
  explicit TIniFile(const std::string& fileName);
  // The file's contents given as lines (no file behind it until Save names one).
  static TIniFile FromLines(const TTextLines& lines);

  const std::string& FileName() const { return fileName_; }
  TTextLines Lines() const;

  bool SectionExists(const std::string& section) const;
  // Whether any section head stands in the file.
  bool HasSections() const { return !sectionIndex_.empty(); }
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Blanks around the value are dropped, and one pair of enclosing quotes.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal, "$" hex or "0x" hex; a missing key or a value that is not a 32-bit number gives the
  // default.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const;
  // Read as an integer: 0 false, any other number true.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  // Written as 1 or 0.
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // The keys of a section in file order, as written (the first occurrence of each).
  std::vector<std::string> SectionKeys(const std::string& section) const;
  // Removes the key's lines from the section; nothing when the key is not there.
  void DeleteKey(const std::string& section, const std::string& key);

  // Writes the lines to the file it was read from (or to fileName), whole or not at all: the
  // text goes to a temporary file beside it that then replaces the file. Raises EFileError.
  void Save() const;
  void Save(const std::string& fileName) const;

private:
  // The lines from one section head up to the next (the first holds the lines before any head,
  // without one), with the line of each key's first occurrence, so that a lookup costs no scan.
  struct TSection {
    TTextLines Lines;
    std::unordered_map<std::string, size_t> Keys;  // upper-case key -> index in Lines
  };

  void SetLines(const TTextLines& lines);
  void AddLine(const std::string& line);
  const TSection* FindSection(const std::string& section) const;
  const std::string* FindKey(const std::string& section, const std::string& key) const;

  std::string fileName_;
  std::vector<TSection> sections_;
  std::unordered_map<std::string, size_t> sectionIndex_;  // upper-case name -> first section
};

// Removes the keys `prefix` + a number above `last` (in decimal, any case) from the section: the
// entries an earlier, longer list left behind its end marker.
void DeleteNumberedKeys(TIniFile& ini, const std::string& section, const std::string& prefix, size_t last);

// The decimal or hexadecimal number of a profile value, as the integer reads take it.
bool ParseIniInteger(const std::string& text, int32_t& value);

// Writes the bytes as they stand, whole or not at all, as the profile files are written: a
// failure leaves the old file as it was. Raises EFileError.
void ReplaceFileContents(const std::string& fileName, const std::string& bytes);
