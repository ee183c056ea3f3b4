// Compile and build started from the window: option check boxes, message panel lines and the
// marked error line.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"
#include "ide/status_window.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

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
  EXPECT_EQ(dir.Read("P.pas"), "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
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

TEST_F(WindowTest, CompileOfAnAssemblyPageShowsTheStatusWindowAndWritesItsModule) {
  dir.Write("M.asm", "\tCODE\r\n\tNOP\r\n\tEND\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=M.asm", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "m.ASM", 1, TEditorAction::eaLoadFile));
  EXPECT_FALSE(w.AssemblerStatus->isVisible());
  w.ModePages->setCurrentIndex(1); // the page actions work on the Editor tab
  w.acCompileFile->trigger();
  EXPECT_TRUE(w.AssemblerStatus->isVisible());
  EXPECT_EQ(w.AssemblerStatus->windowTitle().toStdString(), "Status");
  EXPECT_TRUE(FileExists(dir / "M.RSL")) << w.MessageMemo->toPlainText().toStdString();
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_NE(box.Kind, TMessageBoxKind::Error) << box.Text;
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

  // The project keeps the choice.
  w.SaveProject1Click();
  EXPECT_EQ(TIniFile(project).ReadString("General", "MainFileName", ""), dir / "M.pas");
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

