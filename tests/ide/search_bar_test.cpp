// The search and replace bar driven through its controls on a page of the real main window.
#include "tests/ide/window_fixture.h"

#include "ide/search_bar.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the search bar of a real main window from the WindowTest fixture; the helpers put text on
// a single page and read the selection back in a compact form.
class SearchBarTest : public WindowTest {
protected:
  // A window with one page holding `text` (lines joined by '\n'), caret at the start.
  TSearchPanel& OpenPage(const QString& text) {
    TfmNewEditor& w = Open();
    // An empty S.pas gives the page a file to load; the page's text is then set directly in the
    // editor.
    dir.Write("S.pas", "");
    EXPECT_TRUE(w.NewEditor(dir / "S.pas", 1, TEditorAction::eaLoadFile));
    Editor()->setText(text);
    Editor()->setCursorPosition(0, 0);
    return *w.SearchPanel;
  }

  QsciScintilla* Editor() const { return window->Page(0)->SynEdit(); }

  // The selection as "line:from-to" (one-line selections) or "" when nothing is selected.
  std::string Selection() const {
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    Editor()->getSelection(&l1, &i1, &l2, &i2);
    // QScintilla sets the start line to -1 when there is no selection.
    if (l1 < 0)
      return "";
    return std::to_string(l1) + ":" + std::to_string(i1) + "-" + std::to_string(i2);
  }

  // click() is used instead of setChecked so that the box changes as it does under a user's click
  // and emits clicked; clicking a box that is already in the wanted state would flip it the wrong
  // way.
  static void Check(QCheckBox* box, bool on) {
    if (box->isChecked() != on)
      box->click();
  }
};

