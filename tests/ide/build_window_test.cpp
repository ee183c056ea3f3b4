// Compile and build started from the window: option check boxes, message panel lines and the
// marked error line.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"
#include "ide/status_window.h"
#include "platform/text_file.h"
#include "support/simavr_harness.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's bytes and its inode: a file written anew (even with the same bytes) gets another.
struct TFileState {
  std::string Bytes;
  ino_t Inode = 0;
  bool operator==(const TFileState&) const = default;
};

std::string Text(const TfmEditorFrame* page) { return page->SynEdit()->text().toStdString(); }

TFileState StateOf(const std::string& fileName) {
  struct stat info {};
  EXPECT_EQ(stat(fileName.c_str(), &info), 0) << fileName;
  return TFileState{ReadFileBytes(fileName), info.st_ino};
}

} // namespace

TEST_F(WindowTest, BuildFromTheWindowCompilesLinksAndWritesTheStatistics) {
  dir.Write("P.pas", "PROGRAM P; BEGIN END.\r\n");
  const std::string project = WriteProject(
      "P.prj", {"MainFileName=P.pas", "OutputFile=P", "[Sources]", "Source1=P.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "P.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("PROGRAM P;\nBEGIN\nEND.");
  w.AddMessage("an old line");
  w.cbHasMult->setChecked(true);
  w.acBuildProject->trigger();

  EXPECT_FALSE(HasMessage("an old line")); // Build starts with an empty panel
  EXPECT_TRUE(HasMessage("Compile: " + (dir / "P.pas"))) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(HasMessage("Device:         ATMEGA328P"));
  EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(FileExists(dir / "P.hex"));
  // The page was saved before the compiler read it, and the check box reached the compile.
  EXPECT_EQ(dir.Read("P.pas"), "PROGRAM P;\nBEGIN\nEND.");
  EXPECT_FALSE(w.Page(0)->IsModified());
  EXPECT_TRUE(Globals.Options.HasMult);
  EXPECT_FALSE(w.RunInProgress());
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_NE(box.Kind, TMessageBoxKind::Error) << box.Text;

  // Compile Current File appends its statistics below the build's lines.
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  w.acCompileFile->trigger();
  const std::vector<std::string> lines = MessageLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Compile: " + (dir / "P.pas")), 2);
  EXPECT_EQ(lines.back(), "");
}

TEST_F(WindowTest, ACompileErrorMarksItsLineOnThePage) {
  dir.Write("Bad.pas", "PROGRAM Bad;\r\nBEGIN\r\n  x := ;\r\nEND.\r\n");
  const std::string project =
      WriteProject("Bad.prj", {"MainFileName=Bad.pas", "[Sources]", "Source1=Bad.pas", "Source2=Undefined"});
  dir.Write("Other.pas", "PROGRAM Other; BEGIN END.\r\n");
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "Bad.pas", 1, TEditorAction::eaLoadFile));
  ASSERT_TRUE(w.NewEditor(dir / "Other.pas", 1, TEditorAction::eaLoadFile));
  w.acBuildProject->trigger();

  // The compiler's lines stay in the panel; no statistics, no link.
  EXPECT_FALSE(HasMessage("Compile: " + (dir / "Bad.pas")));
  EXPECT_GT(MessageLines().size(), 2u);
  ASSERT_EQ(w.EditorPages->currentIndex(), 0);
  EXPECT_EQ(w.Page(0)->ErrorLine(), 3) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_EQ(w.Page(0)->GetLineNumber(), 3);
  EXPECT_FALSE(FileExists(dir / "Bad.hex"));

  // The next compile starts by clearing the mark of the active page.
  w.Page(0)->SynEdit()->setText("PROGRAM Bad;\nBEGIN\nEND.");
  EXPECT_EQ(w.Page(0)->ErrorLine(), -1);
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  w.acCompileFile->trigger();
  EXPECT_EQ(w.Page(0)->ErrorLine(), -1);
  EXPECT_TRUE(HasMessage("Compile: " + (dir / "Bad.pas")));
}

