// The Project menu and the source list of the project tab, through the main window.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"

#include <Qsci/qsciscintilla.h>
#include <QDir>

#include <filesystem>

TEST_F(WindowTest, ACancelledNewProjectLeavesTheProjectAsItWasAndWritesNothing) {
  dir.Write("A.pas", "a\r\n");
  const std::string old =
      WriteProject("Old.prj", {"OutputFile=OldOut", "[Sources]", "Source1=A.pas", "Source2=Undefined"});
  const std::string oldBytes = dir.Read("Old.prj");
  TfmNewEditor& w = Open();
  w.LoadProject(old);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("edited");
  const std::vector<std::string> list = Globals.ProjectList;

  w.NewProject1Click(); // the save dialog is cancelled
  EXPECT_EQ(dialogs.Filters.back(), "Vantor Project *.prj|*.prj");
  EXPECT_EQ(Globals.ProjectList, list);
  EXPECT_EQ(w.edProjectName->text().toStdString(), "Old");
  EXPECT_EQ(w.edProjectPath->text().toStdString(), dir.Path());
  EXPECT_EQ(w.FileListBox->count(), 1);
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_TRUE(w.Page(0)->IsModified());
  EXPECT_EQ(dir.Read("A.pas"), "a\r\n");
  EXPECT_EQ(dir.Read("Old.prj"), oldBytes);
  EXPECT_TRUE(dialogs.Questions.empty());

  // Exit afterwards keeps the loaded project, which the next start opens again.
  ASSERT_TRUE(Close());
  EXPECT_FALSE(FileExists(exeDir / "Project1.Prj"));
  EXPECT_EQ(TIniFile(old).ReadString("Sources", "Source1", ""), "A.pas");
  EXPECT_EQ(TIniFile(UserIni()).ReadString("General", "LastProject", ""), "Old");
}

TEST_F(WindowTest, NewProjectSavesAndClosesTheOldOneAndNamesTheOutputAfterTheNewOne) {
  dir.Write("A.pas", "a\r\n");
  const std::string old =
      WriteProject("Old.prj", {"OutputFile=OldOut", "[Sources]", "Source1=A.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(old);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("edited");

  dialogs.Files = {dir / "Fresh.prj"};
  w.NewProject1Click();
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_TRUE(dialogs.Questions.empty());
  EXPECT_EQ(dir.Read("A.pas"), "edited");
  EXPECT_EQ(TIniFile(old).ReadString("Editor", "Source1", ""), "A.pas");
  EXPECT_EQ(w.edProjectName->text().toStdString(), "Fresh");
  EXPECT_EQ(w.edProjectPath->text().toStdString(), dir.Path());
  EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"Runtime.Asm"}));
  EXPECT_EQ(w.ebOutputFile->text().toStdString(), "Fresh");
  ASSERT_TRUE(FileExists(dir / "Fresh.Prj"));
  const TIniFile fresh(dir / "Fresh.Prj");
  EXPECT_EQ(fresh.ReadString("General", "CPU", ""), "ATmega328P.inc"); // the device chosen stays
  EXPECT_EQ(fresh.ReadString("General", "OutputFile", ""), "Fresh");
  EXPECT_EQ(fresh.ReadString("Sources", "Source1", ""), "Runtime.Asm");
  EXPECT_EQ(fresh.ReadString("Sources", "Source2", ""), "Undefined");
}

