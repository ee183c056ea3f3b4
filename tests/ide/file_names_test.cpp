// File and folder names outside ASCII in the window: shown as the file system holds them (UTF-8)
// wherever they appear, while the contents of the files are Windows-1252.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"
#include "platform/text_file.h"

#include <Qsci/qsciscintilla.h>

TEST_F(WindowTest, NamesOutsideAsciiShowAsTheFileSystemHoldsThem) {
  const std::string folder = dir / "Ünïcode Blink ä/";
  // The comment and the string hold "ü" and "ß" as the Windows-1252 bytes FC and DF.
  const std::string source = "PROGRAM Uebung;\r\n{ gr\xFC\xDF }\r\nBEGIN\r\n  x := 'gr\xFC\xDF';\r\nEND.\r\n";
  dir.Write("Ünïcode Blink ä/Übung.pas", source);
  dir.Write("Ünïcode Blink ä/Zähler.asm", "\tFOO R16 ;GR\xDC\tX\r\n");
  const std::string project =
      WriteProject("Ünïcode Blink ä/Übung.prj", {"MainFileName=Übung.pas", "OutputFile=Übung", "[Sources]",
                                                  "Source1=Übung.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  EXPECT_EQ(w.edProjectName->text().toStdString(), "Übung");
  EXPECT_EQ(w.edProjectPath->text().toStdString(), folder);
  EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"Übung.pas", "Runtime.Asm"}));
  EXPECT_EQ(w.ebOutputFile->text().toStdString(), "Übung");

  // The compile error names the file and shows its line, each in its own encoding; the page it
  // opens carries the name on its tab and in the status bar.
  w.acBuildProject->trigger();
  const std::string panel = w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(HasMessage(folder + "Übung.pas")) << panel;
  EXPECT_TRUE(HasMessage("  x := 'grüß';")) << panel;
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_EQ(w.EditorPages->tabText(0).toStdString(), "Übung.pas");
  EXPECT_EQ(w.StatusPanels[2]->text().toStdString(), folder + "Übung.pas");
  EXPECT_EQ(w.Page(0)->SynEdit()->text().toStdString(), Cp1252ToUtf8(source));

  // An assembler error shows its line the same way, TABs counted in characters.
  ASSERT_TRUE(w.NewEditor(folder + "Zähler.asm", 1, TEditorAction::eaLoadFile));
  EXPECT_EQ(w.EditorPages->tabText(1).toStdString(), "Zähler.asm");
  w.ModePages->setCurrentIndex(1);
  w.acCompileFile->trigger();
  EXPECT_TRUE(HasMessage("Assemble: " + folder + "Zähler.asm")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(HasMessage("        FOO R16 ;GRÜ    X")) << w.MessageMemo->toPlainText().toStdString();

  // The question before an edited page closes names it.
  w.SetCurrentPage(0);
  w.Page(0)->SynEdit()->setText("PROGRAM Uebung;\r\nBEGIN\r\nEND.\r\n");
  dialogs.Answers = {true};
  w.acCloseFile->trigger();
  EXPECT_EQ(dialogs.Questions, std::vector<std::string>{"Übung.pas has been modified. Save changes?"});
  EXPECT_EQ(dir.Read("Ünïcode Blink ä/Übung.pas"), "PROGRAM Uebung;\r\nBEGIN\r\nEND.\r\n");

  // An output name typed on the tab names the files the build writes.
  w.ModePages->setCurrentIndex(0);
  w.ebOutputFile->setText("Ausgabe ö");
  w.acBuildProject->trigger();
  EXPECT_TRUE(HasMessage("Compile: " + folder + "Übung.pas")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(HasMessage("Created " + folder + "Ausgabe ö.hex")) << w.MessageMemo->toPlainText().toStdString();
  EXPECT_TRUE(FileExists(folder + "Ausgabe ö.hex"));
  w.SaveProject1Click();
  EXPECT_EQ(TIniFile(project).ReadString("General", "OutputFile", ""), "Ausgabe ö");

  // The box for a main file that is not there.
  WriteProject("Ünïcode Blink ä/Fehlt.prj", {"MainFileName=Größe.pas", "[Sources]", "Source1=Undefined"});
  w.LoadProject(folder + "Fehlt.prj");
  dialogs.Boxes.clear();
  w.acBuildProject->trigger();
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].Text, folder + "Größe.pas not found");
}