TEST_F(WindowTest, CompileBuildAndExitWriteOnlyTheEditedPages) {
  dir.Write("P.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  dir.Write("U8.pas", "\xEF\xBB\xBF{ \xE4\xB8\xAD }\nPROGRAM U8; BEGIN END.\n");
  dir.Write("Lf.asm", "\tCODE\n\tEND");
  const std::string project = WriteProject(
      "P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "U8.pas", 1, TEditorAction::eaLoadFile));
  ASSERT_TRUE(w.NewEditor(dir / "Lf.asm", 1, TEditorAction::eaLoadFile));
  // The runtime library of the program folder, added with Add File.
  dialogs.Files = {exeDir / "Lib/Runtime.Asm"};
  w.AddToProject1Click();
  ASSERT_TRUE(w.NewEditor(dir / "P.pas", 1, TEditorAction::eaLoadFile));
  ASSERT_EQ(w.PageCount(), 4);
  const std::vector<std::string> untouched = {dir / "U8.pas", dir / "Lf.asm", exeDir / "Lib/Runtime.Asm"};
  std::vector<TFileState> before;
  for (const std::string& name : untouched)
    before.push_back(StateOf(name));

  w.Page(3)->SynEdit()->insertAt("{ edited }", 0, 0);
  w.ModePages->setCurrentIndex(1);
  w.acCompileFile->trigger();
  EXPECT_TRUE(HasMessage("Compile: " + (dir / "P.pas"))) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_EQ(dir.Read("P.pas"), "{ edited }PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  w.acBuildProject->trigger();
  EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
  ASSERT_TRUE(Close());
  EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes[0].Text;
  for (size_t i = 0; i < untouched.size(); ++i)
    EXPECT_TRUE(StateOf(untouched[i]) == before[i]) << untouched[i] << " was written";
}

TEST_F(WindowTest, ARunCompilesWhatThePagesShowWhenAnotherProgramChangedTheirFiles) {
  dir.Write("A.pas", "PROGRAM A;\r\nBEGIN\r\nEND.\r\n");
  const std::string project = WriteProject("P.prj", {"MainFileName=A.pas", "[Sources]", "Source1=A.pas",
                                                     "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 2, TEditorAction::eaLoadFile));
  TfmEditorFrame* page = w.Page(0);
  w.ModePages->setCurrentIndex(1);

  // Unedited: the page reads the file again, so the error mark lands on the line compiled.
  const std::string broken = "PROGRAM A;\r\nVAR X: BYTE;\r\nBEGIN\r\n  X := ;\r\nEND.\r\n";
  dir.Write("A.pas", broken);
  w.acCompileFile->trigger();
  EXPECT_EQ(Text(page), broken);
  EXPECT_EQ(page->ErrorLine(), 4) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_EQ(dir.Read("A.pas"), broken);
  EXPECT_TRUE(dialogs.Questions.empty());

  // Edited: No keeps the file and runs nothing; Yes writes the page and builds it.
  page->SynEdit()->setText("PROGRAM A;\r\nBEGIN\r\nEND.\r\n");
  const std::string other = "PROGRAM A; { another program's }\r\nBEGIN\r\nEND.\r\n";
  dir.Write("A.pas", other);
  w.acBuildProject->trigger();
  ASSERT_EQ(dialogs.Questions.size(), 1u);
  EXPECT_EQ(dir.Read("A.pas"), other);
  EXPECT_TRUE(page->IsModified());
  EXPECT_TRUE(HasMessage("Nothing was compiled: " + (dir / "A.pas") +
                         " was changed by another program and its page was not saved"));
  EXPECT_FALSE(HasMessage("Compile: " + (dir / "A.pas")));
  EXPECT_FALSE(FileExists(dir / "P.hex"));
  dialogs.Answers = {true};
  w.acBuildProject->trigger();
  EXPECT_EQ(dialogs.Questions.size(), 2u);
  EXPECT_EQ(dir.Read("A.pas"), "PROGRAM A;\r\nBEGIN\r\nEND.\r\n");
  EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(FileExists(dir / "P.hex"));
}

TEST_F(WindowTest, APageOfAFileTheRunRewroteShowsTheTextItWasMarkedIn) {
  // The compiler rewrites the module's assembly text, which a page shows.
  dir.Write("P.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  dir.Write("P.ASM", "; an old assembly text\r\n");
  const std::string project = WriteProject("P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas",
                                                     "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "P.ASM", 1, TEditorAction::eaLoadFile));
  TfmEditorFrame* assembly = w.Page(0);
  w.acBuildProject->trigger();
  ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_EQ(Text(assembly), dir.Read("P.ASM"));

  // An assembler error in it is marked on the new text.
  dir.Write("P.pas", "PROGRAM P;\r\nBEGIN\r\n  ASM\r\n    BOGUS R1\r\n  END;\r\nEND.\r\n");
  w.acBuildProject->trigger();
  ASSERT_TRUE(HasMessage("Not a Mnemonic or Directive")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_EQ(Text(assembly), dir.Read("P.ASM"));
  ASSERT_GT(assembly->ErrorLine(), 0);
  EXPECT_EQ(assembly->SynEdit()->text(assembly->ErrorLine() - 1).trimmed().toStdString(), "BOGUS R1");
  EXPECT_TRUE(dialogs.Questions.empty());
}

TEST_F(WindowTest, ABuildTellsWhenItsCoffFileLacksTheSymbolOption) {
  dir.Write("P.pas", "PROGRAM P;\r\nVAR X: BYTE;\r\nBEGIN\r\n  X := 1;\r\nEND.\r\n");
  const std::string project = WriteProject("P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas",
                                                     "Source2=Runtime.Asm", "Source3=Undefined"});
  const std::string note =
      "The COFF file holds no line numbers or symbols: check \"Create symbol file for QB "
      "simulator\" as well to have them.";
  struct Case {
    bool symbols;
    bool noted;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.symbols ? "with symbols" : "without symbols");
    ResetShared();
    TfmNewEditor& w = Open();
    w.LoadProject(project);
    w.cbCOFFEnabled->setChecked(true);
    w.cbWriteSym->setChecked(c.symbols);
    w.acBuildProject->trigger();
    ASSERT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
    EXPECT_EQ(HasMessage(note), c.noted);
    // The number of symbol records in the COFF header.
    const std::string coff = dir.Read("P.COF");
    ASSERT_GE(coff.size(), 16u);
    EXPECT_EQ(coff[12] != 0 || coff[13] != 0, c.symbols);
  }
}

TEST_F(WindowTest, StatusPanelsTellOfTheShownPageAndNoStaleRun) {
  dir.Write("A.pas", "PROGRAM A;\r\nBEGIN\r\nEND.\r\n");
  dir.Write("B.pas", "PROGRAM B; BEGIN END.\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  w.show();
  w.ModePages->setCurrentIndex(1);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 3, TEditorAction::eaLoadFile));
  ASSERT_TRUE(w.NewEditor(dir / "B.pas", 1, TEditorAction::eaLoadFile));
  w.Page(1)->SynEdit()->setCursorPosition(0, 4);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "1 : 5");
  w.SetCurrentPage(0);
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "3 : 1");

  w.acCompileFile->trigger();
  EXPECT_TRUE(HasMessage("Compile: " + (dir / "A.pas")));
  EXPECT_EQ(w.StatusPanels[3]->text().toStdString(), "");

  w.ShowCompilerStatus("A.pas", 10);
  w.CloseAllFiles1Click();
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "00 : 00");
  EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), "");
  EXPECT_EQ(w.StatusPanels[2]->text().toStdString(), "");
  EXPECT_EQ(w.StatusPanels[3]->text().toStdString(), "");
}

