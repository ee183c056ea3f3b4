// Editor pages: opening, editing, saving and closing files through the main window.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"
#include "ide/search_bar.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <functional>

namespace {

std::string Text(const TfmEditorFrame* page) { return page->SynEdit()->text().toStdString(); }

} // namespace

TEST_F(WindowTest, AFileOpensOncePerNameInAnyCase) {
  dir.Write("Blink.pas", "PROGRAM Blink;\r\nBEGIN\r\nEND.\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "Blink.pas", 2, TEditorAction::eaLoadFile));
  EXPECT_EQ(w.EditorPages->tabText(0).toStdString(), "Blink.pas");
  EXPECT_EQ(w.StatusPanels[2]->text().toStdString(), dir / "Blink.pas");
  EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), "");
  EXPECT_EQ(w.Page(0)->GetLineNumber(), 2);
  EXPECT_EQ(w.Page(0)->LineCount(), 3);
  EXPECT_EQ(w.FileIsOpen(dir / "BLINK.PAS"), 0);
  EXPECT_EQ(w.FileIsOpen(dir / "Other.pas"), -1);
  ASSERT_TRUE(w.NewEditor(dir / "blink.PAS", 1, TEditorAction::eaLoadFile));
  EXPECT_EQ(w.PageCount(), 1);
  EXPECT_EQ(w.Page(0)->GetLineNumber(), 2); // selecting the page leaves the caret alone

  // The Open File command: a missing name is refused in a box, an existing one opens a page.
  dialogs.Files = {dir / "Missing.pas", dir / "BLINK.pas"};
  w.OpenFile1Click();
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].Text, "File " + (dir / "Missing.pas") + " does not exists");
  w.OpenFile1Click();
  EXPECT_EQ(w.PageCount(), 1);
}

TEST_F(WindowTest, EditingMarksThePageModifiedAndSavingClearsIt) {
  dir.Write("A.pas", "BEGIN\r\nEND.\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  TfmEditorFrame* page = w.CurrentEditor();
  EXPECT_FALSE(page->IsModified());
  page->SynEdit()->insertAt("X", 0, 0);
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), "Modified");
  w.SaveFile1Click();
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), "");
  EXPECT_EQ(dir.Read("A.pas"), "XBEGIN\r\nEND.\r\n");
  // The caret position shows as line : column once the editor has been updated on screen.
  w.ModePages->setCurrentIndex(1);
  w.show();
  page->SynEdit()->setCursorPosition(1, 2);
  QApplication::processEvents();
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "2 : 3");
}

