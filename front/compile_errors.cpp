#include "front/compile_errors.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "base/error_position.h"
#include "base/line_text.h"
#include "front/compiler_tables.h"
#include "front/module_state.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

const std::array<const char*, ErrorMessageCount> ErrorMessages = {
#define X(number, name, text) text,
    COMPILE_ERROR_LIST(X)
#undef X
};

std::string CustomErrorText;

namespace {

const char* FatalTableName(TFatalTable table) {
  switch (table) {
  case TFatalTable::Identifiers: return "IDENTIFIER";
  case TFatalTable::Procedures: return "PROCEDURES";
  case TFatalTable::Reals: return "REALS";
  case TFatalTable::Arrays: return "ARRAYS";
  case TFatalTable::Levels: return "LEVELS";
  case TFatalTable::Code: return "CODE";
  case TFatalTable::Strings: return "STRINGS";
  }
  return "";
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Column(long value) { return RightAligned(std::to_string(value), 5); }

// The include entry being read, or nullptr while the main source is read.
const TIncludeFile* TopIncludeFile() {
  const int depth = Reader.IncludeDepth;
  if (depth < 1 || depth > MaxIncludeDepth)
    return nullptr;
  return &Reader.IncludeFiles[depth];
}

// CharIndex blanks, the last two taken off when there are more than two, then "^": the caret
// stands under the last character of the symbol just read.
std::string CaretLine() {
  int blanks = std::max(Reader.CharIndex, 0);
  if (blanks > 2)
    blanks -= 2;
  return std::string(static_cast<size_t>(blanks), ' ') + "^";
}

} // namespace

namespace {

// The first lines of every compile error and the editor marking: the file, the previous and
// the current source line with a caret under the error, and that line marked in its file.
void ReportErrorPlace() {
  if (Module.CompilingUnit && UnitInterface.InterfaceOpen)
    CloseInterfaceFile();
  const TIncludeFile* include = TopIncludeFile();
  std::string shownName = Reader.SourceFileName;
  std::string errorFile = Reader.SourceFileName;
  // The line the editor marks: the current line's index in its own file, empty lines included.
  int line = Reader.SourceLineIndex - 1;
  if (include != nullptr) {
    shownName = include->IncludeFileName;
    errorFile = include->IncludeFilePath;
    line = include->IncludeLineNumber - 1;
  }

  ShowAsmLine(shownName);
  ShowAsmLine("");
  ShowAsmLine(Cp1252ToUtf8(Reader.PreviousLine));
  ShowAsmLine(Cp1252ToUtf8(LineText.CurrentLine));
  ShowAsmLine(CaretLine());
  if (UpperCase(ExtractFileExt(errorFile)) != ".QBS")
    PositionErrorLine(errorFile, std::max(line, 0), std::max(Reader.CharIndex - 1, 0));
}

} // namespace

void ReportError(Err error) {
  const int n = static_cast<int>(error);
  ReportErrorPlace();
  if (error == Err::CustomMessage)
    ShowAsmLine(CustomErrorText);
  else if (n >= 0 && n < ErrorMessageCount)
    ShowAsmLine(ErrorMessages[static_cast<size_t>(n)]);
  else
    ShowAsmLine("Error " + std::to_string(n));

  // The user's error stays the one reported: a dump that cannot be written only adds a line.
  try {
    DumpTables();
  } catch (const std::exception& failure) {
    ShowAsmLine(failure.what());
  }
  throw ECompileError();
}

void ReportCustomError(const std::string& message) {
  CustomErrorText = message;
  ReportError(Err::CustomMessage);
}

// A full table is reported where the source overflowed it, as any other compile error is; the
// tables are not dumped.
void Fatal(TFatalTable table) {
  ReportErrorPlace();
  ShowAsmLine(std::string("Compiler table for ") + FatalTableName(table) + " overflowed");
  ShowAsmLine(" Fatal termination of Quillon");
  WindowServices().ShowAssemblerStatus();
  throw ECompileError();
}

namespace {

struct TNestingState {
  int Depth = 0;
  // Lowest stack address the parser may reach: below it lies the room kept for reporting the
  // error and unwinding. 0 when the stack could not be measured.
  uintptr_t StackLimit = 0;
};

TNestingState Nesting;

uintptr_t StackAddress() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

} // namespace

void ResetNestingDepth() {
  Nesting = TNestingState{};
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0 && size > 0) {
    // A quarter of the stack, at least 64 KB but no more than half of it, stays free.
    const size_t reserve = std::min(size / 2, std::max<size_t>(size / 4, 64 * 1024));
    Nesting.StackLimit = reinterpret_cast<uintptr_t>(low) + reserve;
  }
  pthread_attr_destroy(&attributes);
}

TNestingGuard::TNestingGuard() {
  ++Nesting.Depth;
  if (Nesting.Depth > MaxNestingDepth || StackAddress() < Nesting.StackLimit) {
    ReportCustomError("Nesting too deep");
  }
}

TNestingGuard::~TNestingGuard() { --Nesting.Depth; }

std::vector<std::string> TableDumpLines() {
  const auto& tables = CompilerTables;
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back(" Identifiers         Link  Obj  Typ  Ref  NRM  Lev  Adr size  ptr  fld  blk ");
  const int32_t lastIdentifier = std::min<int32_t>(tables.LastIdentifier, MaxIdentifier);
  for (int32_t i = tables.BlockTable[1].Last + 1; i <= lastIdentifier; ++i) {
    const TIdentifierEntry& e = tables.IdentifierTable[static_cast<size_t>(i)];
    std::string text = std::to_string(i) + " " + RightAligned(IdentifierName(i), 15);
    for (long value : {long(e.Link), long(e.Obj), long(e.Typ), long(e.Ref), long(e.HoldsValue),
                       long(e.Lev), long(e.Adr), long(e.Size), long(e.Ptr), long(e.Fld),
                       long(e.Blk), long(e.IsExternal), long(e.IsGlobal), long(e.IsPointer)})
      text += Column(value);
    lines.push_back(text);
  }
  lines.push_back(" Blocks    Last LPar PSze Vsze");
  const int32_t lastBlock = std::min<int32_t>(tables.LastBlock, MaxBlock);
  for (int32_t i = 1; i <= lastBlock; ++i) {
    const TBlockEntry& b = tables.BlockTable[static_cast<size_t>(i)];
    lines.push_back(Column(i) + Column(b.Last) + Column(b.LastPar) + Column(b.PSize) +
                    Column(b.VSize));
  }
  lines.push_back("");
  lines.push_back(" Arrays    Xtyp Etyp Eref  Low High Elsz Size");
  const int32_t lastArray = std::min<int32_t>(tables.LastArray, MaxArray);
  for (int32_t i = 1; i <= lastArray; ++i) {
    const TArrayEntry& a = tables.ArrayTable[static_cast<size_t>(i)];
    lines.push_back(Column(i) + Column(a.InxTyp) + Column(a.ElTyp) + Column(a.ElRef) +
                    Column(a.Low) + Column(a.High) + Column(a.ElSize) + Column(a.Size));
  }
  lines.push_back("");
  return lines;
}

void DumpTables() {
  if (Reader.SourceFileName.empty())
    return;
  SaveTextFile(ChangeFileExt(Reader.SourceFileName, ".TBL"), TableDumpLines());
}