// New Project keeps every option box as it stands, whatever the device chosen, and the new
// project file holds those states.
TEST_F(WindowTest, NewProjectKeepsTheOptionBoxesForEveryDevice) {
  const char* const devices[] = {"ATmega8.inc", "ATmega328P.inc", "ATtiny85.inc"};
  for (const char* device : devices)
    exeDir.Write(std::string("Lib/") + device, ReadFileBytes(std::string(QUILLON_BIN_DIR) + "/Lib/" + device));
  const std::vector<std::pair<QCheckBox* TfmNewEditor::*, const char*>> boxes = {
      {&TfmNewEditor::cbTiny, "Tiny"},           {&TfmNewEditor::cbLowStructures, "LowStructures"},
      {&TfmNewEditor::cbSmallStack, "SmallStack"}, {&TfmNewEditor::cbHasMult, "HasMult"},
      {&TfmNewEditor::cbHasFarCall, "HasFarCall"}, {&TfmNewEditor::cbROM4K, "ROM4K"},
      {&TfmNewEditor::cbSwapBytes, "SwapBytes"},   {&TfmNewEditor::cbNoConst, "NoConst"},
      {&TfmNewEditor::cbIncludePascal, "IncludePAS"}, {&TfmNewEditor::cbWriteSym, "WriteSym"},
      {&TfmNewEditor::cbCOFFEnabled, "COFFEnabled"}, {&TfmNewEditor::cbObjEnabled, "OBJEnabled"},
  };
  TfmNewEditor& w = Open();
  for (const char* device : devices) {
    for (const bool ticked : {true, false}) {
      SCOPED_TRACE(std::string(device) + (ticked ? ", ticked" : ", clear"));
      w.cbCpuType->setCurrentIndex(w.cbCpuType->findText(device));
      for (const auto& [box, key] : boxes)
        (w.*box)->setChecked(ticked);
      dialogs.Files = {dir / "Fresh.prj"};
      dialogs.Answers = {true};
      w.NewProject1Click();
      ASSERT_EQ(w.edProjectName->text().toStdString(), "Fresh");
      const TIniFile fresh(dir / "Fresh.Prj");
      EXPECT_EQ(fresh.ReadString("General", "CPU", ""), device);
      for (const auto& [box, key] : boxes) {
        EXPECT_EQ((w.*box)->isChecked(), ticked) << key;
        EXPECT_EQ(fresh.ReadBool("General", key, !ticked), ticked) << key;
      }
    }
  }
}

TEST_F(WindowTest, SaveProjectAsAsksBeforeReplacingAProjectFile) {
  const std::string project = WriteProject("P.prj", {"HasMult=1", "[Sources]", "Source1=A.pas", "Source2=Undefined"});
  dir.Write("Other.Prj", "[General]\r\nCPU=other.inc\r\n");
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  dialogs.Files = {dir / "Other.Prj"};
  dialogs.Answers = {false};
  w.SaveProjectAs1Click();
  EXPECT_EQ(dialogs.Questions, (std::vector<std::string>{"Project file exists. Overwrite ?"}));
  EXPECT_EQ(dir.Read("Other.Prj"), "[General]\r\nCPU=other.inc\r\n");
  EXPECT_EQ(w.edProjectName->text().toStdString(), "P");

  dialogs.Files = {dir / "Other.Prj"};
  dialogs.Answers = {true};
  w.SaveProjectAs1Click();
  EXPECT_EQ(w.edProjectName->text().toStdString(), "Other");
  const TIniFile other(dir / "Other.Prj");
  EXPECT_EQ(other.ReadString("General", "CPU", ""), "ATmega328P.inc");
  EXPECT_TRUE(other.ReadBool("General", "HasMult", false));
  EXPECT_EQ(other.ReadString("Sources", "Source1", ""), "A.pas");
}

TEST_F(WindowTest, TheSourceListButtonsChangeTheLinkOrder) {
  dir.Write("A.pas", "a\r\n");
  dir.Write("B.asm", "b\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  dialogs.Files = {dir / "Missing.asm", dir / "B.asm"};
  w.AddToProject1Click();
  EXPECT_EQ(dialogs.Boxes.back().Text, "You must select an existing file...");
  w.AddToProject1Click();
  EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"A.pas", "B.asm"}));
  EXPECT_EQ(w.PageCount(), 1); // the added file opens in a page

  w.FileListBox->setCurrentRow(1);
  w.MoveFileUp();
  EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"B.asm", "A.pas"}));
  EXPECT_EQ(w.FileListBox->currentRow(), 0);
  w.MoveFileUp(); // the first stays first
  EXPECT_EQ(w.FileListBox->currentRow(), 0);

  w.FileListBox->setCurrentRow(1);
  w.FileListBoxDblClick(); // a bare name is taken from the project folder
  EXPECT_EQ(w.FileIsOpen(dir / "A.pas"), 1);

  w.FileListBox->setCurrentRow(0);
  w.RemoveFromProject1Click();
  EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"A.pas"}));
  EXPECT_EQ(Globals.ProjectList.size(), 5u);
}

