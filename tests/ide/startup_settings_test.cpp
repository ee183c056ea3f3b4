// Start-up, shut-down and the settings file, through the real main window.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <QTabWidget>

namespace {

// Size of the primary screen's whole geometry, used to work out where a 900 by 800 window is
// centred.
QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

} // namespace

TEST_F(WindowTest, FirstStartWithoutSettingsIsCentredWithDefaults) {
  TfmNewEditor& w = Open();
  // Shown, the window keeps its size: the layout fits 900 pixels.
  w.show();
  EXPECT_EQ(w.width(), 900);
  EXPECT_EQ(w.height(), 800);
  // Centred means that on a 1920 by 1080 screen the window goes to 960 - 450 = 510 across and 540
  // - 400 = 140 down.
  EXPECT_EQ(w.x(), ScreenSize().width() / 2 - 450);
  EXPECT_EQ(w.y(), ScreenSize().height() / 2 - 400);
  // Without settings, the project list holds just the default name Project1 and the program's
  // folder.
  EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"Project1", exeDir.Path()}));
  // The list shows the project's sources; the last project's name and folder are none.
  EXPECT_TRUE(ListItems(w.FileListBox).empty());
  EXPECT_EQ(w.windowTitle().toStdString().rfind("Vantor ", 0), 0u);
  EXPECT_EQ(w.ModePages->currentIndex(), 0);
  EXPECT_EQ(w.ModePages->tabText(0).toStdString(), "Project");
  EXPECT_EQ(w.ModePages->tabText(1).toStdString(), "Editor");
  EXPECT_EQ(w.StatusPanels[0]->text().toStdString(), "00 : 00");
  EXPECT_EQ(w.PageCount(), 0);
  // No style is selected at first, although the list is filled.
  EXPECT_EQ(w.cbStyles->currentIndex(), -1);
  EXPECT_GT(w.cbStyles->count(), 0);
  // The device list holds the .inc files of Lib, nothing else.
  ASSERT_EQ(w.cbCpuType->count(), 1);
  EXPECT_EQ(w.cbCpuType->itemText(0).toStdString(), "ATmega328P.inc");
  // A Default folder exists under the program's folder after start-up.
  EXPECT_TRUE(DirectoryExists(exeDir / "Default"));
  // Colours and font of a settings file without them.
  EXPECT_EQ(w.BackgroundColor, QColor(0x33, 0x33, 0x33));
  EXPECT_TRUE(QFontInfo(w.EditorFont).fixedPitch()) << w.EditorFont.family().toStdString();
  EXPECT_EQ(w.EditorFont.pointSize(), 10);
  // The message lines stand in columns.
  EXPECT_TRUE(QFontInfo(w.MessageMemo->font()).fixedPitch())
      << QFontInfo(w.MessageMemo->font()).family().toStdString();
  // Default highlighter colours; Asm (208,145,0) is what SaveEditorColors later writes as 37328.
  EXPECT_EQ(w.SynPascal->Color(TTokenClass::Keyword), QColor(255, 227, 173));
  EXPECT_EQ(w.SynPascal->Color(TTokenClass::Asm), QColor(208, 145, 0));
  // No project file is looked for under the default name.
  w.LoadLastProject();
  // Still two entries: no sources were added.
  EXPECT_EQ(Globals.ProjectList.size(), 2u);
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(WindowTest, StoredPlacementIsRestoredButNeverBelow900By800NorOffTheScreen) {
  // Expectations are of the frame the window shows on the screen's area, given its margins.
  using TExpected = std::function<QRect(const QRect& area, const QMargins& frame)>;
  // at() builds an expectation from the client rectangle: the frame adds the window margins to the
  // width and height, and the position stays as given.
  const auto at = [](int left, int top, int width, int height) -> TExpected {
    return [=](const QRect&, const QMargins& m) {
      return QRect(left, top, width + m.left() + m.right(), height + m.top() + m.bottom());
    };
  };
  // For sizes that do not fit, the frame must fill exactly the available area.
  const TExpected wholeArea = [](const QRect& area, const QMargins&) { return area; };
  struct Case {
    const char* name;
    const char* main;
    TExpected expected;
  };
  // Traces: 640 by 480 is raised to 900 by 800 at its own place, and 1200 by 700 keeps its width
  // and gets the height 800. A Left or Width that is not a number falls back, the width to 900 and
  // the left edge to the horizontal centre, while Top=0 and Height=1000 stand.
  const Case cases[] = {
      {"small size", "Left=10\r\nTop=20\r\nWidth=640\r\nHeight=480\r\n", at(10, 20, 900, 800)},
      {"wide but low", "Left=5\r\nTop=6\r\nWidth=1200\r\nHeight=700\r\n", at(5, 6, 1200, 800)},
      {"large", "Left=0\r\nTop=0\r\nWidth=1300\r\nHeight=1000\r\n", at(0, 0, 1300, 1000)},
      {"not a number", "Left=x\r\nTop=0\r\nWidth=wide\r\nHeight=1000\r\n",
       at(ScreenSize().width() / 2 - 450, 0, 900, 1000)},
      // The centre is that of the size the window opens with.
      {"no size", "Width=0\r\nHeight=-100\r\n",
       at(ScreenSize().width() / 2 - 450, ScreenSize().height() / 2 - 400, 900, 800)},
      // Sizes no window can have are cut to the screen's area, frame included.
      {"oversized", "Left=16777215\r\nTop=-5000\r\nWidth=16777215\r\nHeight=16777215\r\n", wholeArea},
      {"larger than the screen, centred", "Width=5000\r\nHeight=3000\r\n", wholeArea},
      // A place off the screen (a monitor since unplugged) is brought onto it, title bar and all.
      {"left of and below the screen", "Left=-5000\r\nTop=99999\r\n",
       [](const QRect& area, const QMargins& m) {
         // QRect::bottom() is top + height - 1, so bottom() + 1 - height puts the frame's last row
         // on the area's last row.
         const QSize framed(900 + m.left() + m.right(), 800 + m.top() + m.bottom());
         return QRect(QPoint(area.left(), area.bottom() + 1 - framed.height()), framed);
       }},
      {"right of and above the screen", "Left=99999\r\nTop=-5000\r\n",
       [](const QRect& area, const QMargins& m) {
         // In the same way, right() + 1 - width puts the frame flush with the area's right edge.
         const QSize framed(900 + m.left() + m.right(), 800 + m.top() + m.bottom());
         return QRect(QPoint(area.right() + 1 - framed.width(), area.top()), framed);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    // Each case writes its own [Main] section into the settings file in the program's folder
    // before the window opens.
    exeDir.Write("Vantorix.ini", std::string("[Main]\r\n") + c.main);
    TfmNewEditor& w = Open();
    w.show();
    ASSERT_NE(w.windowHandle(), nullptr);
    const QRect area = w.screen()->availableGeometry();
    // The margins are read from the shown window, so the expectation follows whatever frame the
    // window manager draws.
    EXPECT_EQ(w.frameGeometry(), c.expected(area, w.windowHandle()->frameMargins()));
    // Every case must end with the whole frame on the screen's available area.
    EXPECT_TRUE(area.contains(w.frameGeometry()));
  }
}

TEST_F(WindowTest, AMaximisedWindowIsRememberedWithThePlaceItIsRestoredTo) {
  // Maximized=1 with a stored place and size: the window opens maximised and so wider than 1000.
  exeDir.Write("Vantorix.ini", "[Main]\r\nLeft=30\r\nTop=40\r\nWidth=1000\r\nHeight=850\r\nMaximized=1\r\n");
  TfmNewEditor& w = Open();
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.isMaximized());
  EXPECT_GT(w.width(), 1000);
  ASSERT_TRUE(Close());
  // What is stored is the restored geometry, 30,40 at 1000 by 850, not the maximised size.
  const TIniFile ini(UserIni());
  EXPECT_EQ(ini.ReadInteger("Main", "Maximized", -1), 1);
  EXPECT_EQ(ini.ReadInteger("Main", "Left", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Main", "Top", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Main", "Width", -1), 1000);
  EXPECT_EQ(ini.ReadInteger("Main", "Height", -1), 850);

  // Restored, moved and maximised again: stored with the place it was moved to.
  ResetShared();
  TfmNewEditor& again = Open();
  again.show();
  // showNormal returns to the stored place, which shows that the restored geometry was kept while
  // maximised.
  again.showNormal();
  QApplication::processEvents();
  EXPECT_EQ(again.pos(), QPoint(30, 40));
  EXPECT_EQ(again.size(), QSize(1000, 850));
  again.move(50, 60);
  // After the move the window is maximised again; the stored place becomes 50,60 and the width
  // stays 1000.
  again.showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(Close());
  const TIniFile moved(UserIni());
  EXPECT_EQ(moved.ReadInteger("Main", "Maximized", -1), 1);
  EXPECT_EQ(moved.ReadInteger("Main", "Left", -1), 50);
  EXPECT_EQ(moved.ReadInteger("Main", "Top", -1), 60);
  EXPECT_EQ(moved.ReadInteger("Main", "Width", -1), 1000);

  // Not maximised: as it stands.
  ResetShared();
  // This start reads the settings just written, so Left 50 and Height 850 come back and are stored
  // again with Maximized 0.
  TfmNewEditor& normal = Open();
  normal.show();
  normal.showNormal();
  QApplication::processEvents();
  ASSERT_TRUE(Close());
  const TIniFile restored(UserIni());
  EXPECT_EQ(restored.ReadInteger("Main", "Maximized", -1), 0);
  EXPECT_EQ(restored.ReadInteger("Main", "Left", -1), 50);
  EXPECT_EQ(restored.ReadInteger("Main", "Height", -1), 850);
}

TEST_F(WindowTest, StoredColoursAndFontReachOpenPagesAndTheMessagePanel) {
  // No Font section: the font keeps its default while the colours come from the file.
  // A style as well: the panel keeps the editor colours under it.
  exeDir.Write("Vantorix.ini",
               "[General]\r\nStyle=fusion\r\n[Color]\r\nKeyword=255\r\nBackground=65280\r\nIdentifier=16711680\r\n");
  dir.Write("A.pas", "PROGRAM A; BEGIN END.\r\n");
  TfmNewEditor& w = Open();
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  QsciLexer* lexer = w.Page(0)->SynEdit()->lexer();
  ASSERT_NE(lexer, nullptr);
  // Stored colours keep red in the low byte, as QColor(1,2,3) written as 0x030201 below shows: 255
  // is pure red, 65280 (0xFF00) pure green and 16711680 (0xFF0000) pure blue.
  EXPECT_EQ(lexer->color(static_cast<int>(TTokenClass::Keyword)), QColor(255, 0, 0));
  EXPECT_EQ(lexer->paper(static_cast<int>(TTokenClass::Keyword)), QColor(0, 255, 0));
  // Without a Font section the page uses the window's editor font at the default size 10.
  EXPECT_EQ(lexer->font(static_cast<int>(TTokenClass::Keyword)).family(), w.EditorFont.family());
  EXPECT_EQ(lexer->font(static_cast<int>(TTokenClass::Keyword)).pointSize(), 10);
  EXPECT_EQ(w.cbStyles->currentText().toStdString(), "Fusion");
  // The message panel takes the Background colour as its base and, as the blue shows, the
  // Identifier colour as its text, even under the Fusion style.
  EXPECT_EQ(w.MessageMemo->palette().color(QPalette::Base), QColor(0, 255, 0));
  EXPECT_EQ(w.MessageMemo->palette().color(QPalette::Text), QColor(0, 0, 255));

  // A colour changed on the shared highlighter shows on every page; the stored one comes back
  // with LoadEditorColors, and SaveEditorColors keeps the change.
  w.SynPascal->SetColor(TTokenClass::Keyword, QColor(1, 2, 3));
  EXPECT_EQ(lexer->color(static_cast<int>(TTokenClass::Keyword)), QColor(1, 2, 3));
  // LoadEditorColors reads the file again, which replaces the changed colour.
  w.LoadEditorColors();
  EXPECT_EQ(lexer->color(static_cast<int>(TTokenClass::Keyword)), QColor(255, 0, 0));
  w.SynPascal->SetColor(TTokenClass::Keyword, QColor(1, 2, 3));
  w.EditorFont = QFont("Courier New", 12);
  w.SaveEditorColors();
  const TIniFile ini(UserIni());
  EXPECT_EQ(ini.ReadInteger("Color", "Keyword", 0), 0x030201);
  // Background stays 65280, as it was read.
  EXPECT_EQ(ini.ReadInteger("Color", "Background", 0), 65280);
  EXPECT_EQ(ini.ReadString("Font", "Name", ""), "Courier New");
  EXPECT_EQ(ini.ReadInteger("Font", "Size", 0), 12);
  // Asm is not in the file and is written with its default (208,145,0): 208 + 145 * 256 = 37328.
  EXPECT_EQ(ini.ReadInteger("Color", "Asm", 0), 37328);
}

TEST_F(WindowTest, TheEditorFontIsAnInstalledOneAndMonospacedWhenTheStoredOneIsMissing) {
  struct Case {
    const char* name;
    const char* font; // section Font of the settings file
    bool monospaced;  // else the stored family itself
    int size;
  };
  // A missing family gives an installed monospaced one at the stored size, while DejaVu Sans,
  // which this test expects to be installed, is kept although it is proportional. Sizes of 100000
  // and -4 come out as 72 and 6.
  const Case cases[] = {
      {"the default, not installed here", "", true, 10},
      {"a font of another system", "[Font]\r\nName=No Such Font\r\nSize=13\r\n", true, 13},
      // A proportional font the user chose and has stays the user's choice.
      {"an installed font", "[Font]\r\nName=DejaVu Sans\r\nSize=9\r\n", false, 9},
      // Sizes that draw no characters are brought to the nearest that does.
      {"a size no text has", "[Font]\r\nName=DejaVu Sans\r\nSize=100000\r\n", false, 72},
      {"no size", "[Font]\r\nName=No Such Font\r\nSize=-4\r\n", true, 6},
  };
  // One source file serves every case; only the settings change.
  dir.Write("A.pas", "begin end.\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    exeDir.Write("Vantorix.ini", c.font);
    TfmNewEditor& w = Open();
    ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
    const QFont pageFont = w.Page(0)->SynEdit()->lexer()->font(static_cast<int>(TTokenClass::Keyword));
    // The window's font and the font the page's lexer uses are checked alike, so the page got the
    // font the window settled on.
    for (const QFont& font : {w.EditorFont, pageFont}) {
      const QFontInfo shown(font);
      // The family must be installed and must be the one QFontInfo resolves to, so no substitution
      // took place.
      EXPECT_TRUE(QFontDatabase::hasFamily(font.family())) << font.family().toStdString();
      EXPECT_EQ(shown.family(), font.family());
      EXPECT_EQ(font.pointSize(), c.size);
      if (c.monospaced)
        EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
      else
        EXPECT_EQ(font.family().toStdString(), "DejaVu Sans");
    }
  }
}

TEST_F(WindowTest, ShutDownWritesTheSettingsWhichTheNextStartReads) {
  const std::string project = WriteProject(
      "Three.Prj", {"[Sources]", "Source1=A.pas", "Source2=B.asm", "Source3=Runtime.Asm", "Source4=Undefined"});
  // The settings file is put in the user's configuration folder with a comment line, a PrinterFont
  // section that must come back untouched, and an old Sources list.
  config.Write("quillon/Vantorix.ini", "; kept\r\n[General]\r\nLastProject=Three\r\nLastPath=" + dir.Path() +
                                           "\r\n[PrinterFont]\r\nName=Times\r\nSize=12\r\n[Sources]\r\nSource1=x\r\n"
                                           "Source2=y\r\nSource3=z\r\nSource4=w\r\nSource5=Undefined\r\n");
  TfmNewEditor& w = Open();
  w.LoadLastProject();
  // Seven entries show that the project was loaded before shut-down.
  ASSERT_EQ(Globals.ProjectList.size(), 7u);
  w.move(30, 40);
  w.resize(1000, 900);
  ASSERT_TRUE(Close());

  const TIniFile ini(UserIni());
  // The comment line stays the first line of the file written at shut-down.
  EXPECT_EQ(ini.Lines().front(), "; kept");
  EXPECT_EQ(ini.ReadString("General", "LastProject", ""), "Three");
  EXPECT_EQ(ini.ReadString("General", "LastPath", ""), dir.Path());
  EXPECT_NE(ini.ReadString("General", "Style", NoStyleName), NoStyleName);
  EXPECT_EQ(ini.ReadInteger("Main", "Left", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Main", "Top", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Main", "Width", -1), 1000);
  EXPECT_EQ(ini.ReadInteger("Main", "Height", -1), 900);
  EXPECT_EQ(ini.ReadString("PrinterFont", "Name", ""), "Times");
  EXPECT_EQ(ini.ReadInteger("PrinterFont", "Size", 0), 12);
  // Sources now carries the project's list, replacing the old x, z and w.
  EXPECT_EQ(ini.ReadString("Sources", "Source1", ""), "A.pas");
  EXPECT_EQ(ini.ReadString("Sources", "Source3", ""), "Runtime.Asm");
  EXPECT_EQ(ini.ReadString("Sources", "Source4", ""), "Undefined");
  // No page was open, so the Editor list is only its Undefined end.
  EXPECT_EQ(ini.ReadString("Editor", "Source1", ""), "Undefined");
  // The project file was written at shut-down too.
  EXPECT_EQ(TIniFile(project).ReadString("Editor", "Source1", ""), "Undefined");

  // The next start finds everything where it was left, the style included.
  ResetShared();
  TfmNewEditor& again = Open();
  EXPECT_EQ(again.x(), 30);
  EXPECT_EQ(again.width(), 1000);
  // Without LoadLastProject the list holds only the last project's name and folder.
  EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"Three", dir.Path()}));
  // The style written at shut-down is selected again.
  EXPECT_EQ(again.cbStyles->currentText().toStdString(), ini.ReadString("General", "Style", ""));
}

