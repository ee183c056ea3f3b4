/*
 * Tests the source reader beneath the scanner: how lines become characters, line counting and
 * progress, echo of source lines into the assembly output, include-file search, nesting and
 * errors, and the feeding of used unit interface files. Chars reads single characters with NextCh,
 * and AllSymbols reads symbols until the end-of-source error; both work on the global Reader that
 * the fixture's Source fills. Tests that change the current folder or the exe folder restore them
 * before they end.
 */
#include "support/scanner_fixture.h"

#include "platform/file_names.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <unistd.h>

namespace {

class TSourceReaderTest : public TScannerTest {
protected:
  // The next n characters of the reader.
  static std::string Chars(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
      NextCh();
      text += Reader.CurrentChar;
    }
    return text;
  }
  // Every symbol up to the end of the source, the identifiers by name.
  std::vector<std::string> AllSymbols() {
    std::vector<std::string> symbols;
    try {
      for (;;) {
        GetSymbol();
        symbols.push_back(Describe());
      }
    } catch (const ECompileError&) {
      // The reading has to stop with UnexpectedEndOfSource; any other message fails the test.
      EXPECT_EQ(recorder.Recorder.Messages.back(), Msg(Err::UnexpectedEndOfSource));
    }
    return symbols;
  }
};

TEST_F(TSourceReaderTest, LinesBecomeCharactersWithOneBlankAtEachEnd) {
  struct TCase {
    const char* name;
    std::vector<std::string> lines;
    std::string chars; // the first character read is always a blank
  } cases[] = {
      {"empty lines give nothing", {"A", "", "", "B"}, " A B "},
      {"a line of blanks is read", {"  ", "B"}, "    B "},
      {"tabs read as blanks", {"\tA\t"}, "  A  "},
  };
  for (const TCase& c : cases) {
    SetUp();
    Source(c.lines);
    // For A, two empty lines and B, the reader gives a leading blank, A, the blank that ends its
    // line, B and its blank; the empty lines add nothing.
    EXPECT_EQ(Chars(static_cast<int>(c.chars.size())), c.chars) << c.name;
    // One more character after those runs past the end.
    EXPECT_EQ(ErrorShown([] { NextCh(); }), Msg(Err::UnexpectedEndOfSource)) << c.name;
  }
}

TEST_F(TSourceReaderTest, ControlCharacterAndEndOfSource) {
  // The form feed is a control character other than tab and is refused.
  Source({"A\fB"});
  EXPECT_EQ(ErrorShown([] { Chars(3); }), Msg(Err::InvalidSourceCharacter));
  SetUp();
  Source({"A"});
  // While a conditional branch is still skipping, running off the end is reported as an
  // unterminated conditional instead.
  Directives.CondSkipping = true;
  EXPECT_EQ(ErrorShown([] { Chars(4); }), Msg(Err::UnterminatedConditional));
}

TEST_F(TSourceReaderTest, CountsLinesAndShowsProgressEveryTenLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 25; ++i) {
    lines.push_back("x");
    lines.push_back("");
  }
  Source(lines);
  // 51 characters are the leading blank plus x and its line-end blank for each of the 25 text
  // lines.
  Chars(2 * 25 + 1);
  // Only the 25 x lines are counted; the empty lines are not.
  EXPECT_EQ(Reader.LinesCompiled, 25);
  EXPECT_EQ(Reader.MainLineNumber, 25);
  EXPECT_EQ(Reader.SourceLineIndex, 49);
  EXPECT_EQ(recorder.Recorder.StatusTexts, (std::vector<std::string>{"main.pas: 10", "main.pas: 20"}));
  EXPECT_EQ(recorder.Recorder.PendingEventCalls, 2);
  EXPECT_EQ(Reader.PreviousLine, "x");
}

TEST_F(TSourceReaderTest, EchoesSourceLinesAsComments) {
  Globals.Options.IncludePAS = true;
  Source({"AB", "", "CD"});
  ErrorShown([] { Chars(20); });
  // Empty lines are not echoed.
  EXPECT_EQ(AsmLines(), (std::vector<std::string>{";AB", ";CD"}));

  // Lines of an include file are echoed too; the line holding the directive is cut off there.
  SetUp();
  TTempDir dir;
  Globals.ProjectList = {"p", dir.Path()};
  Globals.Options.IncludePAS = true;
  dir.Write("inc.pas", "X\r\n\r\nY\r\n");
  // The line holding the directive is not echoed. The include file's lines appear between a header
  // with its full path and an end line with its bare name.
  Source({"{#I inc.pas}", "CD"});
  EXPECT_EQ(ErrorReading(), Msg(Err::UnexpectedEndOfSource));
  EXPECT_EQ(AsmLines(), (std::vector<std::string>{"; Include file " + dir.Path() + "inc.pas", ";X", ";Y",
                                                  "; End of include file inc.pas", ";CD"}));
}