TEST_F(SearchBarTest, FindNextSelectsTheNextMatchUnderTheOptions) {
  struct TCase {
    const char* Name;
    const char* Text;
    const char* Search;
    bool MatchCase, WholeWords, EntireScope, Backward;
    int CaretLine, CaretIndex;
    std::vector<std::string> Selections; // after each Find/Next in turn
  };
  // Trace of "backward from the caret": the caret at 1:2 sits just before y, so the first backward
  // step takes the x at 1:0, then 0:4-5, then 0:0-1. With EntireScope the caret at 0:3 is ignored
  // and each Find starts again from the top, so both steps select 0:0-1.
  const TCase cases[] = {
      {"case ignored", "x\nBEGIN begin", "begin", false, false, false, false, 0, 0, {"1:0-5", "1:6-11"}},
      {"case sensitive", "x\nBEGIN begin", "begin", true, false, false, false, 0, 0, {"1:6-11"}},
      {"whole words", "counter count\ncount", "count", false, true, false, false, 0, 0, {"0:8-13", "1:0-5"}},
      {"parts of words", "counter count", "count", false, false, false, false, 0, 0, {"0:0-5", "0:8-13"}},
      {"from the caret", "a x\nx x", "x", false, false, false, false, 1, 1, {"1:2-3"}},
      {"backward from the caret", "x a x\nx y", "x", false, false, false, true, 1, 2, {"1:0-1", "0:4-5", "0:0-1"}},
      // No wrap-around: at the last match the next step finds nothing and changes nothing.
      {"no wrap at the end", "x y", "x", false, false, false, false, 0, 0, {"0:0-1", "0:0-1"}},
      {"entire scope starts at the top", "x y x", "x", false, false, true, false, 0, 3, {"0:0-1", "0:0-1"}},
      // Offsets are characters, not the editor's bytes.
      {"after non-ASCII letters", "Grüße ÄÖ x", "x", false, false, false, false, 0, 0, {"0:9-10"}},
      {"non-ASCII case folding", "grüße GRÜSSE GRÜßE", "grüße", false, false, false, false, 0, 1, {"0:13-18"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Text is read as UTF-8. In "Grüße ÄÖ x" the x is character 9 but byte 13, because ü, ß, Ä and
    // Ö take two bytes each, and the case expects 0:9-10. In "grüße GRÜSSE GRÜßE" the caret at 0:1
    // skips the first word, and GRÜSSE, with six letters, is not taken, so the match is 13-18.
    TSearchPanel& bar = OpenPage(QString::fromUtf8(c.Text));
    Check(bar.cbMatchCase, c.MatchCase);
    Check(bar.cbWholeWords, c.WholeWords);
    Check(bar.cbEntireScope, c.EntireScope);
    (c.Backward ? bar.arwBackward : bar.arwForward)->click();
    // The caret is placed after the option clicks, so it is where the case puts it when Find is
    // first pressed.
    Editor()->setCursorPosition(c.CaretLine, c.CaretIndex);
    bar.ebSearch->setText(QString::fromUtf8(c.Search));
    for (const std::string& expected : c.Selections) {
      bar.bbFind->click();
      EXPECT_EQ(Selection(), expected);
    }
    EXPECT_EQ(Editor()->text(), QString::fromUtf8(c.Text)) << "a search changes no text";
    // Dropping the window lets the next case's OpenPage start on a fresh one.
    window.reset();
  }
}

TEST_F(SearchBarTest, ChangingDirectionFindsTheNeighbouringMatchNotTheSelectedOne) {
  TSearchPanel& bar = OpenPage("x x x x");
  bar.ebSearch->setText("x");
  // Trace: the forward steps end on 0:4-5. Switching to backward gives 0:2-3, the match before the
  // selected one, not 0:4-5 again. Each later switch likewise steps one match away from the
  // selection.
  const struct {
    bool backward;
    const char* selection;
  } steps[] = {{false, "0:0-1"}, {false, "0:2-3"}, {false, "0:4-5"}, {true, "0:2-3"},
               {true, "0:0-1"},  {false, "0:2-3"}, {true, "0:0-1"}};
  for (const auto& step : steps) {
    (step.backward ? bar.arwBackward : bar.arwForward)->click();
    bar.bbFind->click();
    EXPECT_EQ(Selection(), step.selection) << (step.backward ? "backward" : "forward");
  }
}

TEST_F(SearchBarTest, TheBoxesHoldTwentyCharactersAndGrowWithTheBar) {
  TSearchPanel& bar = OpenPage("a");
  window->show();
  // The width checks below rely on the window opening 900 pixels wide.
  ASSERT_EQ(window->width(), 900);
  // ProcessSensorReading is twenty characters long, so its advance in the box's own font is the
  // least width the text area must have.
  const int twenty = bar.ebSearch->fontMetrics().horizontalAdvance("ProcessSensorReading");
  EXPECT_GE(bar.ebSearch->contentsRect().width(), twenty);
  EXPECT_GE(bar.ebReplace->contentsRect().width(), twenty);
  const int narrow = bar.ebSearch->width();
  // The screenshot goes to the folder set by the build, which is created first if missing; it is
  // for a person to look at, and nothing is compared against it.
  QDir().mkpath(QUILLON_SCREENSHOT_DIR);
  window->grab().save(QString(QUILLON_SCREENSHOT_DIR) + "/search_bar_900.png");

  // Widening the window by 500 pixels must widen each box by more than 100. processEvents lets the
  // layout act on the resize before the widths are read.
  window->resize(1400, 800);
  QApplication::processEvents();
  EXPECT_GT(bar.ebSearch->width(), narrow + 100);
  EXPECT_GT(bar.ebReplace->width(), narrow + 100);
  // Every control of the bar is within the window.
  EXPECT_LE(bar.bbReplaceAll->mapTo(window.get(), QPoint(bar.bbReplaceAll->width(), 0)).x(), window->width());
}

TEST_F(SearchBarTest, OptionBitsFollowTheControls) {
  TSearchPanel& bar = OpenPage("a");
  // With nothing clicked, no option bit is set and the forward arrow is the lit one.
  EXPECT_EQ(bar.SearchOptions, 0);
  EXPECT_TRUE(TSearchPanel::IsLit(bar.arwForward));
  EXPECT_FALSE(TSearchPanel::IsLit(bar.arwBackward));
  bar.cbMatchCase->click();
  bar.cbWholeWords->click();
  bar.cbEntireScope->click();
  bar.cbSelectionOnly->click();
  bar.arwBackward->click();
  EXPECT_EQ(bar.SearchOptions, ssoMatchCase | ssoWholeWord | ssoEntireScope | ssoSelectedOnly | ssoBackwards);
  EXPECT_TRUE(TSearchPanel::IsLit(bar.arwBackward));
  EXPECT_FALSE(TSearchPanel::IsLit(bar.arwForward));
  // A second click on WholeWords clears its bit again, and the forward arrow clears ssoBackwards
  // while the other bits stay.
  bar.cbWholeWords->click();
  bar.arwForward->click();
  EXPECT_EQ(bar.SearchOptions, ssoMatchCase | ssoEntireScope | ssoSelectedOnly);

  // Replace and All leave their bits set until the next Find/Next.
  bar.ebSearch->setText("a");
  bar.ebReplace->setText("b");
  // Only the Replace and All bits are masked, because the option bits set above are still on.
  bar.bbReplaceAll->click();
  EXPECT_EQ(bar.SearchOptions & (ssoReplace | ssoReplaceAll), ssoReplace | ssoReplaceAll);
  // Replace keeps ssoReplace but drops ssoReplaceAll, so only All sets both.
  bar.bbReplace->click();
  EXPECT_EQ(bar.SearchOptions & (ssoReplace | ssoReplaceAll), ssoReplace);
  bar.bbFind->click();
  EXPECT_EQ(bar.SearchOptions & (ssoReplace | ssoReplaceAll), 0);
}

TEST_F(SearchBarTest, ReplaceChangesTheNextMatchAndAllChangesEveryMatch) {
  // Trace with the caret at 0:0: the first Replace takes the a at 0:0, the second takes the a at
  // 0:4, and All from the caret on changes only the a of "ba".
  TSearchPanel& bar = OpenPage("a.b.a\nba");
  bar.ebSearch->setText("a");
  bar.ebReplace->setText("cc");
  bar.bbReplace->click();
  EXPECT_EQ(Editor()->text(), "cc.b.a\nba");
  bar.bbReplace->click();
  EXPECT_EQ(Editor()->text(), "cc.b.cc\nba");
  bar.bbReplaceAll->click(); // from the caret on
  EXPECT_EQ(Editor()->text(), "cc.b.cc\nbcc");

  // An empty replacement deletes the matches; an empty search text does nothing.
  bar.ebSearch->setText("c");
  bar.ebReplace->clear();
  bar.cbEntireScope->click();
  bar.bbReplace->click();
  EXPECT_EQ(Editor()->text(), "c.b.cc\nbcc");
  bar.bbReplaceAll->click();
  EXPECT_EQ(Editor()->text(), ".b.\nb");
  // An empty search box leaves the text as it was, even with a replacement typed.
  bar.ebSearch->clear();
  bar.ebReplace->setText("x");
  bar.bbReplaceAll->click();
  EXPECT_EQ(Editor()->text(), ".b.\nb");
}

TEST_F(SearchBarTest, ASearchThatFindsNothingSaysSoInTheStatusBar) {
  TSearchPanel& bar = OpenPage("alpha beta");
  // Panel 3 of the status bar carries the not-found message, and a later search that finds
  // something empties it.
  const QLabel* status = window->StatusPanels[3];
  struct TStep {
    const char* Search;
    // A pointer to member lets each step pick which button of the same bar it presses.
    QPushButton* TSearchPanel::*Button;
    const char* Status;
  };
  // No replacement is typed in this test, so the first All deletes alpha; the second All then
  // finds none and says so.
  const TStep steps[] = {
      {"gamma", &TSearchPanel::bbFind, "\"gamma\" not found"},
      {"beta", &TSearchPanel::bbFind, ""},
      {"gamma", &TSearchPanel::bbReplace, "\"gamma\" not found"},
      {"alpha", &TSearchPanel::bbReplaceAll, ""},
      {"alpha", &TSearchPanel::bbReplaceAll, "\"alpha\" not found"},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Search);
    bar.ebSearch->setText(step.Search);
    // EntireScope is set before every press so that each search covers the whole text, wherever
    // the previous one left the caret.
    bar.cbEntireScope->setChecked(true);
    (bar.*step.Button)->click();
    EXPECT_EQ(status->text().toStdString(), step.Status);
  }
}

TEST_F(SearchBarTest, ReplaceAllCountsAndNeverRevisitsItsOwnReplacements) {
  struct TCase {
    const char* Name;
    const char* Text;
    const char* Search;
    const char* Replacement;
    TSearchOptions Options;
    int Count;
    const char* Result;
  };
  // In the first case the four a's of "aXa\naa" each become aa; searching again inside its own
  // replacements would count more than four. In the third case "abab ab" holds three ab, giving
  // "cc c".
  const TCase cases[] = {
      {"replacement holds the search text", "aXa\naa", "a", "aa", ssoEntireScope, 4, "aaXaa\naaaa"},
      {"backward through the text", "aXa\naa", "a", "aa", ssoEntireScope | ssoBackwards, 4, "aaXaa\naaaa"},
      {"shorter replacement", "abab ab", "ab", "c", ssoEntireScope, 3, "cc c"},
      {"whole words and case", "Var var variable VAR", "var", "x", ssoEntireScope | ssoWholeWord | ssoMatchCase, 1,
       "Var x variable VAR"},
      {"nothing found", "abc", "z", "y", ssoEntireScope, 0, "abc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenPage(c.Text);
    // Replace is called directly with the two bits that bbReplaceAll sets, and it returns the
    // number of replacements made.
    EXPECT_EQ(Replace(*window->Page(0), c.Search, c.Replacement, c.Options | ssoReplace | ssoReplaceAll), c.Count);
    EXPECT_EQ(Editor()->text(), c.Result);
    if (c.Count > 0) {
      // One undo step takes the whole replacement back.
      Editor()->undo();
      EXPECT_EQ(Editor()->text(), c.Text);
    }
    window.reset();
  }
}

// A reference for All, written the plain way: every position of the text is compared with the
// search text (no line holds a match across its end, since the search text has none); a match
// is taken left to right without overlap from the line's start, and replaced when it lies
// within [scopeStart, scopeEnd) (characters).
struct TReferenceResult {
  QString Text;
  int Count = 0;
};

TReferenceResult ReferenceReplaceAll(const QString& text, const QString& search, const QString& replacement,
                                     TSearchOptions options, qsizetype scopeStart, qsizetype scopeEnd) {
  const Qt::CaseSensitivity cs = (options & ssoMatchCase) != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Positions outside the text count as non-word characters, so the start and end of the text act
  // as word boundaries.
  const auto wordChar = [&](qsizetype i) {
    return i >= 0 && i < text.size() && (text[i].isLetterOrNumber() || text[i] == '_');
  };
  TReferenceResult result;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype end = i + search.size();
    // A candidate that would run past the end of the text is no match, which also keeps mid within
    // range.
    bool match = end <= text.size() && QStringView(text).mid(i, search.size()).compare(search, cs) == 0;
    if (match && (options & ssoWholeWord) != 0)
      match = !wordChar(i - 1) && !wordChar(end);
    if (!match) {
      // A non-match copies one character and moves on by one.
      result.Text += text[i++];
      continue;
    }
    // A match partly outside the scope is copied unchanged but still consumed. In "aaaa aaaa" with
    // the caret at 1, the "aa" at 0-2 crosses the caret and stays, and the next candidate starts
    // at 2.
    const bool inScope = i >= scopeStart && end <= scopeEnd;
    result.Text += inScope ? replacement : text.mid(i, search.size());
    result.Count += inScope ? 1 : 0;
    // Jumping to end rather than to i + 1 takes matches left to right without overlap.
    i = end;
  }
  return result;
}

TEST_F(SearchBarTest, AllGivesWhatAPlainReplacementGivesInOneUndoStep) {
  enum TScope { Entire, FromCaret, Selection };
  struct TCase {
    const char* Name;
    std::string File; // the page's file, as bytes
    const char* Search;
    const char* Replacement;
    TSearchOptions Options;
    TScope Scope;
    int From, To; // characters: the caret (From), or the selection
  };
  // Four CR LF lines, one of them empty, with alpha in mixed case and inside alphabet.
  const std::string lines = "alpha beta alpha\r\nALPHA alphabet\r\n\r\nbeta Alpha alpha\r\n";
  const TCase cases[] = {
      {"a CR LF page, case ignored", lines, "alpha", "OMEGA", 0, Entire, 0, 0},
      {"case sensitive", lines, "alpha", "OMEGA", ssoMatchCase, Entire, 0, 0},
      {"whole words", "var variable var_x xvar var\r\n(var)\r\n", "var", "v", ssoWholeWord, Entire, 0, 0},
      {"whole words and case", lines, "Alpha", "x", ssoWholeWord | ssoMatchCase, Entire, 0, 0},
      {"the replacement holds the search text", "aa a\r\naaa\r\n", "a", "aXa", 0, Entire, 0, 0},
      {"an empty replacement deletes", "a-b-a\r\n--\r\n", "-", "", 0, Entire, 0, 0},
      {"forward from the caret", lines, "alpha", "OMEGA", 0, FromCaret, 8, 0},
      {"backward from the caret", lines, "alpha", "OMEGA", ssoBackwards, FromCaret, 40, 0},
      {"a match across the caret stays", "aaaa aaaa\r\n", "aa", "b", 0, FromCaret, 1, 0},
      {"the selection only, over three lines", lines, "alpha", "OMEGA", ssoSelectedOnly, Selection, 11, 45},
      {"the selection only, backward", lines, "alpha", "OMEGA", ssoSelectedOnly | ssoBackwards, Selection, 3, 50},
      {"letters of several bytes", "Grüße 𝄞x € 𝄞X GRÜßE\r\nẞ 𝄞x\r\n", "𝄞x", "ÿ", 0, Entire, 0, 0},
      {"case folding beyond ASCII", "Grüße GRÜSSE GRÜßE grüße\r\n", "grüße", "gruesse", 0, Entire, 0, 0},
      {"a Windows-1252 page", "Z\xE4hler \x80 Z\xC4HLER\r\n\x80Z\xE4hler\r\n", "zähler", "€count", 0, Entire, 0, 0},
      {"bare LF and CR line ends", "x1\nx2\rx3\r\n", "x", "yy", 0, Entire, 0, 0},
      {"nothing to replace", lines, "gamma", "delta", 0, Entire, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TfmNewEditor& w = Open();
    dir.Write("S.pas", c.File);
    ASSERT_TRUE(w.NewEditor(dir / "S.pas", 1, TEditorAction::eaLoadFile));
    const QString original = Editor()->text();
    // The caret and selection are set through Scintilla messages, which take byte positions. The
    // UTF-8 length of the first chars characters turns a character count into one: in "Grüße x"
    // the x is character 6 but position 8.
    const auto position = [&](int chars) {
      return static_cast<unsigned long>(original.left(chars).toUtf8().size());
    };
    // The reference scope is the whole text by default; a caret narrows one end and a selection
    // narrows both.
    qsizetype scopeStart = 0, scopeEnd = original.size();
    TSearchOptions options = c.Options | ssoReplace | ssoReplaceAll;
    if (c.Scope == Entire) {
      options |= ssoEntireScope;
    } else if (c.Scope == FromCaret) {
      // Forward, the scope starts at the caret; backward, it ends there, so "backward from the
      // caret" at 40 replaces only matches lying before character 40.
      Editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position(c.From));
      ((c.Options & ssoBackwards) != 0 ? scopeEnd : scopeStart) = c.From;
    } else {
      // SCI_SETSEL takes the anchor first and the caret second, so the caret ends at To.
      Editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, position(c.From), static_cast<long>(position(c.To)));
      scopeStart = c.From;
      scopeEnd = c.To;
    }
    const QString search = QString::fromUtf8(c.Search), replacement = QString::fromUtf8(c.Replacement);
    // The reference gets the options without the Replace bits; of all the bits, it reads only
    // MatchCase and WholeWord.
    const TReferenceResult expected = ReferenceReplaceAll(original, search, replacement, c.Options, scopeStart, scopeEnd);

    EXPECT_EQ(Replace(*w.Page(0), search, replacement, options), expected.Count);
    // Both the original and the result come from the editor, so line ends and decoded letters are
    // compared as the editor holds them.
    EXPECT_EQ(Editor()->text(), expected.Text);
    if (expected.Count > 0) {
      Editor()->undo();
      EXPECT_EQ(Editor()->text(), original) << "one undo step takes All back";
      // Redo after undo must give the same result again, so the single undo step holds the whole
      // replacement.
      Editor()->redo();
      EXPECT_EQ(Editor()->text(), expected.Text);
    }
    window.reset();
  }
}