TEST_F(WindowTest, StartUpOpensTheLastProjectWithItsPagesAndOptions) {
  dir.Write("Main.pas", "PROGRAM Main;\r\nBEGIN\r\nEND.\r\n");
  dir.Write("Lib.asm", "\tCODE\r\n\tNOP\r\n\tNOP\r\n\tEND\r\n");
  // The Editor entries give each page's file and line; Gone.pas does not exist, and Current=0
  // picks the first page.
  WriteProject("Last.prj", {"HasMult=1", "IncludePAS=0", "MainFileName=" + (dir / "Main.pas"), "OutputFile=OUT",
                            "[Sources]", "Source1=Main.pas", "Source2=Lib.asm", "Source3=Undefined", "[Editor]",
                            "Source1=" + (dir / "Main.pas"), "PosY1=2", "Source2=" + (dir / "Lib.asm"), "PosY2=3",
                            "Source3=" + (dir / "Gone.pas"), "PosY3=1", "Current=0", "Source4=Undefined"});
  exeDir.Write("Vantorix.ini", "[General]\r\nLastProject=Last\r\nLastPath=" + dir.Path() + "\r\n");
  TfmNewEditor& w = Open();
  w.LoadLastProject();
  ASSERT_EQ(w.PageCount(), 2); // the missing file is skipped without a word
  EXPECT_TRUE(dialogs.Boxes.empty());
  EXPECT_EQ(w.EditorPages->currentIndex(), 0);
  EXPECT_EQ(w.Page(0)->GetLineNumber(), 2);
  EXPECT_EQ(w.Page(1)->GetLineNumber(), 3);
  EXPECT_EQ(w.EditorPages->tabText(1).toStdString(), "Lib.asm");
  EXPECT_EQ(w.edProjectName->text().toStdString(), "Last");
  // The project names no CPU, and both fields show the one device the list holds.
  EXPECT_EQ(w.Edit2->text().toStdString(), "ATmega328P.inc");
  EXPECT_EQ(w.cbCpuType->currentText().toStdString(), "ATmega328P.inc");
  EXPECT_EQ(w.ebMainFile->text().toStdString(), "Main.pas");
  EXPECT_EQ(w.ebOutputFile->text().toStdString(), "OUT");
  // The project's sources appear by file name, in order.
  EXPECT_EQ(ListItems(w.FileListBox), (std::vector<std::string>{"Main.pas", "Lib.asm"}));
  EXPECT_TRUE(w.cbHasMult->isChecked());
  EXPECT_FALSE(w.cbIncludePascal->isChecked());
  // Tiny is not set in the project and stays off.
  EXPECT_FALSE(w.cbTiny->isChecked());

  // For a human eye: both tabs as the user sees them.
  QDir().mkpath(QUILLON_SCREENSHOT_DIR);
  // The window is shown first so that the grabs render it laid out.
  w.show();
  w.grab().save(QString(QUILLON_SCREENSHOT_DIR) + "/project_tab.png");
  w.ModePages->setCurrentIndex(1);
  // A message line is added so that the editor tab's screenshot shows the message panel in use.
  w.AddMessage("Compile: " + (dir / "Main.pas"));
  w.grab().save(QString(QUILLON_SCREENSHOT_DIR) + "/editor_tab.png");
}