TEST_F(TSourceReaderTest, IncludeFileSearchOrder) {
  struct TCase {
    const char* name;
    const char* existing; // file in the project folder
    std::string written;  // name in the directive; "@" stands for the project folder
    const char* found;    // file name part of the file included
  } cases[] = {
      {"as written", "defs.pas", "@defs.pas", "defs.pas"},
      {"pas asked, qbs found", "defs.QBS", "@defs.pas", "defs.QBS"},
      {"qbs asked, pas found", "defs.pas", "@defs.qbs", "defs.PAS"},
      {"in the project folder", "defs.pas", "nowhere/defs.pas", "defs.pas"},
      {"project folder, other extension", "defs.QBS", "nowhere/defs.PAS", "defs.QBS"},
  };
  for (const TCase& c : cases) {
    SetUp();
    TTempDir dir;
    dir.Write(c.existing, "X\r\n");
    // dir.Path() ends in a separator, which the @ expansion and the expected header text rely on.
    Globals.ProjectList = {"p", dir.Path()};
    std::string written = c.written;
    if (written[0] == '@')
      written = dir.Path() + written.substr(1);
    // The text after the directive on its line is dropped, so the symbols are A, then X from the
    // file, then B.
    Source({"A {#I " + written + "} ignored", "B"});
    EXPECT_EQ(AllSymbols(), (std::vector<std::string>{"ident:A", "ident:X", "ident:B"})) << c.name;
    const auto lines = AsmLines();
    ASSERT_EQ(lines.size(), 2u) << c.name;
    // Strips the header prefix to get the path. SameText ignores case because the header can give
    // the extension in a different case from the file on disk.
    EXPECT_TRUE(SameText(ExtractFileName(lines[0].substr(std::string("; Include file ").size())), c.found))
        << lines[0];
    EXPECT_TRUE(SameText(lines[1], std::string("; End of include file ") + c.found)) << lines[1];
  }
}

TEST_F(TSourceReaderTest, IncludeErrors) {
  TTempDir dir;
  Globals.ProjectList = {"p", dir.Path()};
  struct TCase {
    std::string line;
    Err error;
  } cases[] = {
      {"{#I }", Err::InvalidFileName},
      {"{#I " + std::string(251, 'a') + "}", Err::InvalidFileName},
      {"{#I missing.pas}", Err::IncludeFileNotFound},
  };
  // An empty name and a name of 251 characters are refused as invalid file names; a name that is
  // never found gives IncludeFileNotFound.
  for (const TCase& c : cases) {
    SetUp();
    Globals.ProjectList = {"p", dir.Path()};
    Source({c.line, "x"});
    EXPECT_EQ(ErrorReading(), Msg(c.error)) << c.line;
  }
}

TEST_F(TSourceReaderTest, FiveNestedIncludeFilesAndNoMore) {
  for (int depth : {5, 6}) {
    SetUp();
    TTempDir dir;
    Globals.ProjectList = {"p", dir.Path()};
    // Each file except the last holds one name and an include of the next file; the last holds two
    // empty lines and then last.
    for (int i = 1; i < depth; ++i)
      dir.Write("f" + std::to_string(i) + ".pas",
                "a" + std::to_string(i) + "\r\n{#I f" + std::to_string(i + 1) + ".pas}\r\n");
    dir.Write("f" + std::to_string(depth) + ".pas", "\r\n\r\nlast\r\n");
    Source({"{#I f1.pas}", "fin"});
    // A sixth level of include is refused.
    if (depth == 6) {
      EXPECT_EQ(ErrorReading(), Msg(Err::TooManyNestedIncludes));
      continue;
    }
    std::vector<std::string> symbols;
    for (int i = 0; i < 6; ++i) {
      GetSymbol();
      symbols.push_back(Describe());
    }
    EXPECT_EQ(symbols, (std::vector<std::string>{"ident:A1", "ident:A2", "ident:A3", "ident:A4",
                                                 "ident:LAST", "ident:FIN"}));
    EXPECT_EQ(Reader.IncludeDepth, 0);
    EXPECT_EQ(Reader.MainLineNumber, 2);
    // 11 lines: the two main lines, two lines in each of f1 to f4, and the one text line of f5.
    EXPECT_EQ(Reader.LinesCompiled, 2 + 4 * 2 + 1);
  }
}

TEST_F(TSourceReaderTest, IncludeLinesAreCountedInTheirOwnFile) {
  TTempDir dir;
  Globals.ProjectList = {"p", dir.Path()};
  Globals.Options.WriteSym = true;
  dir.Write("inc.pas", "a\r\n\r\nb\r\n");
  Reader.SourceFileName = dir.Path() + "main.pas";
  Source({"{#I inc.pas}", "c"});
  // The first GetSymbol returns A from inc.pas and the second returns B, skipping the empty line
  // between them.
  GetSymbol();
  GetSymbol();
  EXPECT_EQ(Describe(), "ident:B");
  EXPECT_EQ(Reader.IncludeDepth, 1);
  EXPECT_EQ(Reader.IncludeFiles[1].IncludeErrorLine, 2);
  EXPECT_EQ(Reader.MainLineNumber, 1);
  EXPECT_EQ(Reader.CurrentFileName, "inc.pas");
  GetSymbol();
  EXPECT_EQ(Describe(), "ident:C");
  EXPECT_EQ(Reader.CurrentFileName, "main.pas");
  EXPECT_EQ(Reader.MainLineNumber, 2);
  // 4 lines: a and b from inc.pas plus both main lines.
  EXPECT_EQ(Reader.LinesCompiled, 4);
  // With WriteSym on, a File marker with the full path is emitted each time reading switches
  // files, after the include header and again after the end line.
  EXPECT_EQ(AsmLines(), (std::vector<std::string>{"; Include file " + dir.Path() + "inc.pas",
                                                  "\tFile '" + dir.Path() + "inc.pas'",
                                                  "; End of include file inc.pas",
                                                  "\tFile '" + dir.Path() + "main.pas'"}));
}