namespace {

// Counts the times a window is shown.
class TShowCounter : public QObject {
public:
  int Shown = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      ++Shown;
    return QObject::eventFilter(watched, event);
  }
};

} // namespace

// The status window is shown while the page is assembled; once the run is over, whether it
// succeeded or failed, no empty status window is left behind: the result is in the panel.
TEST_F(WindowTest, CompileOfAnAssemblyPageShowsTheStatusWindowWhileItRunsAndWritesItsModule) {
  dir.Write("M.asm", "\tCODE\r\n\tNOP\r\n\tEND\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=M.asm", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "m.ASM", 1, TEditorAction::eaLoadFile));
  TShowCounter shows;
  w.AssemblerStatus->installEventFilter(&shows);
  w.show();
  EXPECT_FALSE(w.AssemblerStatus->isVisible());
  EXPECT_EQ(w.AssemblerStatus->windowTitle().toStdString(), "Status");

  struct TCase {
    const char* Name;
    QString Text;
    std::string Message;
  };
  const TCase cases[] = {
      {"an assembly that succeeds", "\tCODE\r\n\tNOP\r\n\tEND\r\n", "Completed. No fatal errors..."},
      {"an assembly that fails", "\tCODE\r\n\tLDI R16,NOWHERE\r\n\tEND\r\n", "Identifier not defined: NOWHERE"},
  };
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    w.Page(0)->SynEdit()->setText(c.Text);
    shows.Shown = 0;
    w.acCompileFile->trigger();
    EXPECT_TRUE(HasMessage(c.Message)) << w.MessageMemo->toPlainText().toStdString();
    EXPECT_EQ(shows.Shown, 1);
    EXPECT_FALSE(w.AssemblerStatus->isVisible());
  }
  EXPECT_TRUE(FileExists(dir / "M.RSL")) << w.MessageMemo->toPlainText().toStdString();
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_NE(box.Kind, TMessageBoxKind::Error) << box.Text;
}

