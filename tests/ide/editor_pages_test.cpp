// Editor pages: opening, editing, saving and closing files through the main window.
#include "tests/ide/window_fixture.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include <filesystem>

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

TEST_F(WindowTest, PagesKeepWindows1252TextAndHonourAByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
    std::string saved;
  };
  const Case cases[] = {
      {"Windows-1252 bytes", "caf\xE9 \x80\r\nline 2\r\n", "caf\xC3\xA9 \xE2\x82\xAC\nline 2", "caf\xE9 \x80\r\nline 2\r\n"},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n", "caf\xC3\xA9", "caf\xE9\r\n"},
      {"UTF-16 LE with a BOM", std::string("\xFF\xFE" "a\0\xE9\0\r\0\n\0", 10), "a\xC3\xA9", "a\xE9\r\n"},
      {"an empty last line stays", "a\r\n\r\n", "a\n", "a\r\n\r\n"},
      {"LF line ends", "a\nb", "a\nb", "a\r\nb\r\n"},
      {"empty file", "", "", ""},
  };
  TfmNewEditor& w = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("T.pas", c.bytes);
    ASSERT_TRUE(w.NewEditor(dir / "T.pas", 1, TEditorAction::eaLoadFile));
    EXPECT_EQ(Text(w.Page(0)), c.shown);
    w.SaveFile1Click();
    EXPECT_EQ(dir.Read("T.pas"), c.saved);
    w.CloseFile1Click();
    ASSERT_EQ(w.PageCount(), 0);
  }
  EXPECT_TRUE(dialogs.Questions.empty());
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
  EXPECT_EQ(dir.Read("B.pas"), "kept\r\n");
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
  EXPECT_EQ(dir.Read("B.pas"), "only copy\r\n");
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
