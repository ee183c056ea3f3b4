#include "front/source_reader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/line_text.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/directives.h"
#include "front/module_state.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

TReaderState Reader;

namespace {

constexpr int32_t NoLineNumber = 0x0FFFFFFF;
// Longest file name the include directive accepts.
constexpr size_t MaxIncludeName = 250;

TIncludeFile& TopInclude() { return Reader.IncludeFiles[Reader.IncludeDepth]; }

void ShowProgress() {
  WindowServices().ShowCompilerStatus(Reader.CurrentFileName, Reader.LinesCompiled);
}

// Opens the interface files of the USES clause one after the other; when none is left open,
// the directive states that the interfaces may have switched are restored.
void FeedInterfaces() {
  while (!Reader.UsesFed && Reader.UsesIndex < static_cast<int>(Reader.UsesList.size())) {
    const std::string name = Reader.UsesList[Reader.UsesIndex];
    ++Reader.UsesIndex;
    OpenUnitInterface(name);
  }
  if (Reader.UsesFed)
    return;
  Reader.ReadingInterfaces = false;
  Directives.DynamicVars = Reader.SavedDynamicVars;
  Directives.ConstInData = Reader.SavedConstInData;
}

// Pushes a file onto the include stack (TooManyNestedIncludes when five are open). An include
// file is a source, decoded as the editor decodes it; an interface file is read as this program
// wrote it.
void PushIncludeFile(const std::string& path, bool source) {
  if (Reader.IncludeDepth >= MaxIncludeDepth)
    ReportError(Err::TooManyNestedIncludes);
  const std::string bytes = LoadFileContents(path);
  TSourceText text;
  if (source)
    text = SplitSourceContents(bytes);
  else
    text.Lines = SplitTextContents(bytes);
  NoteFileRead(Module.Record, path, bytes);
  ++Reader.IncludeDepth;
  TIncludeFile& entry = TopInclude();
  entry.IncludeFileName = ExtractFileName(path);
  // The full name without "." and ".." is the one an editor page shows.
  entry.IncludeFilePath = ExpandFileName(path);
  entry.IncludeErrorLine = 0;
  entry.EndOfIncludeFile = false;
  entry.IncludeSource = std::move(text.Lines);
  entry.IncludeUnheld = std::move(text.Unheld);
  entry.IncludeLineNumber = 0;
  entry.IsInterface = false;
}

// Pops a finished include or interface file and names the file read again.
void PopIncludeFile() {
  EmitRawLine("; End of include file " + TopInclude().IncludeFileName);
  TopInclude().IncludeSource.clear();
  TopInclude().IncludeUnheld.clear();
  Reader.UsesFed = false;
  --Reader.IncludeDepth;
  CodeGen.LastLineNumber = NoLineNumber;
  EmitFileMarker(Reader.IncludeDepth == 0 ? Reader.SourceFileName : TopInclude().IncludeFilePath);
}

// Fetches the next non-empty line of the file being read into CurrentLine. Returns false when
// an include file ended instead (the caller then returns its end-of-line blank).
bool FetchLine() {
  std::string& line = LineText.CurrentLine;
  if (Reader.IncludeDepth == 0) {
    do {
      Reader.PreviousLine = line;
      if (ReadSourceLine(line)) {
        Reader.LineLength = static_cast<int32_t>(line.size());
        ++Reader.LinesCompiled;
        ++Reader.MainLineNumber;
        if (Reader.LinesCompiled % 10 == 0) {
          ShowProgress();
          WindowServices().ProcessPendingEvents();
        }
      }
    } while (Reader.LineLength == 0 && !Reader.SourceEnded);
    if (Reader.LineLength == 0)
      ReportError(Directives.CondSkipping ? Err::UnterminatedConditional : Err::UnexpectedEndOfSource);
    return true;
  }
  do {
    Reader.PreviousLine = line;
    if (ReadIncludeLine(line)) {
      Reader.LineLength = static_cast<int32_t>(line.size());
      ++Reader.LinesCompiled;
      ++TopInclude().IncludeErrorLine;
      if (Reader.LinesCompiled % 10 == 0) {
        ShowProgress();
        WindowServices().ProcessPendingEvents();
      }
    }
  } while (Reader.LineLength == 0 && !TopInclude().EndOfIncludeFile);
  if (Reader.LineLength > 0)
    return true;
  Reader.CurrentFileName = ExtractFileName(Reader.SourceFileName);
  ShowProgress();
  Reader.CharIndex = 0;
  Reader.LineLength = 0;
  return false;
}

// The characters of the file being read that the code page cannot hold, and the index of the
// current line in that file.
const std::vector<TUnheldCharacter>& UnheldOfCurrentFile(size_t& line) {
  if (Reader.IncludeDepth == 0) {
    line = static_cast<size_t>(std::max(Reader.SourceLineIndex - 1, 0));
    return Reader.SourceUnheld;
  }
  line = static_cast<size_t>(std::max(TopInclude().IncludeLineNumber - 1, 0));
  return TopInclude().IncludeUnheld;
}

// A "?" at `column` of the current line that stands for something the code page cannot hold
// stops the compile there: the output would hold "?" where the source shows another character.
void RefuseUnheldCharacter(size_t column) {
  size_t line = 0;
  const std::vector<TUnheldCharacter>& unheld = UnheldOfCurrentFile(line);
  if (unheld.empty())
    return;
  const auto at = std::lower_bound(unheld.begin(), unheld.end(), std::make_pair(line, column),
                                   [](const TUnheldCharacter& c, const std::pair<size_t, size_t>& place) {
                                     return std::make_pair(c.Line, c.Column) < place;
                                   });
  if (at == unheld.end() || at->Line != line || at->Column != column)
    return;
  Reader.CharIndex = static_cast<int32_t>(column + 1);
  ReportCustomError("This line holds " + UnheldText(*at) + ". Remove or replace it, then compile again.");
}

bool IsPas(const std::string& ext) { return UpperCase(ext) == ".PAS"; }
bool IsQbs(const std::string& ext) { return UpperCase(ext) == ".QBS"; }

// The same name with the other of the two source extensions, or "" for any other extension.
std::string OtherSourceName(const std::string& name) {
  const std::string ext = ExtractFileExt(name);
  if (IsPas(ext))
    return ChangeFileExt(name, ".QBS");
  if (IsQbs(ext))
    return ChangeFileExt(name, ".PAS");
  return std::string();
}

bool IsFullName(const std::string& name) { return !name.empty() && (name[0] == '/' || name[0] == '\\'); }

// A name as the source writes it: a full name as it stands, any other in the source folder.
std::string InSourceFolder(const std::string& name) { return IsFullName(name) ? name : SourceFolder() + name; }

// The include file named, searched as written, with the other source extension, and by its
// file name alone in the source folder; "" when there is none.
std::string FindIncludeFile(const std::string& name) {
  const std::string asWritten = InSourceFolder(name);
  const std::string inFolder = SourceFolder() + ExtractFileName(name);
  const std::string candidates[] = {asWritten, OtherSourceName(asWritten), inFolder, OtherSourceName(inFolder)};
  for (const std::string& candidate : candidates)
    if (!candidate.empty() && FileExists(candidate))
      return candidate;
  return std::string();
}

// No include file of that name: a folder or a pipe in its place is named as what it is.
[[noreturn]] void ReportMissingInclude(const std::string& name) {
  for (const std::string& candidate : {InSourceFolder(name), SourceFolder() + ExtractFileName(name)}) {
    const std::string kind = NonFileKind(candidate);
    if (!kind.empty())
      ReportCustomError("Include file " + candidate + " is " + kind + ", not a file");
  }
  ReportError(Err::IncludeFileNotFound);
}

} // namespace