TEST_F(WindowTest, ADeviceFileMissingFromLibStaysInTheProject) {
  const std::string project = dir / "P.prj";
  dir.Write("P.prj", "[General]\r\nCPU=Elsewhere.inc\r\n[Sources]\r\nSource1=Undefined\r\n");
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  EXPECT_EQ(w.cbCpuType->currentIndex(), -1);
  EXPECT_EQ(w.Edit2->text().toStdString(), "Elsewhere.inc");
  ASSERT_TRUE(Close());
  EXPECT_EQ(TIniFile(project).ReadString("General", "CPU", ""), "Elsewhere.inc");

  // A device chosen in the list is what the project keeps.
  ResetShared();
  TfmNewEditor& again = Open();
  again.LoadProject(project);
  again.cbCpuType->setCurrentIndex(0);
  again.SaveProject1Click();
  EXPECT_EQ(TIniFile(project).ReadString("General", "CPU", ""), "ATmega328P.inc");
}

// An empty or binary file chosen as a project, or named as the last project at start-up, is
// refused with a message; the window keeps what it had and never writes the file.
TEST_F(WindowTest, AFileThatIsNoProjectIsRefusedAndNeverWritten) {
  dir.Write("A.pas", "a\r\n");
  dir.Write("Empty.prj", "");
  const std::string binary("\x00\x01\xfe\xff[G\r\n\x00", 9);
  dir.Write("Bin.prj", binary);
  const std::string old = WriteProject("Old.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(old);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  for (const char* name : {"Empty.prj", "Bin.prj"}) {
    dialogs.Files = {dir / name};
    w.OpenProject1Click();
    ASSERT_FALSE(dialogs.Boxes.empty()) << name;
    EXPECT_EQ(dialogs.Boxes.back().Text, dir / name + " is not a project file (it has no [General], [Sources] or "
                                                      "[Editor] section); it was not opened");
    EXPECT_EQ(w.edProjectName->text().toStdString(), "Old");
    EXPECT_EQ(w.PageCount(), 1);
  }
  ASSERT_TRUE(Close());
  EXPECT_EQ(dir.Read("Empty.prj"), "");
  EXPECT_EQ(dir.Read("Bin.prj"), binary);

  // The settings name the empty file as the last project: the next start refuses it too, and
  // shut-down writes no project file.
  config.Write("quillon/Vantorix.ini", "[General]\r\nLastProject=Empty\r\nLastPath=" + dir.Path() + "\r\n");
  window.reset();
  ResetShared();
  dialogs.Boxes.clear();
  TfmNewEditor& again = Open();
  again.LoadLastProject();
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].Kind, TMessageBoxKind::Error);
  ASSERT_TRUE(Close());
  EXPECT_EQ(dir.Read("Empty.prj"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "Empty.Prj"));
}

// New Project (or Save Project As) into a folder that cannot be written says so and changes
// nothing: the previous project stays open with its pages, and the settings keep naming it.
TEST_F(WindowTest, AProjectFileThatCannotBeWrittenKeepsThePreviousProject) {
  dir.Write("A.pas", "a\r\n");
  dir.Write("NotAFolder", "");
  const std::string old =
      WriteProject("Old.prj", {"OutputFile=OldOut", "[Sources]", "Source1=A.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(old);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  const std::vector<std::string> list = Globals.ProjectList;
  for (const std::string& target : {dir / "missing/New.prj", dir / "NotAFolder/New.prj"}) {
    dialogs.Files = {target};
    w.NewProject1Click();
    ASSERT_FALSE(dialogs.Boxes.empty()) << target;
    EXPECT_EQ(dialogs.Boxes.back().Text, "Cannot write to " + ChangeFileExt(target, ".Prj"));
    EXPECT_EQ(Globals.ProjectList, list);
    EXPECT_EQ(w.edProjectName->text().toStdString(), "Old");
    EXPECT_EQ(w.edProjectPath->text().toStdString(), dir.Path());
    EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"A.pas"}));
    EXPECT_EQ(w.ebOutputFile->text().toStdString(), "OldOut");
    EXPECT_EQ(w.PageCount(), 1);
  }
  // Save Project As there fails the same way and keeps the project's name.
  dialogs.Files = {dir / "missing/Other.prj"};
  w.SaveProjectAs1Click();
  EXPECT_EQ(dialogs.Boxes.back().Text, "Cannot write to " + dir / "missing/Other.Prj");
  EXPECT_EQ(Globals.ProjectList, list);
  EXPECT_EQ(w.edProjectName->text().toStdString(), "Old");

  ASSERT_TRUE(Close());
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  const TIniFile settings(UserIni());
  EXPECT_EQ(settings.ReadString("General", "LastProject", ""), "Old");
  EXPECT_EQ(settings.ReadString("General", "LastPath", ""), dir.Path());
  EXPECT_EQ(TIniFile(old).ReadString("Editor", "Source1", ""), "A.pas");
}