TEST_F(WindowTest, AnEditedPageIsWrittenInItsOwnEncodingAndLineEnds) {
  // Each file gets "é" and a new line typed at its start; the file must come back as it was with
  // just those added, in the file's encoding and with its line end.
  struct Case {
    const char* name;
    std::string bytes;
    std::string firstLine; // as the page shows it, UTF-8
    std::string mark;      // byte-order mark kept in front
    std::string added;     // "é" and the line end in the file's encoding
  };
  const std::string u16le(std::string("\xE9\0\n\0", 4));
  const Case cases[] = {
      {"Windows-1252 with CR LF, undefined bytes too", "caf\xE9 \x80\x81\x8D\x8F\x90\x9D\r\nline 2\r\n",
       "caf\xC3\xA9 \xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "", "\xE9\r\n"},
      {"Windows-1252 that is not UTF-8", "\xC3(", "\xC3\x83(", "", "\xE9\r\n"},
      {"UTF-8 without a mark, LF", "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\nline 2\n",
       "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD", "", "\xC3\xA9\n"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF\xE4\xB8\xAD\r\n", "\xE4\xB8\xAD", "\xEF\xBB\xBF", "\xC3\xA9\r\n"},
      {"UTF-16 LE", std::string("\xFF\xFE" "a\0\x2D\x4E\n\0", 8), "a\xE4\xB8\xAD", "\xFF\xFE", u16le},
      {"UTF-16 BE", std::string("\xFE\xFF\0a\x4E\x2D\0\r\0\n", 10), "a\xE4\xB8\xAD", "\xFE\xFF",
       std::string("\0\xE9\0\r\0\n", 6)},
      {"CR line ends", "a\rb\r", "a", "", "\xE9\r"},
      {"no final line end", "a\nb", "a", "", "\xE9\n"},
      {"mixed line ends stay as they are", "a\nb\r\nc\rd", "a", "", "\xE9\n"},
      {"empty file", "", "", "", "\xE9\r\n"},
  };
  TfmNewEditor& w = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("T.pas", c.bytes);
    ASSERT_TRUE(w.NewEditor(dir / "T.pas", 1, TEditorAction::eaLoadFile));
    QsciScintilla* editor = w.Page(0)->SynEdit();
    QString firstLine = editor->text(0);
    while (firstLine.endsWith('\n') || firstLine.endsWith('\r'))
      firstLine.chop(1);
    EXPECT_EQ(firstLine.toStdString(), c.firstLine);
    editor->setCursorPosition(0, 0);
    editor->SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    editor->insertAt(QString::fromUtf8("\xC3\xA9"), 0, 0);
    w.SaveFile1Click();
    EXPECT_EQ(dir.Read("T.pas"), c.mark + c.added + c.bytes.substr(c.mark.size()));
    w.CloseFile1Click();
    ASSERT_EQ(w.PageCount(), 0);
  }
  EXPECT_TRUE(dialogs.Questions.empty());
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(WindowTest, ACharacterThePagesEncodingCannotHoldIsToldInsteadOfWritten) {
  const std::string project = WriteProject("P.prj", {"MainFileName=P.pas", "[Sources]", "Source1=P.pas", "Source2=Undefined"});
  dir.Write("P.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "P.pas", 1, TEditorAction::eaLoadFile));
  w.ModePages->setCurrentIndex(1);
  w.Page(0)->SynEdit()->insertAt(QString::fromUtf8("{ \xE4\xB8\xAD }"), 1, 0);
  const std::string told = (dir / "P.pas") + " was not saved: line 2 holds \"\xE4\xB8\xAD\" (U+4E2D), which "
                                             "Windows-1252 cannot hold. Remove or replace it, then save again.";

  w.SaveFile1Click();
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].Text, told);
  // Compile stops before the compiler reads the file it could not save.
  w.acCompileFile->trigger();
  ASSERT_EQ(dialogs.Boxes.size(), 2u);
  EXPECT_EQ(dialogs.Boxes[1].Text, told);
  EXPECT_FALSE(HasMessage("Compile: " + (dir / "P.pas")));
  EXPECT_TRUE(w.Page(0)->IsModified());
  EXPECT_EQ(dir.Read("P.pas"), "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");

  // Closing asks about the page that is still modified; No leaves the file as it was.
  ASSERT_TRUE(Close());
  EXPECT_EQ(dialogs.Questions, (std::vector<std::string>{"P.pas has been modified. Save changes?"}));
  EXPECT_EQ(dir.Read("P.pas"), "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
}

// Every way of saving a page tells of a page that cannot be saved in one box that says why; no
// second box follows that reads as a fault of the disk ("Cannot write to ...").
TEST_F(WindowTest, APageThatCannotBeSavedGivesOneBoxThatSaysWhy) {
  const std::string project =
      WriteProject("P.prj", {"MainFileName=Main.pas", "[Sources]", "Source1=Main.pas", "Source2=Undefined"});
  WriteProject("Other.prj", {"[Sources]", "Source1=Undefined"});
  const std::string text = "PROGRAM Main;\r\nBEGIN\r\nEND.\r\n";
  struct TCase {
    const char* Name;
    std::function<void(TfmNewEditor&)> Run;
  };
  const TCase cases[] = {
      {"Save", [](TfmNewEditor& w) { w.acSaveFile->trigger(); }},
      {"Save All", [](TfmNewEditor& w) { w.acSaveAll->trigger(); }},
      {"Close File, Yes",
       [&](TfmNewEditor& w) {
         dialogs.Answers = {true};
         w.acCloseFile->trigger();
       }},
      {"Compile", [](TfmNewEditor& w) { w.acCompileFile->trigger(); }},
      {"Build", [](TfmNewEditor& w) { w.acBuildProject->trigger(); }},
      {"Open Project",
       [&](TfmNewEditor& w) {
         w.ModePages->setCurrentIndex(0);
         dialogs.Files = {dir / "Other.prj"};
         w.acOpenProject->trigger();
       }},
      {"New Project",
       [&](TfmNewEditor& w) {
         w.ModePages->setCurrentIndex(0);
         dialogs.Files = {dir / "New.prj"};
         w.acNewProject->trigger();
       }},
      {"Exit", [](TfmNewEditor& w) { w.miExit->trigger(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write("Main.pas", text);
    window.reset();
    ResetShared();
    dialogs = TScriptedDialogs{};
    TfmNewEditor& w = Open();
    w.LoadProject(project);
    ASSERT_TRUE(w.NewEditor(dir / "Main.pas", 1, TEditorAction::eaLoadFile));
    w.ModePages->setCurrentIndex(1);
    w.Page(0)->SynEdit()->insertAt(QString::fromUtf8("{ \xCE\xA9 }"), 3, 0);
    c.Run(w);
    EXPECT_EQ(dialogs.Boxes.size(), 1u) << dialogs.Boxes.back().Text;
    ASSERT_FALSE(dialogs.Boxes.empty());
    EXPECT_EQ(dialogs.Boxes[0].Text, (dir / "Main.pas") + " was not saved: line 4 holds \"\xCE\xA9\" (U+03A9), "
                                                          "which Windows-1252 cannot hold. Remove or replace it, then "
                                                          "save again.");
    EXPECT_EQ(dir.Read("Main.pas"), text);
  }
}

TEST_F(WindowTest, CloseAllAsksOnlyForTheModifiedPage) {
  for (const char* name : {"A.pas", "B.pas", "C.pas"})
    dir.Write(name, "text\r\n");
  TfmNewEditor& w = Open();
  for (const char* name : {"A.pas", "B.pas", "C.pas"})
    ASSERT_TRUE(w.NewEditor(dir / name, 1, TEditorAction::eaLoadFile));
  w.Page(1)->SynEdit()->setText("edited");
  dialogs.Answers = {false};
  w.CloseAllFiles1Click();
  EXPECT_EQ(dialogs.Questions, (std::vector<std::string>{"B.pas has been modified. Save changes?"}));
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_EQ(dir.Read("B.pas"), "text\r\n"); // No discards the edit

  ASSERT_TRUE(w.NewEditor(dir / "B.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("kept");
  dialogs.Answers = {true};
  w.CloseFile1Click();
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_EQ(dir.Read("B.pas"), "kept");
}

TEST_F(WindowTest, APageWhoseSaveFailsStaysOpenAndTheWindowWithIt) {
  dir.Write("A.pas", "text\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("only copy");
  // A folder where the file was: nothing can be written under that name.
  std::filesystem::remove(dir / "A.pas");
  std::filesystem::create_directory(dir / "A.pas");

  dialogs.Answers = {true, true};
  w.CloseFile1Click();
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_TRUE(w.Page(0)->IsModified());
  ASSERT_FALSE(dialogs.Boxes.empty());
  EXPECT_EQ(dialogs.Boxes.back().Text, "Cannot write to " + (dir / "A.pas"));

  EXPECT_FALSE(Close());
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_EQ(Text(w.Page(0)), "only copy");

  // Saved under another name, the page closes and so does the window.
  dialogs.Files = {dir / "B.pas"};
  w.SaveFileAs1Click();
  EXPECT_EQ(w.EditorPages->tabText(0).toStdString(), "B.pas");
  EXPECT_EQ(dir.Read("B.pas"), "only copy");
  EXPECT_TRUE(Close());
}

TEST_F(WindowTest, NewFileCreatesTheFileAndAsksBeforeReplacingOne) {
  TfmNewEditor& w = Open();
  dialogs.Files = {dir / "New.pas"};
  w.NewFile1Click();
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_EQ(w.ModePages->currentIndex(), 1);
  EXPECT_TRUE(FileExists(dir / "New.pas"));
  EXPECT_EQ(dir.Read("New.pas"), "");
  w.CloseAllFiles1Click();

  dir.Write("Old.pas", "precious\r\n");
  dialogs.Files = {dir / "Old.pas"};
  dialogs.Answers = {false};
  w.NewFile1Click();
  EXPECT_EQ(dialogs.Questions.back(), "File " + (dir / "Old.pas") + " already exists. Overwrite?");
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_EQ(dir.Read("Old.pas"), "precious\r\n");
}

TEST_F(WindowTest, SaveAsAsksBeforeOverwritingAndRenamesTheTab) {
  dir.Write("A.pas", "a\r\n");
  dir.Write("B.pas", "b\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  dialogs.Files = {dir / "B.pas"};
  dialogs.Answers = {false};
  w.SaveFileAs1Click();
  EXPECT_EQ(dialogs.Questions.back(), "File " + (dir / "B.pas") + " already exists. Overwrite?");
  EXPECT_EQ(dir.Read("B.pas"), "b\r\n");
  EXPECT_EQ(w.Page(0)->GetFilename(), dir / "A.pas");

  dialogs.Files = {dir / "C.pas"};
  w.SaveFileAs1Click();
  EXPECT_EQ(w.Page(0)->GetFilename(), dir / "C.pas");
  EXPECT_EQ(w.EditorPages->tabText(0).toStdString(), "C.pas");
  EXPECT_EQ(w.StatusPanels[2]->text().toStdString(), dir / "C.pas");
  EXPECT_EQ(dir.Read("C.pas"), "a\r\n");
}

TEST_F(WindowTest, SavingAPageWhoseFileAnotherProgramChangedNeverLosesTheChange) {
  dir.Write("A.pas", "one\r\ntwo\r\nthree\r\nfour\r\n");
  dir.Write("B.pas", "b\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "B.pas", 1, TEditorAction::eaLoadFile));
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 3, TEditorAction::eaLoadFile));
  TfmEditorFrame* a = w.Page(1);
  TfmEditorFrame* b = w.Page(0);

  // Unedited: the page follows the file, on the line it was on, and the file is not written.
  const std::string other = "ONE\r\nTWO\r\nTHREE\r\nFOUR\r\nFIVE\r\n";
  dir.Write("A.pas", other);
  w.SaveFile1Click();
  EXPECT_EQ(Text(a), other);
  EXPECT_EQ(a->GetLineNumber(), 3);
  EXPECT_FALSE(a->IsModified());
  EXPECT_EQ(dir.Read("A.pas"), other);
  EXPECT_TRUE(dialogs.Questions.empty());

  // Edited: the user decides; No keeps the file and the page's text, unsaved.
  a->SynEdit()->insertAt("edit ", 0, 0);
  const std::string third = "a third version\n";
  dir.Write("A.pas", third);
  const std::string question =
      "File " + (dir / "A.pas") +
      " has been changed by another program. Overwrite it with the text of the page?";
  w.SaveFile1Click();
  ASSERT_EQ(dialogs.Questions, std::vector<std::string>{question});
  EXPECT_EQ(dir.Read("A.pas"), third);
  EXPECT_TRUE(a->IsModified());
  // Save All and closing ask the same; a page kept unsaved stays open.
  b->SynEdit()->insertAt("x", 0, 0);
  w.SaveAllFiles1Click();
  EXPECT_EQ(dir.Read("A.pas"), third);
  EXPECT_EQ(dir.Read("B.pas"), "xb\r\n"); // the other edited page is saved
  dialogs.Answers = {true, false};
  w.CloseFile1Click();
  EXPECT_EQ(w.PageCount(), 2);
  EXPECT_EQ(dir.Read("A.pas"), third);
  ASSERT_EQ(dialogs.Questions.size(), 4u);
  EXPECT_EQ(dialogs.Questions[2], "A.pas has been modified. Save changes?");
  EXPECT_EQ(dialogs.Questions[3], question);

  // Yes writes the page over it; the page's own saves ask nothing after that.
  dialogs.Answers = {true};
  w.SaveFile1Click();
  EXPECT_EQ(dir.Read("A.pas"), "edit ONE\r\nTWO\r\nTHREE\r\nFOUR\r\nFIVE\r\n");
  EXPECT_FALSE(a->IsModified());
  a->SynEdit()->insertAt("more ", 0, 0);
  w.SaveFile1Click();
  EXPECT_EQ(dir.Read("A.pas"), "more edit ONE\r\nTWO\r\nTHREE\r\nFOUR\r\nFIVE\r\n");
  EXPECT_EQ(dialogs.Questions.size(), 5u);
}

TEST_F(WindowTest, AFileThatCannotBeReadOpensNoPage) {
  std::filesystem::create_directory(dir / "Folder.pas");
  TfmNewEditor& w = Open();
  EXPECT_FALSE(w.NewEditor(dir / "Folder.pas", 1, TEditorAction::eaLoadFile));
  EXPECT_EQ(w.PageCount(), 0);
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].Kind, TMessageBoxKind::Error);
}

TEST_F(WindowTest, CaretPositionAndErrorMarking) {
  dir.Write("A.pas", "one\r\ntwo\r\nthree\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  TfmEditorFrame* page = w.Page(0);
  page->SetCaretPosition(1, 3);
  EXPECT_EQ(page->GetLineNumber(), 3);
  page->SetCaretPosition(1, 4); // beyond the last line: nothing happens
  EXPECT_EQ(page->GetLineNumber(), 3);

  w.ShowError(5, 2); // no such page
  EXPECT_EQ(page->ErrorLine(), -1);
  w.ShowError(0, 2);
  EXPECT_EQ(page->ErrorLine(), 2);
  EXPECT_EQ(page->GetLineNumber(), 2);
  EXPECT_NE(page->SynEdit()->markersAtLine(1), 0u);
  // One character typed removes the mark and shows the page modified.
  page->SynEdit()->insertAt("x", 0, 0);
  EXPECT_EQ(page->ErrorLine(), -1);
  EXPECT_EQ(page->SynEdit()->markersAtLine(1), 0u);
  EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), "Modified");
}

TEST_F(WindowTest, LineNumbersFitAndAnErrorLineIsCentred) {
  std::string text;
  for (int i = 1; i <= 20000; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  dir.Write("Long.pas", text);
  TfmNewEditor& w = Open();
  w.show();
  ASSERT_TRUE(w.NewEditor(dir / "Long.pas", 1, TEditorAction::eaLoadFile));
  TfmEditorFrame* page = w.Page(0);
  QsciScintilla* editor = page->SynEdit();
  // A build started on the Project tab marks the line on a page never shown yet; it is centred
  // when the Editor tab comes to the front.
  w.ShowError(0, 12000);
  w.ModePages->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(editor->firstVisibleLine() + 1, 12000 - page->LinesDisplayed() / 2);
  EXPECT_EQ(page->LineCount(), 20000);

  // The margin holds the widest number with room to spare for its padding, and the text starts
  // a little way after it.
  const QFontMetrics margin(InstalledEditorFont("Courier New", 8));
  EXPECT_GE(editor->marginWidth(0), margin.horizontalAdvance("20000") + margin.horizontalAdvance("0") / 2);
  const long textStart = editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 0L);
  EXPECT_GE(textStart - editor->marginWidth(0) - editor->marginWidth(1), 4);

  const int rows = page->LinesDisplayed();
  ASSERT_GT(rows, 10);
  struct Case {
    int line;
    int firstShown; // 1-based
  };
  const Case cases[] = {{15000, 15000 - rows / 2}, {3, 1}, {9000, 9000 - rows / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    w.ShowError(0, c.line);
    EXPECT_EQ(page->ErrorLine(), c.line);
    EXPECT_EQ(editor->firstVisibleLine() + 1, c.firstShown);
  }
  // At the end of the text the last line stays at the bottom of the window.
  w.ShowError(0, 19999);
  EXPECT_EQ(editor->firstVisibleLine() + rows, 20001);
  QDir().mkpath(QUILLON_SCREENSHOT_DIR);
  w.ShowError(0, 15000);
  editor->setCursorPosition(14999, 10);
  QApplication::processEvents();
  const QLabel* caret = w.StatusPanels[0];
  ASSERT_EQ(caret->text().toStdString(), "15000 : 11");
  EXPECT_GE(caret->contentsRect().width(), caret->fontMetrics().horizontalAdvance("15000 : 110"));
  w.grab().save(QString(QUILLON_SCREENSHOT_DIR) + "/error_line.png");
  w.grab().save(QString(QUILLON_SCREENSHOT_DIR) + "/error_line.png");
}

// A page that comes to the front takes the keyboard, so what the user types goes into it: a new
// or opened page, one chosen by its tab, the Editor tab shown (by a click or Ctrl+Tab), the page
// after a closed one, the page a compile error marks. The search box has the keyboard only when
// asked for (Ctrl+F, a click).
TEST_F(WindowTest, ThePageThatComesToTheFrontTakesTheKeyboard) {
  dir.Write("A.pas", "");
  dir.Write("Bad.pas", "PROGRAM Bad;\r\nBEGIN\r\n  x := ;\r\nEND.\r\n");
  const std::string project =
      WriteProject("P.prj", {"MainFileName=Bad.pas", "[Sources]", "Source1=Bad.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* search = w.SearchPanel->ebSearch;
  // At start the keyboard is on the tabs, not in the search box.
  EXPECT_EQ(QApplication::focusWidget(), w.ModePages->tabBar());
  const auto clickTab = [](QTabWidget* tabs, int index) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      tabs->tabBar()->tabRect(index).center());
  };
  const auto pageNamed = [&](const char* name) { return w.Page(w.FileIsOpen(dir / name)); };

  struct TStep {
    const char* Name;
    std::function<void()> Run;
    const char* Page; // the page that takes what is typed; none for the search box
  };
  const TStep steps[] = {
      {"New File",
       [&] {
         dialogs.Files = {dir / "New.pas"};
         w.acNewFile->trigger();
       },
       "New.pas"},
      {"Open File",
       [&] {
         dialogs.Files = {dir / "A.pas"};
         w.acOpenFile->trigger();
       },
       "A.pas"},
      {"a page chosen by its tab", [&] { clickTab(w.EditorPages, w.FileIsOpen(dir / "New.pas")); },
       "New.pas"},
      {"the Editor tab clicked",
       [&] {
         w.ModePages->setCurrentIndex(0);
         QTest::mouseClick(search, Qt::LeftButton);
         clickTab(w.ModePages, 1);
       },
       "New.pas"},
      {"the Editor tab by Ctrl+Tab on the Project tab",
       [&] {
         w.ModePages->setCurrentIndex(0);
         QTest::mouseClick(w.ebOutputFile, Qt::LeftButton);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
       },
       "New.pas"},
      {"the page after the closed one", [&] { w.acCloseFile->trigger(); }, "A.pas"},
      {"the page a compile error marks", [&] { w.acBuildProject->trigger(); }, "Bad.pas"},
      {"Ctrl+F in the page",
       [&] {
         QTest::mouseClick(w.CurrentEditor()->SynEdit()->viewport(), Qt::LeftButton);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
       },
       nullptr},
  };
  int n = 0;
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    // The search box had the keyboard before: the user had been searching.
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), search);
    search->clear();
    step.Run();
    const std::string word = "typed" + std::to_string(++n);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(word));
    if (step.Page == nullptr) {
      EXPECT_EQ(search->text().toStdString(), word);
      continue;
    }
    EXPECT_EQ(search->text().toStdString(), "");
    ASSERT_GE(w.FileIsOpen(dir / step.Page), 0);
    EXPECT_EQ(w.CurrentEditor(), pageNamed(step.Page));
    EXPECT_NE(Text(pageNamed(step.Page)).find(word), std::string::npos) << Text(pageNamed(step.Page));
  }

  // With the last page closed the tabs have the keyboard, not the search box.
  QTest::mouseClick(w.CurrentEditor()->SynEdit()->viewport(), Qt::LeftButton);
  w.CloseAllFiles1Click();
  ASSERT_EQ(w.PageCount(), 0);
  EXPECT_EQ(QApplication::focusWidget(), w.ModePages->tabBar());
}

// With a single page, Ctrl+Tab switches the two tabs from anywhere in the window, the search bar,
// the message panel and the Project tab's drop-down lists too, and the tab shown takes the
// keyboard: the Editor tab's page, or the tabs. A project
// that opens takes the keyboard out of the search box: to its tabs, from where Ctrl+Tab brings
// the active page.
TEST_F(WindowTest, CtrlTabSwitchesTheTabsFromAnywhereAndAnOpenedProjectFreesTheSearchBox) {
  dir.Write("A.pas", "");
  const std::string withPage = WriteProject(
      "P.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined", "[Editor]", "Source1=A.pas", "Source2=Undefined"});
  const std::string empty = WriteProject("Empty.prj", {"[Sources]", "Source1=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(withPage);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* search = w.SearchPanel->ebSearch;
  QWidget* tabs = w.ModePages->tabBar();
  const auto ctrlTab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); };
  int n = 0;
  // Types a word where the keyboard is and tells where it went: "page", "search" or "".
  const auto typedInto = [&]() -> std::string {
    const std::string word = "typed" + std::to_string(++n);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(word));
    if (search->text().toStdString().find(word) != std::string::npos)
      return "search";
    if (w.CurrentEditor() != nullptr && Text(w.CurrentEditor()).find(word) != std::string::npos)
      return "page";
    return "";
  };

  const std::pair<const char*, QWidget*> starts[] = {
      {"the search box", search},
      {"the replace box", w.SearchPanel->ebReplace},
      {"a check box of the search bar", w.SearchPanel->cbMatchCase},
      {"the message panel", w.MessageMemo},
  };
  for (const auto& [name, start] : starts) {
    SCOPED_TRACE(name);
    w.ModePages->setCurrentIndex(0);
    start->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), start);
    ctrlTab();
    EXPECT_EQ(w.ModePages->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.Page(0)->SynEdit());
    EXPECT_EQ(typedInto(), "page");
    start->setFocus(Qt::MouseFocusReason);
    ctrlTab();
    EXPECT_EQ(w.ModePages->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    EXPECT_EQ(typedInto(), "");
  }

  // From the boxes of the Project tab, its drop-down lists too, Ctrl+Tab brings the page.
  const std::pair<const char*, QWidget*> projectBoxes[] = {
      {"the source list", w.FileListBox}, {"the output file", w.ebOutputFile}, {"a check box", w.cbTiny},
      {"the device list", w.cbCpuType},   {"the style list", w.cbStyles},
  };
  for (const auto& [name, box] : projectBoxes) {
    SCOPED_TRACE(name);
    w.ModePages->setCurrentIndex(0);
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), box);
    ctrlTab();
    EXPECT_EQ(w.ModePages->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.Page(0)->SynEdit());
  }

  struct TOpen {
    const char* Name;
    std::string Project;
    const char* AfterCtrlTab; // where typing goes once Ctrl+Tab has shown the Editor tab
  };
  const TOpen opens[] = {{"a project without pages", empty, ""}, {"a project with a page", withPage, "page"}};
  for (const TOpen& open : opens) {
    SCOPED_TRACE(open.Name);
    w.ModePages->setCurrentIndex(0);
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), search);
    dialogs.Files = {open.Project};
    w.acOpenProject->trigger();
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    EXPECT_EQ(typedInto(), "");
    ctrlTab();
    EXPECT_EQ(w.ModePages->currentIndex(), 1);
    EXPECT_EQ(typedInto(), open.AfterCtrlTab);
  }
  // New Project too.
  w.ModePages->setCurrentIndex(0);
  QTest::mouseClick(search, Qt::LeftButton);
  dialogs.Files = {dir / "New.prj"};
  w.acNewProject->trigger();
  ASSERT_EQ(w.edProjectName->text().toStdString(), "New");
  EXPECT_EQ(QApplication::focusWidget(), tabs);
  EXPECT_EQ(search->text().toStdString(), "");
}

