// The editor options window as Tools > Editor Options runs it, the style choice and which
// actions the tab shown and the open pages enable.
#include "tests/ide/window_fixture.h"

#include "ide/core/ini_file.h"
#include "ide/options_window.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

class OptionsWindowTest : public WindowTest {
protected:
  // Opens the window with one page and runs Tools > Editor Options: `inWindow` acts on the
  // options window, whose colour dialog answers `color` (Cancel when invalid) and whose font
  // dialog answers `font`; the window closes with OK when `ok`.
  void RunOptions(const std::function<void(TEditorOptions&)>& inWindow, bool ok) {
    TEditorOptions& options = *window->EditorOptions;
    options.ColorDialog = [this](QColor& c) {
      ++colorDialogs;
      if (!color.isValid())
        return false;
      c = color;
      return true;
    };
    options.FontDialog = [this](QFont& f) {
      fontStart = f;
      f = font;
      return true;
    };
    options.RunModal = [&](TEditorOptions& o) {
      inWindow(o);
      return ok ? QDialog::Accepted : QDialog::Rejected;
    };
    window->miEditorOptions->trigger();
  }

  static void ClickEntry(TEditorOptions& options, const char* caption) {
    const QList<QListWidgetItem*> items = options.ListBox1->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    options.ListBox1->setCurrentItem(items[0]);
    options.ListBox1Click();
  }

  TfmEditorFrame& OpenPage() {
    TfmNewEditor& w = Open();
    dir.Write("A.pas", "begin end.\r\n");
    EXPECT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
    return *w.Page(0);
  }

  TIniFile Ini() const { return TIniFile(UserIni()); }

  QColor color;
  QFont font;
  QFont fontStart;
  int colorDialogs = 0;
};

TEST_F(OptionsWindowTest, TheWindowShowsTheSampleAndTheTokenClasses) {
  Open();
  TEditorOptions& options = *window->EditorOptions;
  EXPECT_EQ(options.windowTitle().toStdString(), "EditorOptions");
  QStringList entries;
  for (int i = 0; i < options.ListBox1->count(); ++i)
    entries << options.ListBox1->item(i)->text();
  EXPECT_EQ(entries.join(',').toStdString(),
            "Assembly,Character,Comment,Directive,Float,Hex,Identifier,Keyword,Number,String,Symbol,Background");
  QsciScintilla* sample = options.SynEdit1->SynEdit();
  EXPECT_TRUE(sample->isReadOnly());
  EXPECT_EQ(sample->lines(), 16);
  EXPECT_EQ(sample->text(0).toStdString(), "{ Syntax Highlighting }\n");
  EXPECT_EQ(sample->text(15).toStdString(), "   end");

  // Showing the window gives the sample the editor background and font.
  window->BackgroundColor = QColor(1, 2, 3);
  window->EditorFont = QFont("Courier New", 14);
  options.FormShow();
  EXPECT_EQ(sample->lexer()->paper(0), QColor(1, 2, 3));
  EXPECT_EQ(sample->lexer()->font(0).pointSize(), 14);

  // No selection: a click does nothing.
  options.ListBox1->setCurrentRow(-1);
  options.ColorDialog = [this](QColor&) { return ++colorDialogs, false; };
  options.ListBox1Click();
  EXPECT_EQ(colorDialogs, 0);
}