// The file dialogs start in the last project's folder; without one in the program folder, or
// in the home folder when the program folder cannot be written (an installed program).
TEST_F(WindowTest, FileDialogsStartWhereTheUserCanWork) {
  dir.Write("NotAFolder", "");
  SetExeDir(dir / "NotAFolder/program/");
  TfmNewEditor& w = Open();
  w.NewProject1Click();
  w.NewFile1Click();
  w.OpenProject1Click();
  const std::string home = IncludeTrailingSeparator(QDir::homePath().toStdString());
  EXPECT_EQ(dialogs.Folders, (std::vector<std::string>{home, home, home}));

  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=Undefined"});
  w.LoadProject(project);
  dialogs.Folders.clear();
  w.NewProject1Click();
  w.OpenFile1Click();
  w.Mainfile1Click();
  EXPECT_EQ(dialogs.Folders, (std::vector<std::string>{dir.Path(), dir.Path(), dir.Path()}));

  // A writable program folder is where a first start begins.
  window.reset();
  ResetShared();
  SetExeDir(exeDir.Path());
  dialogs.Folders.clear();
  TfmNewEditor& writable = Open();
  writable.NewProject1Click();
  EXPECT_EQ(dialogs.Folders, (std::vector<std::string>{exeDir.Path()}));
}

// No action writes the project into an existing file that is not a project (the test of Open
// Project): Save Project after start-up refused the last project, Save Project As and New Project
// onto such a file, shut-down after another program replaced the project file. Each says why and
// leaves the file as it was.
TEST_F(WindowTest, NoActionWritesTheProjectIntoAFileThatIsNoProject) {
  std::string junk(3000, '\0');
  uint32_t seed = 12345;
  for (char& c : junk) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  const auto refusal = [&](const std::string& name) {
    return (dir / name) + " is not a project file (it has no [General], [Sources] or [Editor] section); the "
                          "project was not saved to it";
  };
  dir.Write("Junk.prj", junk);
  dir.Write("Notes.Prj", "my notes\r\n");
  config.Write("quillon/Vantorix.ini", "[General]\r\nLastProject=Junk\r\nLastPath=" + dir.Path() + "\r\n");
  TfmNewEditor& w = Open();
  w.LoadLastProject();
  w.SaveCurrentProject();
  EXPECT_EQ(dialogs.Boxes.back().Text, refusal("Junk.prj"));
  EXPECT_EQ(dir.Read("Junk.prj"), junk);

  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=Undefined"});
  w.LoadProject(project);
  // The name chosen is the project's with ".Prj": "Notes" (no extension) writes Notes.Prj.
  for (const std::string& chosen : {dir / "Junk.prj", dir / "Notes"}) {
    SCOPED_TRACE(chosen);
    const std::string file = ExtractFileName(chosen) == "Notes" ? "Notes.Prj" : "Junk.prj";
    dialogs.Files = {chosen};
    w.SaveProjectAs1Click();
    EXPECT_EQ(dialogs.Boxes.back().Text, refusal(file));
    EXPECT_EQ(w.edProjectName->text().toStdString(), "P");
    dialogs.Files = {chosen};
    w.NewProject1Click();
    EXPECT_EQ(dialogs.Boxes.back().Text, refusal(file));
    EXPECT_EQ(w.edProjectName->text().toStdString(), "P");
    EXPECT_EQ(ProjectName(), "P");
  }
  EXPECT_TRUE(dialogs.Questions.empty());
  EXPECT_EQ(dir.Read("Junk.prj"), junk);
  EXPECT_EQ(dir.Read("Notes.Prj"), "my notes\r\n");

  // The overwrite question is about the file that is written, whatever extension was typed.
  dialogs.Files = {dir / "P.txt"};
  w.SaveProjectAs1Click();
  EXPECT_EQ(dialogs.Questions, std::vector<std::string>{"Project file exists. Overwrite ?"});

  dir.Write("P.prj", junk);
  ASSERT_TRUE(Close());
  EXPECT_EQ(dialogs.Boxes.back().Text, refusal("P.prj"));
  EXPECT_EQ(dir.Read("P.prj"), junk);
}