// The page is saved in its own encoding after All, the euro sign of the replacement included.
TEST_F(SearchBarTest, AllOnAWindows1252PageSavesItsBytes) {
  TfmNewEditor& w = Open();
  // Both spellings of the word match with case ignored, and the saved file is expected with one
  // byte per character rather than UTF-8.
  dir.Write("S.pas", "Z\xE4hler \x80 Z\xC4HLER\r\n");
  ASSERT_TRUE(w.NewEditor(dir / "S.pas", 1, TEditorAction::eaLoadFile));
  TSearchPanel& bar = *w.SearchPanel;
  bar.cbEntireScope->setChecked(true);
  bar.ebSearch->setText(QString::fromUtf8("zähler"));
  bar.ebReplace->setText(QString::fromUtf8("€x"));
  bar.bbReplaceAll->click();
  // SaveFile writes the page at once so that the bytes can be read back.
  w.Page(0)->SaveFile();
  EXPECT_EQ(dir.Read("S.pas"), "\x80x \x80 \x80x\r\n");
}

// All changes the page in one edit however many matches it has: one edit per match made each
// later one slower, so that a page of 20000 lines kept the window busy for minutes.
TEST_F(SearchBarTest, AllChangesThePageInOneEdit) {
  QString text;
  for (int n = 0; n < 500; ++n)
    text += QString("alpha := beta + %1;\r\n").arg(n);
  TSearchPanel& bar = OpenPage(text);
  // Counts the insert and delete notifications the editor sends while All runs. Each of the 500
  // lines holds one alpha, so replacing match by match would send at least 500 of them.
  int edits = 0;
  QObject::connect(Editor(), &QsciScintillaBase::SCN_MODIFIED, Editor(),
          [&edits](int, int type, const char*, int, int, int, int, int, int, int) {
            if ((type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) != 0)
              ++edits;
          });
  bar.cbEntireScope->setChecked(true);
  bar.ebSearch->setText("alpha");
  bar.ebReplace->setText("OMEGA");
  bar.bbReplaceAll->click();
  EXPECT_EQ(Editor()->text().count("OMEGA"), 500);
  EXPECT_LE(edits, 2) << "the changed stretch is deleted and inserted once";
  // Panel 1 shows Modified, so the single edit still marks the page as changed.
  EXPECT_EQ(window->StatusPanels[1]->text().toStdString(), "Modified");
}

