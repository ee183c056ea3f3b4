/*
 * Checks how a compile error is reported: the message table's texts, the six recorded lines (file,
 * blank, previous line, current line, caret, message), the mark placed on the editor page, the
 * .TBL dump beside the source, and the closing of a unit's interface, then that a full compiler
 * table is reported at the source line that filled it. ReaderAt sets the reader globals by hand,
 * and ErrorLines runs ReportError, which must throw ECompileError, then hands back what the
 * recorder collected.
 */
#include "base/line_text.h"
#include "front/compile_errors.h"

#include <gtest/gtest.h>

#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "front/compiler_tables.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/compile_fixture.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

namespace {

// The reader as it stands on line `lineIndex` (0-based, empty lines included) of the main source.
void ReaderAt(const std::string& sourceFile, int lineIndex, int charIndex) {
  // Each call starts from a freshly initialised compiler and an empty block table.
  InitCompiler();
  ClearBlockTable();
  Reader.SourceFileName = sourceFile;
  Reader.PreviousLine = "var A: BYTE;";
  LineText.CurrentLine = "begin  A := B;";
  Reader.CharIndex = charIndex;
  Reader.SourceLineIndex = lineIndex + 1;
  Reader.MainLineNumber = static_cast<uint16_t>(lineIndex); // fewer: empty lines skipped
}

std::vector<std::string> ErrorLines(TRecordingWindowServices& recorder, Err error) {
  EXPECT_THROW(ReportError(error), ECompileError);
  return recorder.Messages;
}

} // namespace

TEST(ErrorMessages, TextsAreKeptExactlyTypesIncluded) {
  struct TCase {
    int n;
    const char* text;
  } cases[] = {{0, "Undefined identifier"},
               {3, "\"Procedure\" or \"Program\" expected"},
               {9, "Expected an opening paranthesis \"(\""},
               {21, "The number is to large"},
               {60, "Invalid character in source "},
               {84, "Illegal type in expession"},
               {106, "Invalid typecast (object size missmatch)"},
               {122, "Dynamic vars active. Use (#K-}"},
               {123, "Error 123"},
               {126, "Expected identifier for TShare type"},
               {129, "EXTERNAL keyword not allowed here"}};
  // Each text is compared character for character, the trailing space of 60 included; number 123
  // reads only "Error 123".
  for (const TCase& c : cases)
    EXPECT_STREQ(ErrorMessages[static_cast<size_t>(c.n)], c.text) << c.n;
}

TEST(ReportError, MainFileShowsSixLinesMarksTheLineAndRaises) {
  TTempDir dir;
  TScopedRecorder scope;
  auto& recorder = scope.Recorder;
  const std::string source = dir / "prog.pas";
  recorder.OpenPages = {dir / "other.pas", source};
  ReaderAt(source, 6, 10);
  const auto lines = ErrorLines(recorder, Err::AssignmentTypesDiffer);
  const std::vector<std::string> expected = {source, "", "var A: BYTE;", "begin  A := B;",
                                             "        ^", "Types must match in an assignment"};
  EXPECT_EQ(lines, expected);
  ASSERT_EQ(recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(recorder.ErrorMarks[0].Page, 1);
  EXPECT_EQ(recorder.ErrorMarks[0].Line, 7); // the editor counts from 1
  EXPECT_EQ(recorder.PagesSelected, std::vector<int>{1});
  // The report also writes a table dump named after the source with the .TBL extension.
  EXPECT_TRUE(FileExists(dir / "prog.TBL"));
}

TEST(ReportError, CaretStandsUnderTheLastCharacterOfTheSymbol) {
  struct TCase {
    int charIndex;
    const char* caret;
  } cases[] = {{0, "^"}, {1, " ^"}, {2, "  ^"}, {3, " ^"}, {4, "  ^"}, {10, "        ^"}};
  // Every case uses the fixed current line set by ReaderAt, and only the caret line, index 4, is
  // compared, leading spaces included.
  for (const TCase& c : cases) {
    TScopedRecorder scope;
    ReaderAt("", 0, c.charIndex);
    const auto lines = ErrorLines(scope.Recorder, Err::SyntaxError);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], c.caret) << c.charIndex;
  }
}

TEST(ReportError, CustomMessagePrintsTheCustomText) {
  TScopedRecorder scope;
  ReaderAt("", 0, 1);
  CustomErrorText = "Unit name must be same as filename";
  EXPECT_EQ(ErrorLines(scope.Recorder, Err::CustomMessage).back(),
            "Unit name must be same as filename");
}

TEST(ReportError, IncludeFileIsNamedAndMarkedOnItsOwnLine) {
  TTempDir dir;
  TScopedRecorder scope;
  auto& recorder = scope.Recorder;
  const std::string source = dir / "prog.pas";
  // The page is spelled DEFS.PAS and the include path defs.pas, yet it is found as page 1; the
  // first line shown is the include's name, not the main source.
  recorder.OpenPages = {source, dir / "DEFS.PAS"};
  ReaderAt(source, 40, 5);
  Reader.IncludeDepth = 1;
  Reader.IncludeFiles[1].IncludeFileName = "defs.pas";
  Reader.IncludeFiles[1].IncludeFilePath = dir / "defs.pas";
  Reader.IncludeFiles[1].IncludeLineNumber = 3; // the current line is index 2
  Reader.IncludeFiles[1].IncludeErrorLine = 2;
  const auto lines = ErrorLines(recorder, Err::ExpectedSemicolon);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "defs.pas");
  ASSERT_EQ(recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(recorder.ErrorMarks[0].Page, 1);
  EXPECT_EQ(recorder.ErrorMarks[0].Line, 3);
}