std::string SourceFolder() {
  const std::string& folder = ProjectFolder();
  if (!folder.empty())
    return IncludeTrailingSeparator(folder);
  return ExtractFilePath(Reader.SourceFileName);
}

void ResetReaderForSource() {
  Reader.CancelRequested = false;
  Reader.SourceEnded = false;
  Reader.LinesCompiled = 0;
  Reader.SourceLineIndex = 0;
  Reader.SourceLines.clear();
  Reader.SourceUnheld.clear();
}

void ResetSourceReader() {
  Reader.LineLength = 0;
  Reader.CharIndex = 0;
  Reader.CurrentChar = ' ';
  Reader.IncludeDepth = 0;
  Reader.EolBlankPending = true;
  Reader.PushbackText.clear();
  Reader.MainLineNumber = 0;
  Reader.ReadingInterfaces = false;
  Reader.UsesList.clear();
  Reader.UsesIndex = 0;
  Reader.UsesFed = false;
  Reader.BetweenSymbols = false;
  Reader.DeclarationEnded = false;
  Reader.InComment = false;
  Reader.PreviousLine.clear();
  LineText.CurrentLine.clear();
  for (TIncludeFile& entry : Reader.IncludeFiles) {
    entry.IncludeErrorLine = 0;
    entry.IncludeSource.clear();
    entry.IncludeUnheld.clear();
    entry.IsInterface = false;
  }
}

bool ReadSourceLine(std::string& line) {
  while (Reader.SourceLineIndex < static_cast<int32_t>(Reader.SourceLines.size())) {
    line = Reader.SourceLines[Reader.SourceLineIndex++];
    if (!line.empty())
      return true;
  }
  line.clear();
  Reader.SourceEnded = true;
  return false;
}

bool ReadIncludeLine(std::string& line) {
  TIncludeFile& entry = TopInclude();
  while (entry.IncludeLineNumber < static_cast<int32_t>(entry.IncludeSource.size())) {
    line = entry.IncludeSource[entry.IncludeLineNumber++];
    if (!line.empty())
      return true;
  }
  line.clear();
  entry.EndOfIncludeFile = true;
  return false;
}

void PushBack(const std::string& text) {
  // Kept in reverse so that reading a character takes it off the end, however long the text is.
  Reader.PushbackText.append(text.rbegin(), text.rend());
}

