#pragma once
// The search and replace bar under the tool bar: one set of search options for as long as the
// program runs, applied to the active editor page. There is no search dialog.

#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TfmEditorFrame;

// The editor's search options, one bit each.
enum TSearchOption : uint8_t {
  ssoMatchCase = 1,
  ssoWholeWord = 2,
  ssoBackwards = 4,
  ssoEntireScope = 8,
  ssoSelectedOnly = 16,
  ssoReplace = 32,
  ssoReplaceAll = 64,
};
using TSearchOptions = uint8_t;

// One search step on a page: from the caret in the chosen direction, or over the whole text
// (EntireScope) or over the selection (SelectedOnly, when there is one). A match is selected;
// with Replace it is replaced, with ReplaceAll every match in the scope is, in one edit of the
// text (one undo step, one pass however many matches there are). Matches lie within
// one line and are taken from the text as it was before the step, so a replacement that contains
// the search text is never searched again. Returns the number of matches found or replaced;
// nothing changes when there is none.
int SearchReplace(TfmEditorFrame& page, const QString& search, const QString& replace, TSearchOptions options);
// A search never replaces: with Replace bits left over from the last replacement it would
// otherwise delete the match.
inline int SearchFor(TfmEditorFrame& page, const QString& search, TSearchOptions options) {
  return SearchReplace(page, search, QString(), options & ~(ssoReplace | ssoReplaceAll));
}
inline int Replace(TfmEditorFrame& page, const QString& search, const QString& replace, TSearchOptions options) {
  return SearchReplace(page, search, replace, options);
}

class TSearchPanel : public QWidget {
  Q_OBJECT
public:
  // `currentEditor` gives the active page, or null when there is none.
  explicit TSearchPanel(std::function<TfmEditorFrame*()> currentEditor, QWidget* parent = nullptr);

  TSearchOptions SearchOptions = 0;

  QLineEdit* ebSearch;
  QPushButton* bbFind;
  QToolButton* arwForward;
  QToolButton* arwBackward;
  QCheckBox* cbWholeWords;
  QCheckBox* cbMatchCase;
  QCheckBox* cbSelectionOnly;
  QCheckBox* cbEntireScope;
  QLineEdit* ebReplace;
  QPushButton* bbReplace;
  QPushButton* bbReplaceAll;

  // Whether an arrow indicator is lit (the direction chosen).
  static bool IsLit(const QToolButton* arrow);

  void cbMatchCaseClick();
  void cbWholeWordsClick();
  void cbSelectionOnlyClick();
  void cbEntireScopeClick();
  void arwForwardClick();
  void arwBackwardClick();
  void Find1Click();
  void FindandReplace1Click();
  void bbFindClick();
  void bbReplaceClick();
  void bbReplaceAllClick();
  // Searches with the options as they stand, Replace bits included.
  void FindNext1Click();
  // Start-up state: no option, searching forward.
  void Reset();

signals:
  // After each search or replacement: that nothing was found, or an empty text when something was.
  void StatusMessage(const QString& text);

private:
  void ShowResult(int found);
  void SetOption(TSearchOption option, bool on);
  void LightArrows(bool backwards);

  std::function<TfmEditorFrame*()> currentEditor_;
};