TEST_F(WindowTest, ALastProjectThatCannotBeOpenedListsNoFiles) {
  struct Case {
    const char* name;
    const char* contents; // of Junk.prj; nullptr: no such file
  };
  // An absent file and a file with no project content should both leave the source list empty.
  const Case cases[] = {{"no project file", nullptr}, {"not a project", "just some text\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    // The file is removed first, since the previous case may have written it.
    std::filesystem::remove(dir / "Junk.prj");
    if (c.contents != nullptr)
      dir.Write("Junk.prj", c.contents);
    exeDir.Write("Vantorix.ini", "[General]\r\nLastProject=Junk\r\nLastPath=" + dir.Path() + "\r\n");
    TfmNewEditor& w = Open();
    w.LoadLastProject();
    // The list keeps the name and folder from the settings and gains no sources.
    EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"Junk", dir.Path()}));
    EXPECT_TRUE(ListItems(w.FileListBox).empty());
  }
}

TEST_F(WindowTest, ClosingSavesModifiedPagesWithoutAQuestion) {
  dir.Write("A.pas", "one\r\n");
  dir.Write("B.pas", "two\r\n");
  const std::string project = WriteProject("P.prj", {"[Sources]", "Source1=A.pas", "Source2=Undefined"});
  TfmNewEditor& w = Open();
  w.LoadProject(project);
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  ASSERT_TRUE(w.NewEditor(dir / "B.pas", 1, TEditorAction::eaLoadFile));
  w.Page(0)->SynEdit()->setText("changed one");
  w.Page(1)->SynEdit()->setText("changed two");
  w.Page(1)->SetCaretPosition(1, 1);
  ASSERT_TRUE(Close());
  EXPECT_TRUE(dialogs.Questions.empty());
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_EQ(dir.Read("A.pas"), "changed one");
  EXPECT_EQ(dir.Read("B.pas"), "changed two");
  const TIniFile ini(project);
  // Editor entries are stored as names relative to the project folder, although the pages were
  // opened with full paths.
  EXPECT_EQ(ini.ReadString("Editor", "Source1", ""), "A.pas");
  EXPECT_EQ(ini.ReadString("Editor", "Source2", ""), "B.pas");
  // Current records the second page, B.pas, the one opened last.
  EXPECT_EQ(ini.ReadInteger("Editor", "Current", -1), 1);
  // The list ends with Undefined after the two pages.
  EXPECT_EQ(ini.ReadString("Editor", "Source3", ""), "Undefined");
}