// The search bar serves the page shown: Ctrl+Tab and Ctrl+Shift+Tab in its boxes do what they do
// in the page, which brings the next or the previous page (going round) with the keyboard on it.
// With a single page they show the Project tab, with the keyboard on the tabs, from where the
// next Ctrl+Tab brings the page back.
TEST_F(WindowTest, CtrlTabFromTheSearchBarDoesWhatItDoesInThePage) {
  std::vector<std::string> lines = {"[Sources]", "Source1=Undefined", "[Editor]"};
  for (const char* name : {"A.pas", "B.pas", "C.pas"}) {
    dir.Write(name, "");
    lines.push_back("Source" + std::to_string(lines.size() - 2) + "=" + name);
  }
  lines.push_back("Source4=Undefined");
  TfmNewEditor& w = Open();
  w.LoadProject(WriteProject("P.prj", lines));
  ASSERT_EQ(w.PageCount(), 3);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* search = w.SearchPanel->ebSearch;
  QLineEdit* replace = w.SearchPanel->ebReplace;
  const auto pageText = [&] {
    std::string text;
    for (int i = 0; i < w.PageCount(); ++i)
      text += Text(w.Page(i)) + "|";
    return text;
  };
  const auto ctrlTab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); };
  // The key as a window system sends Ctrl+Shift+Tab.
  const auto ctrlShiftTab = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  };

  struct TCase {
    const char* Name;
    std::function<void()> Key;
    int From;
    int To;
  };
  const TCase cases[] = {
      {"Ctrl+Tab", ctrlTab, 1, 2},
      {"Ctrl+Tab on the last page", ctrlTab, 2, 0},
      {"Ctrl+Shift+Tab", ctrlShiftTab, 1, 0},
      {"Ctrl+Shift+Tab on the first page", ctrlShiftTab, 0, 2},
  };
  const std::pair<const char*, QWidget*> starts[] = {{"the page", nullptr}, {"the search box", search},
                                                     {"the replace box", replace}};
  int n = 0;
  for (const TCase& c : cases) {
    for (const auto& [where, start] : starts) {
      SCOPED_TRACE(std::string(c.Name) + " in " + where);
      w.ModePages->setCurrentIndex(1);
      w.SetCurrentPage(c.From);
      QWidget* from = start != nullptr ? start : w.Page(c.From)->SynEdit();
      from->setFocus(Qt::MouseFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), from);
      c.Key();
      EXPECT_EQ(w.ModePages->currentIndex(), 1);
      ASSERT_EQ(w.EditorPages->currentIndex(), c.To);
      EXPECT_EQ(QApplication::focusWidget(), w.Page(c.To)->SynEdit());
      const std::string word = "typed" + std::to_string(++n);
      QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(word));
      EXPECT_NE(Text(w.Page(c.To)).find(word), std::string::npos) << pageText();
    }
  }

  // One page left.
  w.SetCurrentPage(2);
  w.acCloseFile->trigger();
  w.acCloseFile->trigger();
  ASSERT_EQ(w.PageCount(), 1);
  w.SearchPanel->ebSearch->clear();
  w.SearchPanel->ebReplace->clear();
  for (const auto& [where, start] : starts) {
    SCOPED_TRACE(std::string("one page, from ") + where);
    w.ModePages->setCurrentIndex(1);
    QWidget* from = start != nullptr ? start : w.Page(0)->SynEdit();
    from->setFocus(Qt::MouseFocusReason);
    ctrlTab();
    EXPECT_EQ(w.ModePages->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.ModePages->tabBar());
    const std::string before = pageText();
    QTest::keyClicks(QApplication::focusWidget(), "lost");
    EXPECT_EQ(pageText(), before);
    EXPECT_EQ(search->text().toStdString() + replace->text().toStdString(), "");
    ctrlTab();
    EXPECT_EQ(w.ModePages->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.Page(0)->SynEdit());
  }
}

