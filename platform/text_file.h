#pragma once
// Text and binary files. Text inside the core is Windows-1252 bytes; a byte-order mark on load
// is honoured (UTF-8, UTF-16 LE/BE) and converted, characters without a Windows-1252 form
// becoming "?". CR, LF and CR LF all end a line. Saving writes Windows-1252 with CR LF, whole
// or not at all (platform/file_writer.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A file that cannot be read or written; the message names the file.
class EFileError : public std::runtime_error {
public:
  EFileError(const std::string& what, const std::string& fileName)
      : std::runtime_error(what + " " + fileName), FileName(fileName) {}
  // The same with the reason after the name ("Cannot open file X: it is a folder").
  EFileError(const std::string& what, const std::string& fileName, const std::string& reason)
      : std::runtime_error(what + " " + fileName + ": " + reason), FileName(fileName) {}
  std::string FileName;
};

// The reason an EFileError gives for a name that the file system refuses as too long.
inline constexpr char NameTooLongReason[] = "its name is too long for the file system";

using TTextLines = std::vector<std::string>;

// Splits raw file contents into Windows-1252 lines (BOM honoured). A final line end does not
// start another line.
TTextLines SplitTextContents(const std::string& bytes);
TTextLines LoadTextFile(const std::string& fileName);

// Something in a source that Windows-1252 cannot hold; its line holds "?" in its place.
struct TUnheldCharacter {
  enum class TKind : uint8_t {
    Character, // a character the code page has no byte for (Code is its code point)
    Utf8Byte,  // a byte of a UTF-8 file that begins no well-formed character (Code is the byte)
    Utf16Unit, // half of a UTF-16 surrogate pair without its other half (Code is the unit)
  };
  size_t Line = 0;   // 0-based
  size_t Column = 0; // 0-based position of the "?" in the line
  uint32_t Code = 0;
  TKind Kind = TKind::Character;
};

// A source text as the editor reads it, with what the code page cannot hold, in text order.
struct TSourceText {
  TTextLines Lines;
  std::vector<TUnheldCharacter> Unheld;
};

// Splits a source file's contents into Windows-1252 lines as the editor decodes them: a
// byte-order mark names the encoding, and without one, bytes that are all well-formed UTF-8
// with some character beyond ASCII are UTF-8, any others Windows-1252.
TSourceText SplitSourceContents(const std::string& bytes);
// A UTF-8 or UTF-16 byte-order mark at the start of the bytes.
bool HasByteOrderMark(const std::string& bytes);
// Assembly text: only a byte-order mark asks for decoding, since the compiler writes its
// assembly text in Windows-1252 whatever bytes its strings hold.
TSourceText SplitAssemblyContents(const std::string& bytes);
TSourceText LoadAssemblyText(const std::string& fileName);
// What a message names: the character by its code point, or the bytes that are no character.
std::string UnheldText(const TUnheldCharacter& character);
void SaveTextFile(const std::string& fileName, const TTextLines& lines);
// The same for `count` lines that another structure holds: line i is lineAt(i), written as it is
// read, so a large text is never gathered into a second copy.
void SaveTextFile(const std::string& fileName, size_t count,
                  const std::function<const std::string&(size_t)>& lineAt);

// The file's bytes as they stand, in one string.
std::string LoadFileContents(const std::string& fileName);
std::vector<uint8_t> LoadBinaryFile(const std::string& fileName);
void SaveBinaryFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
void SaveBinaryFile(const std::string& fileName, const uint8_t* data, size_t size);

// Code-page conversions for the window boundary and for BOM files.
std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);
std::string CodePointToCp1252(uint32_t codePoint);
