// The platform's question boxes of the main window as the keyboard answers them.
#include "tests/ide/window_fixture.h"

#include <Qsci/qsciscintilla.h>

#include <functional>

// A question whose Yes writes over a file keeps the file when the user leaves it with Enter or
// Escape: No is its default button. Where No is the answer that throws something away (the
// edits of a page being closed), Enter answers Yes.
TEST_F(WindowTest, EnterAndEscapeNeverWriteOverAFile) {
  // Contents of Other.prj, the file that a declined New Project or Save Project As must leave as
  // it was; every run compares it byte for byte afterwards.
  const std::string projectText = "[General]\r\nCPU=ATmega328P.inc\r\nMainFileName=Main.pas\r\n[Sources]\r\n"
                                  "Source1=Main.pas\r\nSource2=Runtime.Asm\r\nSource3=Undefined\r\n";
  struct TCase {
    const char* Name;
    // Run points the dialogs at a target and triggers one action; Question is the one text the
    // answering dialogs must have been shown.
    std::function<void(TfmNewEditor&, TDismissingDialogs&)> Run;
    std::string Question;
  };
  const TCase cases[] = {
      {"New Project onto a project file",
       [&](TfmNewEditor& w, TDismissingDialogs& d) {
         // The file the action is led onto, one that already exists.
         d.Files = {dir / "Other.prj"};
         w.acNewProject->trigger();
       },
       "Project file exists. Overwrite ?"},
      {"Save Project As onto a project file",
       [&](TfmNewEditor& w, TDismissingDialogs& d) {
         d.Files = {dir / "Other.prj"};
         w.acSaveProjectAs->trigger();
       },
       "Project file exists. Overwrite ?"},
      {"New File onto a source file",
       [&](TfmNewEditor& w, TDismissingDialogs& d) {
         d.Files = {dir / "B.pas"};
         // Page 1 of ModePages is the Editor tab, where these file actions are triggered.
         w.ModePages->setCurrentIndex(1);
         w.acNewFile->trigger();
       },
       "File " + (dir / "B.pas") + " already exists. Overwrite?"},
      {"Save File As onto a source file",
       [&](TfmNewEditor& w, TDismissingDialogs& d) {
         d.Files = {dir / "B.pas"};
         w.ModePages->setCurrentIndex(1);
         w.acSaveFileAs->trigger();
       },
       "File " + (dir / "B.pas") + " already exists. Overwrite?"},
      {"Save File onto a file another program changed",
       [&](TfmNewEditor& w, TDismissingDialogs&) {
         // Writing A.pas behind the window's back makes its page stale, so Save File has to ask
         // before putting the page's text over it.
         dir.Write("A.pas", "their text\r\n");
         w.ModePages->setCurrentIndex(1);
         w.acSaveFile->trigger();
       },
       "File " + (dir / "A.pas") + " has been changed by another program. Overwrite it with the text of the page?"},
  };
  // All five cases run once dismissed with Enter and once with Escape, ten runs in all.
  for (const TDismissingDialogs::TWay way : {TDismissingDialogs::TWay::Enter, TDismissingDialogs::TWay::Escape}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (way == TDismissingDialogs::TWay::Enter ? ", Enter" : ", Escape"));
      // Each run starts from a dropped window, reset shared state and rewritten files, so nothing
      // an earlier run wrote can hide a write in this one.
      window.reset();
      ResetShared();
      dir.Write("A.pas", "a\r\n");
      dir.Write("B.pas", "precious\r\n");
      dir.Write("Other.prj", projectText);
      const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined"});
      TDismissingDialogs answering;
      answering.Way = way;
      TfmNewEditor& w = Open();
      w.SetDialogs(&answering);
      w.LoadProject(project);
      ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
      // The open page is edited so that any save it makes would show in A.pas.
      w.Page(0)->SynEdit()->setText("edited\r\n");
      w.ModePages->setCurrentIndex(0);

      c.Run(w, answering);
      // Exactly one question, word for word: a second box or none at all fails the run.
      EXPECT_EQ(answering.Questions, std::vector<std::string>{c.Question});
      EXPECT_EQ(dir.Read("Other.prj"), projectText);
      EXPECT_EQ(dir.Read("B.pas"), "precious\r\n");
      // Only the case about another program touches A.pas; there the other program's text must
      // survive.
      if (c.Question.find("another program") != std::string::npos) {
        EXPECT_EQ(dir.Read("A.pas"), "their text\r\n");
      }
      // The project stays P: a declined New Project or Save Project As does not switch to Other.
      EXPECT_EQ(ProjectName(), "P");
      // Handing the window back the fixture's dialogs before the loop body ends keeps it from
      // holding the address of the local answering object once that object is gone.
      w.SetDialogs(&dialogs);
    }
  }

  // Closing an edited page: Enter saves the edits rather than dropping them.
  window.reset();
  ResetShared();
  dir.Write("A.pas", "a\r\n");
  TDismissingDialogs answering;
  answering.Way = TDismissingDialogs::TWay::Enter;
  TfmNewEditor& w = Open();
  w.SetDialogs(&answering);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("edited\r\n");
  w.ModePages->setCurrentIndex(1);
  // Closing from the Editor tab asks about the edited page, and Enter answers Yes to that
  // question.
  w.acCloseFile->trigger();
  EXPECT_EQ(answering.Questions, std::vector<std::string>{"A.pas has been modified. Save changes?"});
  // With the answer Yes the page is both saved and closed.
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_EQ(dir.Read("A.pas"), "edited\r\n");
  w.SetDialogs(&dialogs);
}
