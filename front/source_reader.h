#pragma once
// The source reader: hands the symbol reader one character at a time from the main source, the
// include files and the interface files of used units, with one blank at the end of every line.
// It keeps the current and previous line for error messages, counts lines, shows progress and
// optionally copies every source line into the assembly text as a comment.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/line_text.h"
#include "platform/text_file.h"

// One level of the include stack; include files and unit interface files share it.
struct TIncludeFile {
  std::string IncludeFileName;    // file name part (no folder)
  std::string IncludeFilePath;    // the file read, by its full name (errors are marked there)
  uint16_t IncludeErrorLine = 0;  // non-empty lines read from this file
  bool EndOfIncludeFile = false;
  int32_t IncludeLineNumber = 0;  // index of the next line of IncludeSource
  std::vector<std::string> IncludeSource;
  std::vector<TUnheldCharacter> IncludeUnheld; // what the code page cannot hold, as "?" in the lines
  bool IsInterface = false;       // a unit's interface file, read for a USES clause
};

constexpr int MaxIncludeDepth = 5;

struct TReaderState {
  // The main source as passed to CompileFile, and its lines.
  std::string SourceFileName;
  std::vector<std::string> SourceLines;
  // The characters of the main source that Windows-1252 cannot hold, each a "?" in its line.
  std::vector<TUnheldCharacter> SourceUnheld;
  // File name part of the file being read; shown in the status bar.
  std::string CurrentFileName;
  // Cleared at every compile; the symbol reader stops with CompileCanceled when it is set.
  bool CancelRequested = false;

  char CurrentChar = ' ';      // the character last returned (LineText.CurrentLine holds its line)
  std::string PreviousLine;    // the line read before the current one
  int32_t CharIndex = 0;       // 1-based position of CurrentChar in the line; 0 before the first
  int32_t LineLength = 0;      // 0 forces the next line to be fetched
  bool EolBlankPending = true; // the blank that ends the line is still to be returned
  std::string PushbackText;    // characters to return before reading on, the next one last
  int32_t SourceLineIndex = 0; // next SourceLines line (0-based)
  bool SourceEnded = false;
  int32_t LinesCompiled = 0;   // non-empty lines of this compile, all files
  uint16_t MainLineNumber = 0; // non-empty lines of the main source

  // Entries 1..MaxIncludeDepth are used; entry 0 stays empty.
  std::array<TIncludeFile, MaxIncludeDepth + 1> IncludeFiles;
  int16_t IncludeDepth = 0;    // 0: reading the main source

  // Interface files of the units named by a USES clause.
  std::vector<std::string> UsesList;
  int16_t UsesIndex = 0;
  bool UsesFed = false;
  bool ReadingInterfaces = false;
  bool SavedDynamicVars = false;
  bool SavedConstInData = true;
  // An interface file may end only between two symbols (BetweenSymbols, set by the symbol
  // reader) after a whole declaration (DeclarationEnded, set by the parser while it reads the
  // symbol after one): one cut off inside a declaration, a comment or a directive must not run
  // on into the text below it.
  bool BetweenSymbols = false;
  bool DeclarationEnded = false;
  // The character read belongs to a comment, where one that the code page cannot hold changes
  // nothing (set by the symbol reader while it skips one).
  bool InComment = false;
};

extern TReaderState Reader;

// The reader's resets at the start of a compile (part of ResetCompiler's and InitCompiler's
// work): ResetReaderForSource before the source is loaded, ResetSourceReader at InitCompiler.
void ResetReaderForSource();
void ResetSourceReader();

// The folder that relative names of the compile are taken from (include files, unit interface
// files), with its trailing separator: the project folder, so that a project builds the same
// whatever the current folder of the process; without a project, the main source's folder.
std::string SourceFolder();

// Advances to the next character; the result is in Reader.CurrentChar.
void NextCh();
// Puts `text` in front of what NextCh returns next.
void PushBack(const std::string& text);
// What the NextCh call after the next `n` returns, when that lies in the pushback text or the rest
// of the current line (a TAB as a blank); '\0' beyond them. Nothing is consumed.
char PeekChar(size_t n);
// The next NextCh returns the end-of-line blank (for "//" comments).
void SkipRestOfLine();
// The next non-empty line of the main source; false (and SourceEnded) when there is none.
bool ReadSourceLine(std::string& line);
// The same for the top include file.
bool ReadIncludeLine(std::string& line);
// The include directive: called right after "{#" and the letter I have been read.
void IncludeDirective();
// Stops the compile at the first character of the current line that Windows-1252 cannot hold,
// for lines that go into the assembly text as they stand (ASM blocks).
void RefuseUnheldCharacters();
// Pushes the interface file of unit `name` when it exists.
void OpenUnitInterface(const std::string& name);
// True while the character just read comes from a unit's interface file, so also while the
// parser looks at a symbol read from one.
bool InInterfaceFile();
// Stops the compile at what the parser met in an interface file that a unit's compile never
// writes there (a body, a statement, a declaration that is not EXTERNAL): read as it stands, it
// would become part of the reading module.
[[noreturn]] void ReportInvalidInterfaceFile();

// The parser reads the symbol after a declaration's last ";" inside this scope: there an
// interface file may end.
// The characters read inside this scope belong to a comment.
class TCommentScope {
public:
  TCommentScope() { Reader.InComment = true; }
  ~TCommentScope() { Reader.InComment = false; }
  TCommentScope(const TCommentScope&) = delete;
  TCommentScope& operator=(const TCommentScope&) = delete;
};

class TDeclarationEnd {
public:
  TDeclarationEnd() { Reader.DeclarationEnded = true; }
  ~TDeclarationEnd() { Reader.DeclarationEnded = false; }
  TDeclarationEnd(const TDeclarationEnd&) = delete;
  TDeclarationEnd& operator=(const TDeclarationEnd&) = delete;
};
