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

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// The bytes a stretch of text takes in UTF-8, the editor's form of it.
long Utf8Length(QStringView text) {
  long bytes = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80)
      bytes += 1;
    else if (u < 0x800)
      bytes += 2;
    else if (QChar::isHighSurrogate(u))
      bytes += 4; // with the low surrogate that follows
    else if (!QChar::isLowSurrogate(u))
      bytes += 3;
  }
  return bytes;
}

struct TMatch {
  long Start; // byte positions in the editor's text
  long End;
};

// The text the scope touches: the whole lines around it, read once (UTF-8, as the editor holds
// it), so that whole-word tests see the characters beyond the scope's ends.
struct TScopeText {
  long Start = 0; // position of the first byte
  QByteArray Bytes;
};

TScopeText ReadScopeLines(QsciScintilla* ed, long scopeStart, long scopeEnd) {
  const long firstLine = SendEditorMessage(ed, TSci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(scopeStart));
  const long lastLine = SendEditorMessage(ed, TSci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(scopeEnd));
  TScopeText text;
  text.Start = SendEditorMessage(ed, TSci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
  const long end = SendEditorMessage(ed, TSci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine));
  if (end > text.Start) {
    // The range comes back with a terminating NUL that is not part of the text.
    text.Bytes = ed->bytes(static_cast<int>(text.Start), static_cast<int>(end));
    text.Bytes.truncate(static_cast<int>(end - text.Start));
  }
  return text;
}

// The matches of `search` that lie within the scope, in text order: in each line every match
// left to right, not overlapping, from the line's start. A match never spans a line end. With
// `firstOnly` the search ends at the first match in the scope. One pass over the text.
std::vector<TMatch> FindInScope(const TScopeText& text, long scopeStart, long scopeEnd, const QString& search,
                                TSearchOptions options, bool firstOnly) {
  std::vector<TMatch> matches;
  if (search.contains(QLatin1Char('\n')) || search.contains(QLatin1Char('\r')))
    return matches;
  const QString lines = QString::fromUtf8(text.Bytes);
  const Qt::CaseSensitivity cs = (options & ssoMatchCase) != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Byte positions are counted on from the last match, so the text is measured once.
  qsizetype countedChars = 0;
  long countedBytes = text.Start;
  const auto bytePosition = [&](qsizetype chars) {
    countedBytes += Utf8Length(QStringView(lines).mid(countedChars, chars - countedChars));
    countedChars = chars;
    return countedBytes;
  };
  qsizetype from = 0;
  while (from <= lines.size()) {
    const qsizetype at = lines.indexOf(search, from, cs);
    if (at < 0)
      break;
    const qsizetype after = at + search.size();
    if ((options & ssoWholeWord) != 0 &&
        ((at > 0 && IsWordChar(lines[at - 1])) || (after < lines.size() && IsWordChar(lines[after])))) {
      from = at + 1;
      continue;
    }
    from = after;
    const long start = bytePosition(at);
    const long end = bytePosition(after);
    if (start < scopeStart)
      continue;
    if (end > scopeEnd)
      break;
    matches.push_back(TMatch{start, end});
    if (firstOnly)
      break;
  }
  return matches;
}

// Replaces the matches, in text order, by `replacement` as one edit of the stretch from the
// first match to the end of the last (one modification and one undo step however many there
// are); returns where that stretch now ends.
long ReplaceMatches(QsciScintilla* ed, const TScopeText& text, const std::vector<TMatch>& matches,
                    const QByteArray& replacement) {
  const long first = matches.front().Start;
  const long last = matches.back().End;
  QByteArray stretch;
  stretch.reserve(static_cast<qsizetype>(last - first) +
                  static_cast<qsizetype>(matches.size()) * std::max<qsizetype>(0, replacement.size()));
  long copied = first;
  for (const TMatch& match : matches) {
    stretch.append(text.Bytes.constData() + (copied - text.Start), static_cast<qsizetype>(match.Start - copied));
    stretch.append(replacement);
    copied = match.End;
  }
  ed->beginUndoAction();
  SendEditorMessage(ed, TSci::SCI_SETTARGETSTART, static_cast<unsigned long>(first));
  SendEditorMessage(ed, TSci::SCI_SETTARGETEND, static_cast<unsigned long>(last));
  ed->SendScintilla(TSci::SCI_REPLACETARGET, static_cast<unsigned long>(stretch.size()), stretch.constData());
  ed->endUndoAction();
  return first + stretch.size();
}

void PlaceCaret(QsciScintilla* ed, long anchor, long caret) {
  SendEditorMessage(ed, TSci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
  SendEditorMessage(ed, TSci::SCI_SCROLLCARET);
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

  const TScopeText text = ReadScopeLines(ed, scopeStart, scopeEnd);
  std::vector<TMatch> matches =
      FindInScope(text, scopeStart, scopeEnd, search, options, !replaceAll && !backwards);
  if (matches.empty())
    return 0;
  const QByteArray replacement = replace.toUtf8();
  if (replaceAll) {
    // The matches are taken from the text as it was, so a replacement that holds the search
    // text is never searched again. The caret ends where a replacement one by one would leave
    // it: after the last one forward, before the first one backward.
    const long end = ReplaceMatches(ed, text, matches, replacement);
    const long caretAfter = backwards ? matches.front().Start : end;
    PlaceCaret(ed, caretAfter, caretAfter);
    return static_cast<int>(matches.size());
  }
  const TMatch match = backwards ? matches.back() : matches.front();
  if (replacing) {
    const long end = ReplaceMatches(ed, text, {match}, replacement);
    const long caretAfter = backwards ? match.Start : end;
    PlaceCaret(ed, caretAfter, caretAfter);
    return 1;
  }
  // The caret goes to the end in the search direction, so the next step moves on.
  if (backwards)
    PlaceCaret(ed, match.End, match.Start);
  else
    PlaceCaret(ed, match.Start, match.End);
  return 1;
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