TEST_F(WindowTest, WithoutAProjectShutDownWritesNoProjectFile) {
  TfmNewEditor& w = Open();
  (void)w;
  ASSERT_TRUE(Close());
  // The settings file is written even without a project, but no Project1.Prj is written for the
  // default name.
  EXPECT_TRUE(FileExists(UserIni()));
  EXPECT_FALSE(FileExists(exeDir / "Project1.Prj"));
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(WindowTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses) {
  // A folder at the settings file's path makes every write to it fail.
  std::filesystem::create_directories(UserIni());
  TfmNewEditor& w = Open();
  w.SaveEditorColors();
  ASSERT_TRUE(Close());
  // Two boxes with the same text: one from SaveEditorColors and one from shut-down.
  ASSERT_EQ(dialogs.Boxes.size(), 2u);
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_EQ(box.Text, "Cannot write to " + UserIni());
}

// A settings file with text but no section (binary data, another program's file) is not written
// over: shut-down and the colours say why and leave it as it is. An empty one is filled.
TEST_F(WindowTest, ASettingsFileThatIsNoIniFileIsNeverWrittenOver) {
  // The length 16 is passed so that the zero bytes inside the literal stay part of the string.
  const std::string binary("\x7F"
                           "ELF\x02\x01\x01\x00\x00=\r\n\x00\xFF\xFE",
                           16);
  config.Write("quillon/Vantorix.ini", binary);
  TfmNewEditor& w = Open();
  w.SaveEditorColors();
  ASSERT_TRUE(Close());
  // One box from SaveEditorColors and one from shut-down, both giving the reason.
  ASSERT_EQ(dialogs.Boxes.size(), 2u);
  for (const TScriptedDialogs::TBox& box : dialogs.Boxes)
    EXPECT_EQ(box.Text,
              UserIni() + " is not a settings file (it has no section); the settings were not saved to it");
  // The file still holds the same bytes as before.
  EXPECT_EQ(config.Read("quillon/Vantorix.ini"), binary);

  // An empty file has no text, so it counts as writable; shut-down fills it, here with the default
  // width 900.
  config.Write("quillon/Vantorix.ini", "");
  ResetShared();
  // The boxes from the first start are cleared so that the check counts only this one.
  dialogs.Boxes.clear();
  Open();
  ASSERT_TRUE(Close());
  EXPECT_TRUE(dialogs.Boxes.empty());
  EXPECT_EQ(TIniFile(UserIni()).ReadInteger("Main", "Width", 0), 900);
}