// Save As that cannot write the new file (a folder under a regular file fails for root too, a
// character the page's encoding cannot hold) leaves the page as it was: its name, its tab, its
// file and its edits, which F2 then saves where they came from and the project keeps naming.
TEST_F(WindowTest, AFailedSaveAsKeepsThePageAsItWas) {
  dir.Write("NotAFolder", "");
  dir.Write("A.pas", "a\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=Undefined"});
  struct TCase {
    const char* Name;
    const char* Typed;
    std::string Target;
  };
  const TCase cases[] = {
      {"a folder that cannot be written", "edit ", dir / "NotAFolder/B.pas"},
      {"a character the encoding cannot hold", "\xE4\xB8\xAD ", dir / "C.pas"},
  };
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  TfmEditorFrame* page = w.Page(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    page->SynEdit()->insertAt(QString::fromUtf8(c.Typed), 0, 0);
    dialogs.Files = {c.Target};
    w.SaveFileAs1Click();
    ASSERT_FALSE(dialogs.Boxes.empty());
    EXPECT_EQ(dialogs.Boxes.back().Kind, TMessageBoxKind::Error);
    EXPECT_EQ(page->GetFilename(), dir / "A.pas");
    EXPECT_EQ(w.EditorPages->tabText(0).toStdString(), "A.pas");
    EXPECT_EQ(w.StatusPanels[2]->text().toStdString(), dir / "A.pas");
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), "Modified");
    EXPECT_FALSE(FileExists(c.Target));
    EXPECT_EQ(dir.Read("A.pas"), "a\r\n");
    page->SynEdit()->setText("a\r\n");
  }
  EXPECT_EQ(dialogs.Boxes[0].Text, "Cannot write to " + (dir / "NotAFolder/B.pas"));

  // F2 saves to the page's own file, and the project keeps naming it.
  page->SynEdit()->insertAt("kept ", 0, 0);
  w.SaveFile1Click();
  EXPECT_EQ(dir.Read("A.pas"), "kept a\r\n");
  ASSERT_TRUE(Close());
  EXPECT_EQ(TIniFile(project).ReadString("Editor", "Source1", ""), "A.pas");

  // New File there opens no page and writes nothing.
  ResetShared();
  TfmNewEditor& again = Open();
  dialogs.Files = {dir / "NotAFolder/New.pas"};
  again.NewFile1Click();
  EXPECT_EQ(again.PageCount(), 0);
  EXPECT_EQ(dialogs.Boxes.back().Kind, TMessageBoxKind::Error);
}