namespace {

// The files below `folder` (relative to it) whose name is `fileName`.
std::vector<std::string> FilesNamed(const std::string& folder, const std::string& fileName) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().filename() == fileName)
      found.push_back(std::filesystem::relative(entry.path(), folder).string());
  return found;
}

} // namespace

// F9 on a module of the program's Lib folder writes its intermediate module where a build does:
// to the user's cache, so a program folder the user may not write is never written.
TEST_F(WindowTest, CompileOfALibraryModuleWritesItsModuleToTheCache) {
  const std::string project =
      WriteProject("P.prj", {"[Sources]", "Source1=Runtime.Asm", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(ResolveFileName(exeDir / "Lib/RtCase.Asm"), 1, TEditorAction::eaLoadFile));
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  w.acCompileFile->trigger();
  EXPECT_TRUE(HasMessage("Completed. No fatal errors...")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes[0].Text;
  EXPECT_TRUE(FilesNamed(exeDir.Path(), "RtCase.RSL").empty());
  const std::vector<std::string> cached = FilesNamed(cache.Path(), "RtCase.RSL");
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0].rfind("quillon/rsl/", 0), 0u) << cached[0];

  // Without a cache folder (its parent is a file) the module goes to a temporary folder that
  // is gone when the assembly ends.
  const TTempDir temporary;
  cache.Write("file", "");
  setenv("XDG_CACHE_HOME", (cache / "file/cache").c_str(), 1);
  const char* oldTemporary = std::getenv("TMPDIR");
  const std::string savedTemporary = oldTemporary != nullptr ? oldTemporary : "";
  setenv("TMPDIR", temporary.Path().c_str(), 1);
  w.ClearMessages();
  w.acCompileFile->trigger();
  if (oldTemporary != nullptr)
    setenv("TMPDIR", savedTemporary.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_TRUE(HasMessage("The cache folder " + (cache / "file/cache/quillon/") +
                         " cannot be made: the library's intermediate files of this build are kept in a "
                         "temporary folder"))
      << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(HasMessage("Completed. No fatal errors..."));
  EXPECT_TRUE(dialogs.Boxes.empty());
  EXPECT_TRUE(FilesNamed(exeDir.Path(), "RtCase.RSL").empty());
  EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
}

TEST_F(WindowTest, CompileOfAnotherFileTypeShowsTheBoxAndAssemblesNothing) {
  dir.Write("Defs.inc", "; nothing\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  w.acCompileFile->trigger(); // no page: nothing to do, no box
  EXPECT_TRUE(dialogs.Boxes.empty());
  ASSERT_TRUE(w.NewEditor(dir / "Defs.inc", 1, TEditorAction::eaLoadFile));
  w.acCompileFile->trigger();
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].Text,
            "Don't know how to handle this file. File extention should be .Pas for Pascal files or .Asm for "
            "assembler files...");
}

TEST_F(WindowTest, BuildWithoutAMainFileAsksForOne) {
  dir.Write("M.pas", "PROGRAM M; BEGIN END.\r\n");
  const std::string project =
      WriteProject("M.prj", {"[Sources]", "Source1=M.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  dialogs.Files = {dir / "M.pas"};
  w.acBuildProject->trigger();
  ASSERT_FALSE(dialogs.Boxes.empty());
  EXPECT_EQ(dialogs.Boxes[0].Text, "Main file name not defined, please choose it now.");
  EXPECT_EQ(dialogs.Filters.back(), "Pascal files *.pas|*.pas");
  EXPECT_EQ(w.ebMainFile->text().toStdString(), "M.pas");
  EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();

  // The project keeps the choice, relative to its folder; the sources listed the file already.
  w.SaveProject1Click();
  EXPECT_EQ(TIniFile(project).ReadString("General", "MainFileName", ""), "M.pas");
  EXPECT_EQ(TIniFile(project).ReadString("Sources", "Source3", ""), "Undefined");
}

namespace {

// Notes whether a close request reached the window while a run was in progress.
class TCloseWatcher : public QObject {
public:
  explicit TCloseWatcher(TfmNewEditor& window) : window_(window) {}
  int ClosesDuringRun = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && window_.RunInProgress())
      ++ClosesDuringRun;
    return false;
  }

private:
  TfmNewEditor& window_;
};

} // namespace