char PeekChar(size_t n) {
  const std::string& pushback = Reader.PushbackText;
  if (n < pushback.size())
    return pushback[pushback.size() - 1 - n];
  n -= pushback.size();
  const std::string& line = LineText.CurrentLine;
  const size_t end = std::min(line.size(), static_cast<size_t>(std::max(Reader.LineLength, 0)));
  const size_t at = static_cast<size_t>(std::max(Reader.CharIndex, 0)) + n;
  if (at >= end)
    return '\0';
  return line[at] == '\t' ? ' ' : line[at];
}

void NextCh() {
  if (Reader.ReadingInterfaces)
    FeedInterfaces();
  if (!Reader.PushbackText.empty()) {
    Reader.CurrentChar = Reader.PushbackText.back();
    Reader.PushbackText.pop_back();
    return;
  }
  for (;;) {
    if (Reader.CharIndex != Reader.LineLength) {
      ++Reader.CharIndex;
      const char c = LineText.CurrentLine[Reader.CharIndex - 1];
      if (c == '\t') {
        Reader.CurrentChar = ' ';
      } else {
        Reader.CurrentChar = c;
        if (static_cast<unsigned char>(c) < 32)
          ReportError(Err::InvalidSourceCharacter);
        if (c == '?' && !Reader.InComment)
          RefuseUnheldCharacter(static_cast<size_t>(Reader.CharIndex - 1));
      }
      return;
    }
    if (Reader.EolBlankPending) {
      Reader.CurrentChar = ' ';
      Reader.EolBlankPending = false;
      return;
    }
    Reader.EolBlankPending = true;
    if (Reader.LineLength > 0 && Globals.Options.IncludePAS)
      EmitRawLine(";" + LineText.CurrentLine);
    if (Reader.IncludeDepth == 0) {
      if (Reader.SourceEnded)
        ReportError(Directives.CondSkipping ? Err::UnterminatedConditional : Err::UnexpectedEndOfSource);
    } else if (TopInclude().EndOfIncludeFile) {
      // Reported while the file is still the one read, so that the error names it.
      if (TopInclude().IsInterface && !(Reader.BetweenSymbols && Reader.DeclarationEnded))
        ReportError(Err::UnexpectedEndOfSource);
      PopIncludeFile();
      if (Reader.ReadingInterfaces) {
        // The next unit's interface follows; its first character comes after the blank that
        // ends the finished file.
        FeedInterfaces();
        continue;
      }
    }
    Reader.LineLength = 0;
    Reader.CharIndex = 0;
    FetchLine();
  }
}

void SkipRestOfLine() { Reader.CharIndex = Reader.LineLength; }

void RefuseUnheldCharacters() {
  const std::string& text = LineText.CurrentLine;
  for (size_t column = text.find('?'); column != std::string::npos; column = text.find('?', column + 1))
    RefuseUnheldCharacter(column);
}

bool InInterfaceFile() { return Reader.IncludeDepth > 0 && TopInclude().IsInterface; }

void ReportInvalidInterfaceFile() { ReportCustomError("Invalid unit interface file"); }

// include = "{#I" blank* char+ "}"   (the file name)
void IncludeDirective() {
  NextCh();
  while (static_cast<unsigned char>(Reader.CurrentChar) <= ' ')
    NextCh();
  std::string name;
  while (Reader.CurrentChar != '}') {
    if (name.size() >= MaxIncludeName)
      ReportError(Err::InvalidFileName);
    name += Reader.CurrentChar;
    NextCh();
  }
  if (name.empty())
    ReportError(Err::InvalidFileName);
  if (Directives.CondSkipping)
    return;

  // The name is source text, in the code page; the file system holds names as UTF-8.
  const std::string fileName = Cp1252ToUtf8(name);
  const std::string path = FindIncludeFile(fileName);
  if (path.empty())
    ReportMissingInclude(fileName);
  PushIncludeFile(path, true);
  Reader.CurrentFileName = TopInclude().IncludeFileName;
  ShowProgress();
  Reader.LineLength = 0;
  Reader.CharIndex = 0;
  EmitRawLine("; Include file " + path);
  EmitFileMarker(TopInclude().IncludeFilePath);
  CodeGen.LastLineNumber = NoLineNumber;
}

void OpenUnitInterface(const std::string& name) {
  const std::string inProject = SourceFolder() + name + ".QBI";
  std::string path = inProject;
  if (!FileExists(path))
    path = ExeDir() + "lib/" + ExtractFileName(path);
  if (!FileExists(path)) {
    // A unit without an interface file is linked as it is; a folder or a pipe in its place is
    // no interface to leave out without a word.
    const std::string kind = NonFileKind(inProject);
    if (!kind.empty())
      ReportCustomError("Unit interface file " + inProject + " is " + kind + ", not a file");
    return;
  }
  PushIncludeFile(path, false);
  TopInclude().IsInterface = true;
  Reader.UsesFed = true;
  Reader.CurrentFileName = TopInclude().IncludeFileName;
  Reader.LineLength = 0;
  Reader.CharIndex = 0;
  EmitRawLine(";Unit Interface file " + path);
  EmitFileMarker(path);
  CodeGen.LastLineNumber = NoLineNumber;
}