// Escape or the close button of the box "... has been modified. Save changes?" answers neither
// Yes nor No: the page stays open with its edits, and the action that was closing it stops there.
// Exit, Open Project and New Project save the pages first, so they ask about a page whose save
// failed; the window, the project and every page stay as they were.
TEST_F(WindowTest, LeavingTheSaveQuestionUnansweredKeepsThePageAndStopsTheAction) {
  dir.Write("B.pas", "b\r\n");
  dir.Write("C.pas", "c\r\n");
  const std::string old = WriteProject("Old.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined"});
  WriteProject("Other.prj",
               {"[Sources]", "Source1=Undefined", "[Editor]", "Source1=C.pas", "Source2=Undefined"});
  struct TCase {
    const char* Name;
    std::function<void(TfmNewEditor&, TDismissingDialogs&)> Run;
  };
  const TCase cases[] = {
      {"Close File", [](TfmNewEditor& w, TDismissingDialogs&) { w.CloseFile1Click(); }},
      {"Close All", [](TfmNewEditor& w, TDismissingDialogs&) { w.CloseAllFiles1Click(); }},
      {"Exit", [](TfmNewEditor& w, TDismissingDialogs&) { EXPECT_FALSE(w.close()); }},
      {"Open Project",
       [&](TfmNewEditor& w, TDismissingDialogs& d) {
         d.Files = {dir / "Other.prj"};
         w.OpenProject1Click();
       }},
      {"New Project",
       [&](TfmNewEditor& w, TDismissingDialogs& d) {
         d.Files = {dir / "New.prj"};
         w.NewProject1Click();
       }},
  };
  for (const TDismissingDialogs::TWay way :
       {TDismissingDialogs::TWay::Escape, TDismissingDialogs::TWay::CloseButton}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) +
                   (way == TDismissingDialogs::TWay::Escape ? ", Escape" : ", close button"));
      std::filesystem::remove_all(dir / "A.pas");
      std::filesystem::remove(dir / "New.Prj");
      dir.Write("A.pas", "a\r\n");
      window.reset();
      ResetShared();
      TDismissingDialogs dismissing;
      dismissing.Way = way;
      TfmNewEditor& w = Open();
      w.SetDialogs(&dismissing);
      w.LoadProject(old);
      ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
      ASSERT_TRUE(w.NewEditor(dir / "B.pas", 1, TEditorAction::eaLoadFile));
      w.SetCurrentPage(0);
      w.Page(0)->SynEdit()->setText("only copy");
      // A folder where the file was: the page's text cannot be saved anywhere but in the page.
      std::filesystem::remove(dir / "A.pas");
      std::filesystem::create_directory(dir / "A.pas");

      c.Run(w, dismissing);
      EXPECT_EQ(dismissing.Questions, std::vector<std::string>{"A.pas has been modified. Save changes?"});
      ASSERT_EQ(w.PageCount(), 2);
      EXPECT_EQ(w.Page(0)->GetFilename(), dir / "A.pas");
      EXPECT_EQ(Text(w.Page(0)), "only copy");
      EXPECT_TRUE(w.Page(0)->IsModified());
      EXPECT_EQ(w.FileIsOpen(dir / "C.pas"), -1);
      EXPECT_EQ(w.edProjectName->text().toStdString(), "Old");
      EXPECT_EQ(ProjectName(), "Old");
      EXPECT_FALSE(FileExists(dir / "New.Prj"));
      w.SetDialogs(&dialogs);
    }
  }
}