TEST_F(OptionsWindowTest, ColoursShowLiveAndOnlyOkKeepsThem) {
  TfmEditorFrame& page = OpenPage();
  const QColor stored = window->SynPascal->Color(TTokenClass::Keyword);
  color = QColor(255, 0, 0);

  // Cancel: shown while the window is open, undone afterwards, nothing stored.
  RunOptions(
      [&](TEditorOptions& o) {
        ClickEntry(o, "Keyword");
        EXPECT_EQ(window->SynPascal->Color(TTokenClass::Keyword), QColor(255, 0, 0));
        EXPECT_EQ(o.SynEdit1->SynEdit()->lexer()->color(static_cast<int>(TTokenClass::Keyword)), QColor(255, 0, 0));
        EXPECT_EQ(page.SynEdit()->lexer()->color(static_cast<int>(TTokenClass::Keyword)), QColor(255, 0, 0));
      },
      false);
  EXPECT_EQ(window->SynPascal->Color(TTokenClass::Keyword), stored);
  EXPECT_EQ(page.SynEdit()->lexer()->color(static_cast<int>(TTokenClass::Keyword)), stored);
  EXPECT_EQ(Ini().ReadString("Color", "Keyword", "none"), "none");

  // OK: stored as the colour number, and the pages keep it.
  RunOptions([&](TEditorOptions& o) { ClickEntry(o, "Keyword"); }, true);
  EXPECT_EQ(Ini().ReadInteger("Color", "Keyword", 0), 255);
  EXPECT_EQ(page.SynEdit()->lexer()->color(static_cast<int>(TTokenClass::Keyword)), QColor(255, 0, 0));

  // Cancel in the colour dialog changes nothing; entries map to their own attribute.
  color = QColor();
  RunOptions([&](TEditorOptions& o) { ClickEntry(o, "Float"); }, true);
  EXPECT_EQ(colorDialogs, 3);
  EXPECT_EQ(Ini().ReadInteger("Color", "Float", 0), 7829503);
  color = QColor(0, 0, 128);
  RunOptions([&](TEditorOptions& o) { ClickEntry(o, "Assembly"); }, true);
  EXPECT_EQ(Ini().ReadInteger("Color", "Asm", 0), 0x800000);
  EXPECT_EQ(Ini().ReadInteger("Color", "Keyword", 0), 255);
}

TEST_F(OptionsWindowTest, TheColourDialogOpensOnTheEntrysCurrentColour) {
  Open();
  TEditorOptions& options = *window->EditorOptions;
  window->SynPascal->SetColor(TTokenClass::Keyword, QColor(1, 2, 3));
  window->BackgroundColor = QColor(4, 5, 6);
  const std::pair<const char*, QColor> entries[] = {{"Keyword", QColor(1, 2, 3)},
                                                    {"Background", QColor(4, 5, 6)}};
  for (const auto& [entry, current] : entries) {
    SCOPED_TRACE(entry);
    // The platform's own dialog: its colour is read while it is open, then it is cancelled.
    QColor shown;
    QTimer::singleShot(0, [&shown] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QColorDialog*>(modal))
        shown = dialog->currentColor();
      if (modal != nullptr)
        modal->close();
    });
    ClickEntry(options, entry);
    EXPECT_EQ(shown, current);
  }
  EXPECT_EQ(window->SynPascal->Color(TTokenClass::Keyword), QColor(1, 2, 3));
  EXPECT_EQ(window->BackgroundColor, QColor(4, 5, 6));
}

TEST_F(OptionsWindowTest, BackgroundAndFontReachEveryPageAndThePanel) {
  TfmEditorFrame& page = OpenPage();
  const QString startFamily = window->EditorFont.family();
  color = QColor(0, 0x40, 0);
  font = QFont("DejaVu Sans Mono", 12);
  font.setBold(true);
  RunOptions(
      [&](TEditorOptions& o) {
        ClickEntry(o, "Background");
        EXPECT_EQ(o.SynEdit1->SynEdit()->lexer()->paper(0), QColor(0, 0x40, 0));
        o.btnFont->click();
        EXPECT_EQ(o.SynEdit1->SynEdit()->lexer()->font(0).pointSize(), 12);
      },
      true);
  EXPECT_EQ(fontStart.family(), startFamily) << "the font dialog starts with the editor's font";
  // ... which is one the system has, so the dialog can show it.
  EXPECT_TRUE(QFontDatabase::hasFamily(fontStart.family())) << fontStart.family().toStdString();
  EXPECT_TRUE(QFontInfo(fontStart).fixedPitch());
  EXPECT_EQ(Ini().ReadInteger("Color", "Background", 0), 0x4000);
  EXPECT_EQ(Ini().ReadString("Font", "Name", ""), "DejaVu Sans Mono");
  EXPECT_EQ(Ini().ReadInteger("Font", "Size", 0), 12);
  // Only name and size are kept: the pages show the font without bold.
  EXPECT_EQ(page.SynEdit()->lexer()->font(0).pointSize(), 12);
  EXPECT_FALSE(page.SynEdit()->lexer()->font(0).bold());
  EXPECT_EQ(page.SynEdit()->lexer()->paper(0), QColor(0, 0x40, 0));
  EXPECT_EQ(window->MessageMemo->palette().color(QPalette::Base), QColor(0, 0x40, 0));

  // A size the editor does not draw is shown in the sample as the pages will show it.
  font = QFont("DejaVu Sans Mono", 100);
  RunOptions(
      [&](TEditorOptions& o) {
        o.btnFont->click();
        EXPECT_EQ(o.SynEdit1->SynEdit()->lexer()->font(0).pointSize(), 72);
      },
      true);
  EXPECT_EQ(Ini().ReadInteger("Font", "Size", 0), 72);
  EXPECT_EQ(page.SynEdit()->lexer()->font(0).pointSize(), 72);

  // Cancel undoes a background shown in the sample.
  color = QColor(9, 9, 9);
  RunOptions([&](TEditorOptions& o) { ClickEntry(o, "Background"); }, false);
  EXPECT_EQ(window->BackgroundColor, QColor(0, 0x40, 0));
  EXPECT_EQ(page.SynEdit()->lexer()->paper(0), QColor(0, 0x40, 0));
}