TEST_F(SearchBarTest, SelectionOnlyKeepsToTheSelection) {
  TSearchPanel& bar = OpenPage("x y\nx x y\nx");
  bar.cbSelectionOnly->click();
  bar.ebSearch->setText("x");
  bar.ebReplace->setText("Z");
  Editor()->setSelection(1, 0, 1, 5); // caret at the end of the selection
  bar.bbReplaceAll->click();
  EXPECT_EQ(Editor()->text(), "x y\nZ Z y\nx");

  // Without a selection the option is dropped and the whole text is searched from the caret.
  Editor()->setCursorPosition(1, 3);
  bar.bbFind->click();
  EXPECT_EQ(Selection(), "2:0-1");
}

TEST_F(SearchBarTest, EnterInTheSearchBoxFindsAndTheMenuPutsTheFocusInTheBoxes) {
  TSearchPanel& bar = OpenPage("a b");
  // Return sent to the search box acts as Find/Next.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(bar.ebSearch, &enter);
  EXPECT_EQ(Selection(), "") << "Enter with an empty box does nothing";
  bar.ebSearch->setText("b");
  QApplication::sendEvent(bar.ebSearch, &enter);
  EXPECT_EQ(Selection(), "0:2-3");

  TfmNewEditor& w = *window;
  // Both menu actions are triggered from the Editor tab: the first focuses the search box and the
  // second the replace box.
  w.ModePages->setCurrentIndex(1);
  w.acFindText->trigger();
  EXPECT_EQ(w.focusWidget(), bar.ebSearch);
  w.miFindAndReplace->trigger();
  EXPECT_EQ(w.focusWidget(), bar.ebReplace);

  // Without a page the buttons do nothing.
  w.CloseAllFiles1Click();
  bar.bbFind->click();
  bar.bbReplaceAll->click();
  EXPECT_EQ(w.PageCount(), 0);
}

} // namespace