TEST_F(WindowTest, AWindowCloseArrivingDuringABuildIsRefused) {
  dir.Write("P.pas", "PROGRAM P; BEGIN END.\r\n");
  const std::string project = WriteProject(
      "P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "P.pas", 1, TEditorAction::eaLoadFile));
  TCloseWatcher watcher(w);
  w.installEventFilter(&watcher);
  // The close request waits in the queue until the build lets pending events run.
  QCoreApplication::postEvent(&w, new QCloseEvent);
  w.acBuildProject->trigger();
  w.removeEventFilter(&watcher);
  ASSERT_EQ(watcher.ClosesDuringRun, 1);
  EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_EQ(w.PageCount(), 1);
  EXPECT_FALSE(FileExists(exeDir / "Vantorix.ini")); // no shut-down ran
}


// What a new user does with an empty home folder: New Project, the device on the Project tab,
// New File with a program, Project Main File, Shift+F9. The project builds with no hand edit of
// its file, and the HEX file runs.
TEST_F(WindowTest, ANewUsersFirstProjectBuildsAndRuns) {
  TfmNewEditor& w = Open();
  dialogs.Files = {dir / "First.prj"};
  w.acNewProject->trigger();
  ASSERT_TRUE(FileExists(dir / "First.Prj"));
  w.cbCpuType->setCurrentIndex(w.cbCpuType->findText("ATmega328P.inc"));

  dialogs.Files = {dir / "First.pas"};
  w.acNewFile->trigger();
  ASSERT_EQ(w.PageCount(), 1);
  w.Page(0)->SynEdit()->setText("LINK $0068, $0100\r\nPROGRAM First;\r\nVECTOR LONGJMP RESET;\r\n"
                                "VAR Count: BYTE;\r\nBEGIN\r\n  Count := 41;\r\n  Count := Count + 1;\r\n"
                                "  {#P  cli}\r\n  {#P  sleep}\r\nEND.\r\n");
  dialogs.Files = {dir / "First.pas"};
  w.miProjectMainFile->trigger();
  EXPECT_EQ(w.ebMainFile->text().toStdString(), "First.pas");

  ASSERT_EQ(w.acBuildProject->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
  w.acBuildProject->trigger();
  EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << w.MessageMemo->toPlainText().toStdString();
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_NE(box.Kind, TMessageBoxKind::Error) << box.Text;
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "First.hex"))) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  EXPECT_EQ(avr.Data(0x100), 42); // Count, the first variable at the data start the LINK line gives

  // The project file names its files so that the folder can move.
  ASSERT_TRUE(Close());
  const std::string text = dir.Read("First.Prj");
  EXPECT_EQ(text.substr(text.find("MainFileName=")),
            "MainFileName=First.pas\r\nOutputFile=First\r\n[Sources]\r\nSource1=First.pas\r\n"
            "Source2=Runtime.Asm\r\nSource3=Undefined\r\n[Editor]\r\nSource1=First.pas\r\nPosY1=1\r\n"
            "Current=0\r\nSource2=Undefined\r\n");
}