// The colour list by keyboard, in the window as Tools > Editor Options runs it: the arrow keys
// choose an entry, Space or Enter opens its colour dialog, and Enter closes the window only from
// its buttons.
TEST_F(OptionsWindowTest, TheColourListWorksByKeyboard) {
  OpenPage();
  TEditorOptions& options = *window->EditorOptions;
  std::vector<std::string> opened; // the entry each colour dialog opened for
  options.ColorDialog = [&](QColor& c) {
    opened.push_back(options.ListBox1->currentItem()->text().toStdString());
    c = QColor(255, 0, 0);
    return true;
  };
  QTimer::singleShot(0, [&] {
    QListWidget* list = options.ListBox1;
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QTest::keyClick(list, key, modifiers);
      EXPECT_TRUE(options.isVisible()) << "the window closed at key " << key;
    };
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_TRUE(opened.empty()) << "choosing an entry opens nothing";
    press(Qt::Key_Space); // Comment
    press(Qt::Key_Down);
    press(Qt::Key_Return); // Directive
    press(Qt::Key_End);
    press(Qt::Key_Enter, Qt::KeypadModifier); // Background
    if (!options.isVisible())
      return;
    QTest::keyClick(options.BitBtn2, Qt::Key_Return); // OK, from its button
    if (options.isVisible()) {
      ADD_FAILURE() << "Enter on OK left the window open";
      options.reject();
    }
  });
  window->miEditorOptions->trigger();
  EXPECT_EQ(opened, (std::vector<std::string>{"Comment", "Directive", "Background"}));
  EXPECT_EQ(Ini().ReadInteger("Color", "Comment", 0), 255);
  EXPECT_EQ(Ini().ReadInteger("Color", "Directive", 0), 255);
  EXPECT_EQ(Ini().ReadInteger("Color", "Background", 0), 255);
}

// A scalable family with an upright style and a slanted one, as the machine has them; first one
// whose list of styles does not begin with the style the family is drawn in (a dialog that opens
// on the first style shows the fault there). Empty when there is none.
QString FamilyWithSlantedStyle() {
  QString any;
  for (const QString& family : QFontDatabase::families()) {
    const QStringList styles = QFontDatabase::styles(family);
    if (!QFontDatabase::isScalable(family) || styles.size() < 2)
      continue;
    const bool slanted = std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
      return QFontDatabase::italic(family, style);
    });
    const QFontInfo shown{QFont(family)};
    if (!slanted || shown.italic() || !styles.contains(shown.styleName()))
      continue;
    if (styles.front() != shown.styleName())
      return family;
    if (any.isEmpty())
      any = family;
  }
  return any;
}