// The editor control keeps the point where the text was last loaded or saved: undoing or redoing
// back to it leaves the page unmodified, its tab and status bar say so, and Close File asks nothing.
TEST_F(WindowTest, UndoingBackToTheSavedTextLeavesThePageUnmodified) {
  dir.Write("A.pas", "BEGIN\r\nEND.\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  w.ModePages->setCurrentIndex(1);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  TfmEditorFrame* page = w.Page(0);
  ASSERT_EQ(QApplication::focusWidget(), page->SynEdit());
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  struct TStep {
    const char* Name;
    std::function<void()> Keys;
    bool Modified;
  };
  const TStep steps[] = {
      {"a character typed", [&] { press(Qt::Key_X); }, true},
      {"undone", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, false},
      {"redone", [&] { press(Qt::Key_Y, Qt::ControlModifier); }, true},
      {"undone again", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, false},
      {"typed and saved",
       [&] {
         press(Qt::Key_Y);
         press(Qt::Key_F2);
       },
       false},
      {"undone past the save", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, true},
      {"redone to the save", [&] { press(Qt::Key_Y, Qt::ControlModifier); }, false},
      {"typed and undone", [&] {
         press(Qt::Key_Z);
         press(Qt::Key_Z, Qt::ControlModifier);
       },
       false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Keys();
    EXPECT_EQ(page->IsModified(), step.Modified);
    EXPECT_EQ(w.StatusPanels[1]->text().toStdString(), step.Modified ? "Modified" : "");
  }
  EXPECT_EQ(dir.Read("A.pas"), "yBEGIN\r\nEND.\r\n");
  press(Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_TRUE(dialogs.Questions.empty());
}

// The caret panel shows where the active page's caret stands as soon as the project's pages are
// opened, before the Editor tab has ever been shown.
TEST_F(WindowTest, TheCaretPanelShowsTheRestoredCaretFromTheStart) {
  std::string text;
  for (int i = 1; i <= 12; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  dir.Write("A.pas", text);
  dir.Write("B.pas", text);
  WriteProject("P.prj", {"[Sources]", "Source1=Undefined", "[Editor]", "Source1=A.pas", "PosY1=4", "Source2=B.pas",
                         "PosY2=10", "Current=1", "Source3=Undefined"});
  config.Write("quillon/Vantorix.ini", "[General]\r\nLastProject=P\r\nLastPath=" + dir.Path() + "\r\n");
  // As the program starts: the window stands, then the last project opens.
  TfmNewEditor& w = Open();
  w.show();
  QCoreApplication::processEvents();
  w.LoadLastProject();
  QCoreApplication::processEvents();
  ASSERT_EQ(w.PageCount(), 2);
  EXPECT_EQ(w.ModePages->currentIndex(), 0);
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "10 : 1");
  // The other page, chosen before it was ever shown, shows its own.
  w.SetCurrentPage(0);
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "4 : 1");
}