// A relative include name is taken from the project folder (without a project, from the main
// source's folder), never from the current folder, whatever that holds; the file markers of
// the symbol option name the file being read by its full name, also an outer include file read
// again after a nested one ends.
TEST_F(TSourceReaderTest, RelativeIncludeNamesAreTakenFromTheProjectFolder) {
  for (const bool withProject : {true, false}) {
    SCOPED_TRACE(withProject ? "a project" : "no project");
    SetUp();
    TTempDir dir;
    TTempDir project;
    Globals.ProjectList = {"p", withProject ? project.Path() : std::string()};
    Globals.Options.WriteSym = true;
    dir.Write("first.inc", "x\r\n");
    dir.Write("sub/outer.inc", "x\r\n");
    project.Write("first.inc", "d\r\n");
    // The nested include is written as sub/inner.inc inside sub/outer.inc and is found from the
    // project folder.
    project.Write("sub/outer.inc", "a\r\n{#I sub/inner.inc}\r\nb\r\n");
    project.Write("sub/inner.inc", "c\r\n");
    // With no project, the main source's folder is used; here that is the project folder, so both
    // runs expect the same files.
    Reader.SourceFileName = project / "main.pas";
    const std::string oldFolder = std::filesystem::current_path().string();
    // The current folder holds decoy files whose contents are x, so reading an x would show that
    // folder had been used.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    Source({"{#I first.inc}", "{#I sub/outer.inc}", "e"});
    const std::vector<std::string> symbols = AllSymbols();
    ASSERT_EQ(chdir(oldFolder.c_str()), 0);
    EXPECT_EQ(symbols, (std::vector<std::string>{"ident:D", "ident:A", "ident:C", "ident:B", "ident:E"}));
    std::vector<std::string> markers;
    for (const std::string& line : AsmLines())
      if (line.rfind("\tFile '", 0) == 0)
        markers.push_back(line.substr(7, line.size() - 8));
    // outer.inc's marker appears again after inner.inc ends, and main.pas's marker appears after
    // each include.
    EXPECT_EQ(markers, (std::vector<std::string>{project / "first.inc", project / "main.pas",
                                                 project / "sub/outer.inc", project / "sub/inner.inc",
                                                 project / "sub/outer.inc", project / "main.pas"}));
  }
}

TEST_F(TSourceReaderTest, UsedUnitInterfacesAreReadAfterTheUsesClause) {
  TTempDir dir;
  Globals.ProjectList = {"p", dir.Path()};
  // U1 is in the project folder, U2 only under lib in the exe folder, and U0 nowhere; the missing
  // U0 is passed over without an error.
  dir.Write("U1.QBI", "{#K+}\r\nA1\r\n");
  dir.Write("lib/U2.QBI", "A2\r\n");
  const std::string exeDir = ExeDir();
  SetExeDir(dir.Path());
  Source({"A; not read", "B"});
  GetSymbol();
  GetSymbol();
  // The scanner now stands on the ; that ends the uses clause, which is where the uses list is fed
  // in.
  EXPECT_EQ(Describe(), ";");
  Reader.UsesList = {"U1", "U0", "U2"};
  Reader.SavedDynamicVars = false;
  Reader.UsesIndex = 0;
  Reader.UsesFed = false;
  // SavedDynamicVars holds the value restored once the interface files are done.
  Reader.ReadingInterfaces = true;
  // As after whole declarations, where the parser lets an interface file end.
  const auto nextDeclaration = [] {
    const TDeclarationEnd declarationEnd;
    GetSymbol();
  };
  nextDeclaration();
  EXPECT_EQ(Describe(), "ident:A1");
  // K+ in U1 is in force while U1's names are read.
  EXPECT_TRUE(Directives.DynamicVars);
  nextDeclaration();
  EXPECT_EQ(Describe(), "ident:A2");
  nextDeclaration();
  EXPECT_EQ(Describe(), "ident:B");
  EXPECT_FALSE(Reader.ReadingInterfaces);
  EXPECT_FALSE(Directives.DynamicVars);
  EXPECT_EQ(AsmLines(), (std::vector<std::string>{
                            ";Unit Interface file " + dir.Path() + "U1.QBI",
                            "; End of include file U1.QBI",
                            ";Unit Interface file " + dir.Path() + "lib/U2.QBI",
                            "; End of include file U2.QBI"}));
  // Restores the exe folder for later tests.
  SetExeDir(exeDir);
}

} // namespace