TEST_F(OptionsWindowTest, TheFontDialogOpensOnTheEditorFontAndTheSampleShowsWhatThePagesShow) {
  const QString family = FamilyWithSlantedStyle();
  if (family.isEmpty())
    GTEST_SKIP() << "no scalable font with an upright and a slanted style is installed";
  SCOPED_TRACE(family.toStdString());
  exeDir.Write("Vantorix.ini", "[Font]\r\nName=" + family.toStdString() + "\r\nSize=11\r\n");
  TfmEditorFrame& page = OpenPage();
  ASSERT_EQ(window->EditorFont.family(), family);
  const QFontInfo editor(window->EditorFont);

  // The platform's own dialog: what it shows is read while it is open, then it is closed with OK.
  TEditorOptions& options = *window->EditorOptions;
  QFont shown;
  bool dialogSeen = false;
  options.RunModal = [&](TEditorOptions& o) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr)
        return;
      dialogSeen = true;
      shown = dialog->currentFont();
      dialog->accept();
    });
    o.btnFont->click();
    const QFont sample = o.SynEdit1->SynEdit()->lexer()->font(0);
    const QFont onPage = page.SynEdit()->lexer()->font(0);
    EXPECT_EQ(QFontInfo(sample).family(), QFontInfo(onPage).family());
    EXPECT_EQ(sample.pointSize(), onPage.pointSize());
    EXPECT_EQ(QFontInfo(sample).italic(), QFontInfo(onPage).italic());
    EXPECT_EQ(QFontInfo(sample).weight(), QFontInfo(onPage).weight());
    return QDialog::Accepted;
  };
  window->miEditorOptions->trigger();
  ASSERT_TRUE(dialogSeen);
  EXPECT_EQ(shown.family(), family);
  EXPECT_EQ(shown.pointSize(), 11);
  EXPECT_FALSE(shown.italic()) << shown.styleName().toStdString();
  EXPECT_EQ(shown.weight(), editor.weight()) << shown.styleName().toStdString();
  // OK kept the font the pages show, upright as before.
  EXPECT_EQ(Ini().ReadString("Font", "Name", ""), family.toStdString());
  EXPECT_FALSE(QFontInfo(page.SynEdit()->lexer()->font(0)).italic());
}

TEST_F(WindowTest, ActionsFollowTheTabShownAndTheOpenPages) {
  TfmNewEditor& w = Open();
  const std::vector<QAction*> pageActions = {w.acSaveFile, w.acSaveFileAs, w.acSaveAll,   w.acCloseFile,
                                             w.acCloseAll, w.acCut,        w.acCopy,      w.acPaste,
                                             w.acFindText, w.acReplace,    w.acCompileFile};
  const std::vector<QAction*> projectActions = {w.acNewProject, w.acOpenProject, w.acSaveProject,
                                                w.acSaveProjectAs, w.acCloseProject};
  const std::vector<QAction*> alwaysOn = {w.acBuildProject, w.miExit, w.miFindAndReplace, w.miProjectMainFile,
                                          w.miEditorOptions, w.acNewFile, w.acOpenFile};
  struct TState {
    const char* Name;
    bool PagesOn;
    bool ProjectOn;
  };
  auto expect = [&](const TState& state) {
    SCOPED_TRACE(state.Name);
    for (QAction* a : pageActions)
      EXPECT_EQ(a->isEnabled(), state.PagesOn) << a->text().toStdString();
    for (QAction* a : projectActions)
      EXPECT_EQ(a->isEnabled(), state.ProjectOn) << a->text().toStdString();
    for (QAction* a : alwaysOn)
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  };

  expect({"project tab at start", false, true});
  w.ModePages->setCurrentIndex(1);
  expect({"editor tab, no page", false, false});
  dir.Write("A.pas", "");
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  expect({"editor tab with a page", true, false});
  w.ModePages->setCurrentIndex(0);
  expect({"project tab with a page", false, true});
  w.ModePages->setCurrentIndex(1);
  w.CloseAllFiles1Click();
  expect({"editor tab after the last page closed", false, false});
}

TEST_F(WindowTest, AltAndTheUnderlinedLetterOpenEachMenu) {
  TfmNewEditor& w = Open();
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const std::pair<Qt::Key, const char*> menus[] = {
      {Qt::Key_F, "File"}, {Qt::Key_E, "Edit"}, {Qt::Key_P, "Project"}, {Qt::Key_T, "Tools"}};
  for (const auto& [key, title] : menus) {
    SCOPED_TRACE(title);
    QTest::keyClick(&w, key, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().remove('&').toStdString(), title);
    menu->close();
  }
}

TEST_F(WindowTest, ChoosingAStyleActivatesItAndNoChoiceKeepsTheCurrentOne) {
  TfmNewEditor& w = Open();
  const int fusion = w.cbStyles->findText("Fusion", Qt::MatchFixedString);
  ASSERT_GE(fusion, 0);
  w.cbStyles->setCurrentIndex(fusion);
  EXPECT_EQ(QApplication::style()->name().toLower().toStdString(), "fusion");
  w.cbStyles->setCurrentIndex(-1);
  EXPECT_EQ(QApplication::style()->name().toLower().toStdString(), "fusion");
}

} // namespace
