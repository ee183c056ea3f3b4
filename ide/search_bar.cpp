#include "ide/search_bar.h"

#include "ide/editor_frame.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

using TSci = QsciScintillaBase;

// Sends the editor control one of its numbered messages and returns its answer.
long SendEditorMessage(QsciScintilla* ed, unsigned int message, unsigned long wParam = 0, long lParam = 0) {
  return ed->SendScintilla(message, wParam, lParam);
}

// A line's text without its line end, as the editor holds it (UTF-8), and where it starts.
struct TLineText {
  long Start = 0;
  QByteArray Bytes;
};

TLineText LineText(QsciScintilla* ed, long line) {
  TLineText text;
  text.Start = SendEditorMessage(ed, TSci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long end = SendEditorMessage(ed, TSci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  if (end > text.Start) {
    // The range comes back with a terminating NUL that is not part of the text.
    text.Bytes = ed->bytes(static_cast<int>(text.Start), static_cast<int>(end));
    text.Bytes.truncate(static_cast<int>(end - text.Start));
  }
  return text;
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

struct TMatch {
  long Start; // byte offsets in the line
  long End;
};

// Every match of `search` in one line, left to right and not overlapping.
std::vector<TMatch> FindInLine(const QByteArray& bytes, const QString& search, TSearchOptions options) {
  std::vector<TMatch> matches;
  const QString line = QString::fromUtf8(bytes);
  const Qt::CaseSensitivity cs = (options & ssoMatchCase) != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Byte offsets are counted on from the last match, so a long line costs one pass.
  qsizetype countedChars = 0;
  long countedBytes = 0;
  const auto byteOffset = [&](qsizetype chars) {
    countedBytes += static_cast<long>(QStringView(line).mid(countedChars, chars - countedChars).toUtf8().size());
    countedChars = chars;
    return countedBytes;
  };
  qsizetype from = 0;
  while (from <= line.size()) {
    const qsizetype at = line.indexOf(search, from, cs);
    if (at < 0)
      break;
    const qsizetype after = at + search.size();
    if ((options & ssoWholeWord) != 0 &&
        ((at > 0 && IsWordChar(line[at - 1])) || (after < line.size() && IsWordChar(line[after])))) {
      from = at + 1;
      continue;
    }
    const long start = byteOffset(at);
    matches.push_back(TMatch{start, byteOffset(after)});
    from = after;
  }
  return matches;
}

} // namespace

int SearchReplace(TfmEditorFrame& page, const QString& search, const QString& replace, TSearchOptions options) {
  QsciScintilla* ed = page.SynEdit();
  if (search.isEmpty() || ed == nullptr)
    return 0;
  const bool backwards = (options & ssoBackwards) != 0;
  const bool replaceAll = (options & ssoReplaceAll) != 0;
  const bool replacing = replaceAll || (options & ssoReplace) != 0;
  const long selStart = SendEditorMessage(ed, TSci::SCI_GETSELECTIONSTART);
  const long selEnd = SendEditorMessage(ed, TSci::SCI_GETSELECTIONEND);
  const long caret = SendEditorMessage(ed, TSci::SCI_GETCURRENTPOS);

  // The scope: the selection when asked for and there is one, else the whole text; a search
  // from the caret starts there. The selection is searched whole, as the caret always stands at
  // one of its ends.
  long scopeStart = 0;
  long scopeEnd = SendEditorMessage(ed, TSci::SCI_GETLENGTH);
  if ((options & ssoSelectedOnly) != 0 && selStart != selEnd) {
    scopeStart = selStart;
    scopeEnd = selEnd;
  } else if ((options & ssoEntireScope) == 0) {
    // A search moves on from the match it selected last, whichever end the caret stands at, so
    // that turning round finds the neighbouring match rather than the same one again.
    if (backwards)
      scopeEnd = replacing ? caret : selStart;
    else
      scopeStart = replacing ? caret : selEnd;
  }

  const long firstLine =
      SendEditorMessage(ed, TSci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(scopeStart));
  const long lastLine =
      SendEditorMessage(ed, TSci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(scopeEnd));
  const QByteArray replacement = replace.toUtf8();
  int count = 0;
  bool undoOpen = false;
  for (long line = backwards ? lastLine : firstLine; line >= firstLine && line <= lastLine;
       line += backwards ? -1 : 1) {
    const TLineText text = LineText(ed, line);
    std::vector<TMatch> matches = FindInLine(text.Bytes, search, options);
    if (backwards)
      std::reverse(matches.begin(), matches.end());
    long shift = 0; // what replacements to the left did to the matches after them
    for (const TMatch& match : matches) {
      const long start = text.Start + match.Start + shift;
      const long end = text.Start + match.End + shift;
      if (start < scopeStart || end > scopeEnd)
        continue;
      ++count;
      if (!replacing) {
        // The caret goes to the end in the search direction, so the next step moves on.
        if (backwards)
          SendEditorMessage(ed, TSci::SCI_SETSEL, static_cast<unsigned long>(end), start);
        else
          SendEditorMessage(ed, TSci::SCI_SETSEL, static_cast<unsigned long>(start), end);
        SendEditorMessage(ed, TSci::SCI_SCROLLCARET);
        return count;
      }
      if (replaceAll && !undoOpen) {
        ed->beginUndoAction();
        undoOpen = true;
      }
      SendEditorMessage(ed, TSci::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
      SendEditorMessage(ed, TSci::SCI_SETTARGETEND, static_cast<unsigned long>(end));
      ed->SendScintilla(TSci::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                        replacement.constData());
      const long delta = replacement.size() - (end - start);
      scopeEnd += delta;
      if (!backwards)
        shift += delta;
      const long newCaret = backwards ? start : start + replacement.size();
      SendEditorMessage(ed, TSci::SCI_SETSEL, static_cast<unsigned long>(newCaret), newCaret);
      SendEditorMessage(ed, TSci::SCI_SCROLLCARET);
      if (!replaceAll)
        return count;
    }
  }
  if (undoOpen)
    ed->endUndoAction();
  return count;
}

TSearchPanel::TSearchPanel(std::function<TfmEditorFrame*()> currentEditor, QWidget* parent)
    : QWidget(parent), currentEditor_(std::move(currentEditor)) {
  setObjectName("SearchPanel");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  ebSearch = new QLineEdit;
  bbFind = new QPushButton("Find/Next");
  arwForward = new QToolButton;
  arwForward->setArrowType(Qt::DownArrow);
  arwBackward = new QToolButton;
  arwBackward->setArrowType(Qt::UpArrow);
  cbWholeWords = new QCheckBox("Whole words");
  cbMatchCase = new QCheckBox("Case sensitive");
  cbSelectionOnly = new QCheckBox("Selection only");
  cbEntireScope = new QCheckBox("Entire scope");
  ebReplace = new QLineEdit;
  bbReplace = new QPushButton("Replace");
  bbReplaceAll = new QPushButton("All");
  // The bar must fit a window 900 pixels wide while either box shows at least 20 characters:
  // the four check boxes stand in two rows, the buttons are as wide as their captions, and the
  // boxes take whatever room the bar has beyond that.
  const int boxWidth = ebSearch->fontMetrics().averageCharWidth() * 20 + 12;
  for (QLineEdit* box : {ebSearch, ebReplace})
    box->setMinimumWidth(boxWidth);
  for (QPushButton* button : {bbFind, bbReplace, bbReplaceAll})
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
  auto* options = new QGridLayout;
  options->setContentsMargins(0, 0, 0, 0);
  options->setVerticalSpacing(0);
  options->addWidget(cbWholeWords, 0, 0);
  options->addWidget(cbMatchCase, 0, 1);
  options->addWidget(cbSelectionOnly, 1, 0);
  options->addWidget(cbEntireScope, 1, 1);
  layout->addWidget(new QLabel("Search for:"));
  layout->addWidget(ebSearch, 1);
  layout->addWidget(bbFind);
  layout->addWidget(arwForward);
  layout->addWidget(arwBackward);
  layout->addLayout(options);
  layout->addWidget(new QLabel("Replace with:"));
  layout->addWidget(ebReplace, 1);
  layout->addWidget(bbReplace);
  layout->addWidget(bbReplaceAll);

  connect(cbMatchCase, &QCheckBox::toggled, this, [this] { cbMatchCaseClick(); });
  connect(cbWholeWords, &QCheckBox::toggled, this, [this] { cbWholeWordsClick(); });
  connect(cbSelectionOnly, &QCheckBox::toggled, this, [this] { cbSelectionOnlyClick(); });
  connect(cbEntireScope, &QCheckBox::toggled, this, [this] { cbEntireScopeClick(); });
  connect(arwForward, &QToolButton::clicked, this, [this] { arwForwardClick(); });
  connect(arwBackward, &QToolButton::clicked, this, [this] { arwBackwardClick(); });
  connect(bbFind, &QPushButton::clicked, this, [this] { bbFindClick(); });
  connect(bbReplace, &QPushButton::clicked, this, [this] { bbReplaceClick(); });
  connect(bbReplaceAll, &QPushButton::clicked, this, [this] { bbReplaceAllClick(); });
  connect(ebSearch, &QLineEdit::returnPressed, this, [this] {
    if (!ebSearch->text().isEmpty())
      bbFindClick();
  });
  Reset();
}

bool TSearchPanel::IsLit(const QToolButton* arrow) { return arrow->property("lit").toBool(); }

void TSearchPanel::Reset() {
  SearchOptions = 0;
  LightArrows(false);
}

void TSearchPanel::SetOption(TSearchOption option, bool on) {
  if (on)
    SearchOptions |= option;
  else
    SearchOptions &= static_cast<TSearchOptions>(~option);
}

void TSearchPanel::LightArrows(bool backwards) {
  const char* const lit =
      "QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 green, stop:1 lime); }";
  arwForward->setProperty("lit", !backwards);
  arwBackward->setProperty("lit", backwards);
  arwForward->setStyleSheet(backwards ? QString() : lit);
  arwBackward->setStyleSheet(backwards ? lit : QString());
}

void TSearchPanel::cbMatchCaseClick() { SetOption(ssoMatchCase, cbMatchCase->isChecked()); }
void TSearchPanel::cbWholeWordsClick() { SetOption(ssoWholeWord, cbWholeWords->isChecked()); }
void TSearchPanel::cbSelectionOnlyClick() { SetOption(ssoSelectedOnly, cbSelectionOnly->isChecked()); }
void TSearchPanel::cbEntireScopeClick() { SetOption(ssoEntireScope, cbEntireScope->isChecked()); }

void TSearchPanel::arwForwardClick() {
  SetOption(ssoBackwards, false);
  LightArrows(false);
}

void TSearchPanel::arwBackwardClick() {
  SetOption(ssoBackwards, true);
  LightArrows(true);
}

void TSearchPanel::Find1Click() { ebSearch->setFocus(); }
void TSearchPanel::FindandReplace1Click() { ebReplace->setFocus(); }

void TSearchPanel::ShowResult(int found) {
  emit StatusMessage(found > 0 ? QString() : QString("\"%1\" not found").arg(ebSearch->text()));
}

void TSearchPanel::bbFindClick() {
  SetOption(ssoReplace, false);
  SetOption(ssoReplaceAll, false);
  TfmEditorFrame* page = currentEditor_();
  if (page != nullptr && !ebSearch->text().isEmpty())
    ShowResult(SearchFor(*page, ebSearch->text(), SearchOptions));
}

// An empty replacement box deletes the matches.
void TSearchPanel::bbReplaceClick() {
  TfmEditorFrame* page = currentEditor_();
  if (page == nullptr || ebSearch->text().isEmpty())
    return;
  SetOption(ssoReplaceAll, false);
  SetOption(ssoReplace, true);
  ShowResult(Replace(*page, ebSearch->text(), ebReplace->text(), SearchOptions));
}

void TSearchPanel::bbReplaceAllClick() {
  TfmEditorFrame* page = currentEditor_();
  if (page == nullptr || ebSearch->text().isEmpty())
    return;
  SetOption(ssoReplace, true);
  SetOption(ssoReplaceAll, true);
  ShowResult(Replace(*page, ebSearch->text(), ebReplace->text(), SearchOptions));
}

void TSearchPanel::FindNext1Click() {
  TfmEditorFrame* page = currentEditor_();
  if (page != nullptr && !ebSearch->text().isEmpty())
    ShowResult(SearchFor(*page, ebSearch->text(), SearchOptions));
}