// A project whose sources lack the runtime library says so in plain words: no raw intermediate
// record in the panel and no box about a line that cannot be shown.
TEST_F(WindowTest, ALinkWithoutTheRuntimeSaysTheProjectMustListIt) {
  dir.Write("P.pas", "LINK $0068, $0100 PROGRAM P; VAR s: STRING[9]; BEGIN s := 'a' + s; END.\r\n");
  const std::string project = WriteProject(
      "P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "P.pas", 1, TEditorAction::eaLoadFile));
  w.acBuildProject->trigger();
  const std::string panel = w.MessageMemo->toPlainText().toStdString();
  EXPECT_NE(panel.find("The project must list Runtime.Asm among its sources"), std::string::npos) << panel;
  EXPECT_EQ(panel.find("<\\"), std::string::npos) << panel;
  EXPECT_TRUE(HasMessage("Code creation not completed")) << panel;
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_EQ(box.Text.find("position"), std::string::npos) << box.Text;
  EXPECT_EQ(w.PageCount(), 1);
}

// An assembly error in a file that no page shows (here the compiler's assembly text of the
// program) opens that file and marks the line, with the line itself in the panel.
TEST_F(WindowTest, AnAssemblyErrorInAFileNoPageShowsOpensItAtTheLine) {
  dir.Write("P.pas", "LINK $0068, $0100\r\nPROGRAM P;\r\nPROCEDURE Beep; EXTERNAL;\r\nBEGIN\r\n  Beep;\r\nEND.\r\n");
  const std::string project = WriteProject(
      "P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  w.acBuildProject->trigger();
  const std::string panel = w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(HasMessage("Code creation not completed")) << panel;
  EXPECT_EQ(panel.find("<\\"), std::string::npos) << panel;
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_EQ(box.Text.find("position"), std::string::npos) << box.Text;

  // The marked line is the first line of the assembly text that uses the routine's label.
  const std::string asmFile = ResolveFileName(dir / "P.ASM");
  const std::vector<std::string> lines = LoadTextFile(asmFile);
  int useLine = 0;
  for (size_t i = 0; i < lines.size() && useLine == 0; ++i)
    if (UpperCase(lines[i]).find("@BEEP") != std::string::npos && UpperCase(lines[i]).find("EXTERN") == std::string::npos)
      useLine = static_cast<int>(i) + 1;
  ASSERT_GT(useLine, 0);
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_EQ(w.Page(0)->GetFilename(), asmFile);
  EXPECT_EQ(w.Page(0)->ErrorLine(), useLine);
  EXPECT_TRUE(HasMessage(ExpandTabs(UpperCase(lines[static_cast<size_t>(useLine - 1)])))) << panel;
  EXPECT_FALSE(w.Page(0)->IsModified());
}

// F9 on an assembly page that assembles leaves neither the status window over the page nor the
// keyboard anywhere but on the page: what is typed next goes into it, F2 saves it and F9
// assembles it again.
TEST_F(WindowTest, AssemblingAPageLeavesTheKeyboardOnThePage) {
  dir.Write("M.asm", "\r\n\tCODE\r\n\tNOP\r\n\tEND\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=M.asm", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "M.asm", 1, TEditorAction::eaLoadFile));
  w.ModePages->setCurrentIndex(1);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QsciScintilla* editor = w.Page(0)->SynEdit();
  ASSERT_EQ(QApplication::focusWidget(), editor);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
  // Whatever the window system does with the window shown happens now.
  QCoreApplication::processEvents();
  EXPECT_TRUE(HasMessage("Completed. No fatal errors...")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_FALSE(w.AssemblerStatus->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), editor);
  QTest::keyClicks(QApplication::focusWidget(), "; typed");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  EXPECT_EQ(dir.Read("M.asm"), "; typed\r\n\tCODE\r\n\tNOP\r\n\tEND\r\n");
  w.MessageMemo->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
  QCoreApplication::processEvents();
  EXPECT_TRUE(HasMessage("Completed. No fatal errors...")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_FALSE(w.AssemblerStatus->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), editor);
}

// An error in an include file is marked in the file the compiler read, by its full name: one in
// another folder named by its full path or found by a relative name from the project folder
// (whatever the window program's current folder), one nested in another, never a file of the
// same name in the project folder. The assembler's INCLUDE file is read from the project folder
// and marked there.
TEST_F(WindowTest, AnErrorInAnIncludeFileIsMarkedInTheFileThatWasRead) {
  const std::string folder = dir / "p1/";
  const std::string sub = folder + "sub/";
  dir.Write("p1/sub/inc1.inc", "  X := 1;\r\n  X := 2;\r\n  X := ;\r\n");
  dir.Write("p1/sub/deeper/inc2.inc", "  X := 3;\r\n  X := ;\r\n");
  dir.Write("p1/sub/fine.inc", "  X := 4;\r\n");
  dir.Write("p1/sub/outer.inc", "  X := 5;\r\n{#I " + sub + "deeper/inc2.inc}\r\n");
  dir.Write("p1/sub/after.inc", "  X := 6;\r\n{#I " + sub + "fine.inc}\r\n  X := ;\r\n");
  dir.Write("p1/regs.inc", "\tNOP\r\n\tNOP\r\n\tBOGUS R1\r\n");
  dir.Write("p1/sub/regs.inc", "\tNOP\r\n");
  dir.Write("p1/sub/M.asm", "\tCODE\r\n\tINCLUDE regs.inc\r\n\tEND\r\n");
  dir.Write("p1/P.prj", "[General]\r\nCPU=ATmega328P.inc\r\nMainFileName=Main.pas\r\n[Sources]\r\nSource1=Main.pas\r\n"
                        "Source2=Runtime.Asm\r\nSource3=Undefined\r\n");
  struct TCase {
    const char* Name;
    std::string Included;  // the include directive's file name; "" assembles sub/M.asm instead
    bool Decoy;            // the project folder holds an inc1.inc too
    bool FromProject;      // the current folder is the project folder
    std::vector<std::string> Pages; // open before the run
    std::string Marked;
    int Line;
  };
  const TCase cases[] = {
      {"a full path, a namesake in the project folder", sub + "inc1.inc", true, false, {}, sub + "inc1.inc", 3},
      {"a full path, its page open", sub + "inc1.inc", false, false, {sub + "inc1.inc"}, sub + "inc1.inc", 3},
      {"a relative name", "sub/inc1.inc", true, true, {}, sub + "inc1.inc", 3},
      {"a relative name, started elsewhere", "sub/inc1.inc", true, false, {}, sub + "inc1.inc", 3},
      {"a name up and down again, started elsewhere", "../p1/sub/inc1.inc", true, false, {}, sub + "inc1.inc", 3},
      {"a nested include", sub + "outer.inc", true, false, {}, sub + "deeper/inc2.inc", 2},
      {"after a nested include", sub + "after.inc", true, false, {}, sub + "after.inc", 3},
      {"an assembler INCLUDE", "", false, false, {sub + "M.asm"}, folder + "regs.inc", 3},
  };
  const std::string oldFolder = std::filesystem::current_path().string();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write("p1/Main.pas", "PROGRAM Main;\r\nVAR X: BYTE;\r\nBEGIN\r\n{#I " + c.Included + "}\r\nEND.\r\n");
    std::filesystem::remove(folder + "inc1.inc");
    if (c.Decoy)
      dir.Write("p1/inc1.inc", "{ 1 }\r\n{ 2 }\r\n{ 3 }\r\n{ 4 }\r\n");
    window.reset();
    ResetShared();
    dialogs = TScriptedDialogs{};
    TfmNewEditor& w = Open();
    w.LoadProject(folder + "P.prj");
    for (const std::string& page : c.Pages)
      ASSERT_TRUE(w.NewEditor(page, 1, TEditorAction::eaLoadFile));
    if (c.FromProject) {
      ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    if (c.Included.empty()) {
      w.ModePages->setCurrentIndex(1);
      w.acCompileFile->trigger();
    } else {
      w.acBuildProject->trigger();
    }
    ASSERT_EQ(chdir(oldFolder.c_str()), 0);
    for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
      ADD_FAILURE() << box.Text;
    EXPECT_EQ(w.FileIsOpen(folder + "inc1.inc"), -1);
    EXPECT_EQ(w.FileIsOpen(sub + "regs.inc"), -1);
    const int page = w.FileIsOpen(c.Marked);
    if (page < 0) {
      ADD_FAILURE() << c.Marked << " is not open\n" << w.MessageMemo->toPlainText().toStdString();
      continue;
    }
    EXPECT_EQ(w.EditorPages->currentIndex(), page);
    EXPECT_EQ(w.Page(page)->ErrorLine(), c.Line);
  }
}

// Shift+F9 on the Project tab: a run that marks an error line brings the Editor tab to the front
// with the marked page, its caret and the keyboard on the line, so what is typed next goes there.
// So does every kind of error line: in the main file, in an include file, in an assembly module
// of the link, and a compiler table that overflows, which leaves no status window behind.
TEST_F(WindowTest, AnErrorLineComesToTheFrontWithTheKeyboardOnIt) {
  const std::string nested =
      "TYPE T = RECORD A: RECORD B: RECORD C: RECORD D: RECORD E: RECORD F: RECORD G: BYTE END END END END END END END;";
  struct TCase {
    const char* Name;
    std::string Main;
    std::vector<std::string> Pages; // open before the run, the last one shown on the Editor tab
    std::string Marked;
    int Line;
  };
  const TCase cases[] = {
      {"the main file, its page open behind another",
       "PROGRAM Main;\r\nBEGIN\r\n  X := ;\r\nEND.\r\n", {"Main.pas", "Other.pas"}, "Main.pas", 3},
      {"the main file, no page open", "PROGRAM Main;\r\nBEGIN\r\n  X := ;\r\nEND.\r\n", {}, "Main.pas", 3},
      {"an include file", "PROGRAM Main;\r\nVAR X: BYTE;\r\nBEGIN\r\n{#I Part.inc}\r\nEND.\r\n", {"Other.pas"},
       "Part.inc", 2},
      {"an assembly module", "PROGRAM Main;\r\nBEGIN\r\nEND.\r\n", {"Other.pas"}, "Module.asm", 3},
      {"a compiler table overflow", "PROGRAM Main;\r\n" + nested + "\r\nBEGIN\r\nEND.\r\n", {}, "Main.pas", 2},
  };
  dir.Write("Other.pas", "PROGRAM Other;\r\nBEGIN\r\nEND.\r\n");
  dir.Write("Part.inc", "  X := 1;\r\n  X := ;\r\n");
  dir.Write("Module.asm", "\tCODE\r\n\tNOP\r\n\tBOGUS R1\r\n\tEND\r\n");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write("Main.pas", c.Main);
    std::vector<std::string> lines = {"MainFileName=Main.pas", "[Sources]", "Source1=Main.pas", "Source2=Module.asm",
                                      "Source3=Runtime.Asm", "Source4=Undefined", "[Editor]"};
    for (size_t i = 0; i < c.Pages.size(); ++i)
      lines.push_back("Source" + std::to_string(i + 1) + "=" + c.Pages[i]);
    lines.push_back("Source" + std::to_string(c.Pages.size() + 1) + "=Undefined");
    lines.push_back("Current=" + std::to_string(std::max<int>(0, static_cast<int>(c.Pages.size()) - 1)));
    window.reset();
    ResetShared();
    dialogs = TScriptedDialogs{};
    TfmNewEditor& w = Open();
    w.LoadProject(WriteProject("P.prj", lines));
    ASSERT_EQ(w.PageCount(), static_cast<int>(c.Pages.size()));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.ModePages->currentIndex(), 0);
    w.FileListBox->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9, Qt::ShiftModifier);
    QCoreApplication::processEvents();

    for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
      ADD_FAILURE() << box.Text;
    const int page = w.FileIsOpen(dir / c.Marked);
    ASSERT_GE(page, 0) << w.MessageMemo->toPlainText().toStdString();
    EXPECT_EQ(w.Page(page)->ErrorLine(), c.Line) << w.MessageMemo->toPlainText().toStdString();
    EXPECT_EQ(w.ModePages->currentIndex(), 1);
    EXPECT_EQ(w.EditorPages->currentIndex(), page);
    EXPECT_EQ(w.Page(page)->GetLineNumber(), c.Line);
    EXPECT_FALSE(w.AssemblerStatus->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w.Page(page)->SynEdit());
    const QString marked = w.Page(page)->SynEdit()->text(c.Line - 1);
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    EXPECT_EQ(w.Page(page)->SynEdit()->text(c.Line - 1).toStdString(), "typed" + marked.toStdString());
  }
}