TEST(ReportError, QbsIncludeFileIsNotPositioned) {
  TTempDir dir;
  TScopedRecorder scope;
  auto& recorder = scope.Recorder;
  // Although the .qbs include is open as a page, it gets neither a mark nor a message box.
  recorder.OpenPages = {dir / "defs.qbs"};
  ReaderAt(dir / "prog.pas", 0, 1);
  Reader.IncludeDepth = 1;
  Reader.IncludeFiles[1].IncludeFileName = "defs.qbs";
  Reader.IncludeFiles[1].IncludeFilePath = dir / "defs.qbs";
  Reader.IncludeFiles[1].IncludeLineNumber = 1;
  ErrorLines(recorder, Err::ExpectedSemicolon);
  EXPECT_TRUE(recorder.ErrorMarks.empty());
  EXPECT_TRUE(recorder.MessageBoxes.empty());
}

TEST(ReportError, AnUnwritableDumpDoesNotReplaceTheError) {
  TTempDir dir;
  TScopedRecorder scope;
  ReaderAt(dir / "missing-folder/prog.pas", 0, 1);
  // The missing folder makes the dump fail: a seventh line naming prog.TBL follows the usual six,
  // and the original message and exception remain.
  const auto lines = ErrorLines(scope.Recorder, Err::ExpectedEnd);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "Expected \"END\"");
  EXPECT_NE(lines[6].find("prog.TBL"), std::string::npos) << lines[6];
}

TEST(ReportError, ClosesTheInterfaceOfAUnit) {
  TScopedRecorder scope;
  ReaderAt("", 0, 1);
  Module.CompilingUnit = true;
  OpenInterfaceFile("lib1.qbi");
  WriteInterface("CONST A = 1;");
  EXPECT_THROW(ReportError(Err::ExpectedSemicolon), ECompileError);
  // The interface is closed but keeps the line written before the error; the flag and the
  // interface are reset afterwards so later tests start outside a unit.
  EXPECT_FALSE(UnitInterface.InterfaceOpen);
  EXPECT_EQ(UnitInterface.Lines, std::vector<std::string>{"CONST A = 1;"});
  Module.CompilingUnit = false;
  ResetUnitInterface();
}

namespace {

class TableOverflowInSource : public TCompileFixture {};

// A full table stops the compile where the source filled it: the message names the file and
// shows the line with its caret, and the editor marks that line, in the main source and in an
// include file alike.
TEST_F(TableOverflowInSource, IsReportedAtItsLineAndMarkedInTheEditor) {
  // Builds 101 labels, 0 to 100, used as CASE labels and as set members so that the CODE table
  // fills on that one line.
  std::string labels = "0";
  for (int i = 1; i <= 100; ++i)
    labels += "," + std::to_string(i);
  const std::string main = project / "MAIN.PAS";
  const std::string include = project / "SETS.INC";
  struct TCase {
    std::string Source;
    std::string Included;
    std::string ShownFile;
    std::string Line;
    int MarkedPage;
    int MarkedLine; // 1-based, as the editor counts
    std::string Table;
  } cases[] = {
      {"PROGRAM P; VAR B: BYTE;\r\nBEGIN\r\n\r\n  CASE B OF " + labels + ": B := 1 END\r\nEND.\r\n", "", main,
       "  CASE B OF " + labels + ": B := 1 END", 0, 4, "CODE"},
      {"PROGRAM P; VAR B: BYTE;\r\nBEGIN\r\n{#I SETS.INC}\r\nEND.\r\n",
       "  B := 1;\r\n  IF B IN [" + labels + "] THEN B := 2\r\n", "SETS.INC", "  IF B IN [" + labels + "] THEN B := 2",
       1, 2, "CODE"},
      {"PROGRAM P;\r\nPROCEDURE A1; PROCEDURE A2; PROCEDURE A3; PROCEDURE A4; PROCEDURE A5; PROCEDURE A6;\r\n"
       "PROCEDURE A7; PROCEDURE A8;\r\nBEGIN END; BEGIN END; BEGIN END; BEGIN END; BEGIN END; BEGIN END; BEGIN END;"
       " BEGIN END;\r\nBEGIN\r\nEND.\r\n",
       "", main, "PROCEDURE A7; PROCEDURE A8;", 0, 3, "LEVELS"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Table + " " + c.ShownFile);
    auto& recorder = this->recorder.Recorder;
    // The recorder is emptied for each case so only that compile's messages and marks are counted.
    recorder = TRecordingWindowServices{};
    recorder.OpenPages = {main, include};
    if (!c.Included.empty())
      project.Write("SETS.INC", c.Included);
    EXPECT_EQ(ErrorOf("MAIN.PAS", c.Source), " Fatal termination of Quillon");
    ASSERT_GE(recorder.Messages.size(), 7u);
    const std::vector<std::string> lines(recorder.Messages.end() - 7, recorder.Messages.end());
    EXPECT_EQ(lines[0], c.ShownFile);
    EXPECT_EQ(lines[3], c.Line);
    EXPECT_NE(lines[4].find('^'), std::string::npos);
    EXPECT_EQ(lines[5], "Compiler table for " + c.Table + " overflowed");
    ASSERT_EQ(recorder.ErrorMarks.size(), 1u);
    EXPECT_EQ(recorder.ErrorMarks[0].Page, c.MarkedPage);
    EXPECT_EQ(recorder.ErrorMarks[0].Line, c.MarkedLine);
    EXPECT_EQ(recorder.AssemblerStatusShown, 1);
    // Unlike an ordinary error report, no MAIN.TBL dump is left after a table overflow.
    EXPECT_FALSE(FileExists(project / "MAIN.TBL"));
  }
}

} // namespace