// A unit edited on its page after its compile: Build saves the page and refuses to link the
// unit's old code, saying so in the panel; F9 on the page compiles it, and the next Build links
// the new code.
TEST_F(WindowTest, BuildRefusesAnEditedUnitUntilItsPageIsCompiled) {
  const auto unit = [](const std::string& increment) {
    return "UNIT UA;\r\nINTERFACE\r\nVAR Count: BYTE;\r\nPROCEDURE Step;\r\nIMPLEMENTATION\r\n"
           "PROCEDURE Step; BEGIN Count := Count + " + increment + "; END;\r\nEND.\r\n";
  };
  dir.Write("UA.pas", unit("1"));
  dir.Write("Main.pas", "LINK $0068, $0100 PROGRAM Main;\r\nVECTOR LONGJMP RESET;\r\nUSES UA;\r\nVAR R: BYTE;\r\n"
                        "BEGIN\r\n  Count := 40;\r\n  Step;\r\n  R := Count;\r\n  {#P  cli}\r\n  {#P  sleep}\r\nEND.\r\n");
  const std::string project = WriteProject("Main.prj", {"MainFileName=Main.pas", "OutputFile=OUT", "[Sources]",
                                                        "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "UA.pas", 1, TEditorAction::eaLoadFile));
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  const auto panel = [&] { return w.MessageMemo->toPlainText().toStdString(); };
  const auto builtValue = [&] {
    w.acBuildProject->trigger();
    EXPECT_TRUE(HasMessage("Code merging complete. No Errors")) << panel();
    TSimulatedAvr avr("atmega328p");
    EXPECT_TRUE(avr.LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) << avr.Error();
    EXPECT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
    return static_cast<int>(avr.Data(0x100));
  };
  w.acCompileFile->trigger();
  EXPECT_EQ(builtValue(), 41);

  w.Page(0)->SynEdit()->setText(QString::fromStdString(unit("2")));
  w.acBuildProject->trigger();
  EXPECT_EQ(dir.Read("UA.pas"), unit("2")); // Build saved the page
  EXPECT_TRUE(HasMessage("Cannot link UA.ASM; compile UA.pas: its source changed after its compile")) << panel();
  EXPECT_TRUE(HasMessage("Code creation not completed")) << panel();
  EXPECT_FALSE(HasMessage("Code merging complete. No Errors")) << panel();
  EXPECT_FALSE(w.RunInProgress());
  EXPECT_EQ(w.StatusPanels[3]->text().toStdString(), "");
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_NE(box.Kind, TMessageBoxKind::Error) << box.Text;

  w.acCompileFile->trigger(); // F9 on the unit's page
  EXPECT_EQ(builtValue(), 42);
}
