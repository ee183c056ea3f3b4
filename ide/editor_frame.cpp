#include "ide/editor_frame.h"

#include "ide/core/ini_file.h" // ReplaceTextFile
#include "platform/text_file.h"

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Styles of the lexer are the token classes themselves.
int StyleOf(TTokenClass tokenClass) { return static_cast<int>(tokenClass); }

constexpr int ErrorMarker = 1;
constexpr int ErrorIndicator = 8;

const char* const TokenClassNames[TokenClassCount] = {
    "Assembly", "Character", "Comment", "Directive", "Keyword", "Hex",
    "Float",    "Number",    "String",  "Identifier", "Symbol",
};

} // namespace

QColor ColorFromNumber(uint32_t number) {
  return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                static_cast<int>((number >> 16) & 0xFF));
}

uint32_t ColorToNumber(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

TSynPascal::TSynPascal(QObject* parent) : QObject(parent) {
  const TEditorColors defaults = DefaultEditorColors();
  for (size_t i = 0; i < TokenClassCount; ++i)
    colors_[i] = ColorFromNumber(defaults.Foreground[i]);
}

void TSynPascal::SetColor(TTokenClass tokenClass, const QColor& color) {
  colors_[static_cast<size_t>(tokenClass)] = color;
  emit Changed();
}

void TSynPascal::SetColors(const std::array<QColor, TokenClassCount>& colors) {
  colors_ = colors;
  emit Changed();
}

// Each page has a lexer of its own (the editor control styles through its one attached lexer);
// the colours come from the shared TSynPascal.
class TPascalLexer : public QsciLexerCustom {
public:
  TPascalLexer(TSynPascal& highlighter, QObject* parent) : QsciLexerCustom(parent), highlighter_(highlighter) {
    ApplyColors();
    connect(&highlighter_, &TSynPascal::Changed, this, [this] { ApplyColors(); });
  }

  const char* language() const override { return "Pascal"; }

  QString description(int style) const override {
    return style >= 0 && style < TokenClassCount ? QString(TokenClassNames[style]) : QString();
  }

  void ApplyColors() {
    for (int style = 0; style < TokenClassCount; ++style)
      setColor(highlighter_.Color(static_cast<TTokenClass>(style)), style);
  }

  void styleText(int start, int end) override {
    QsciScintilla* ed = editor();
    if (ed == nullptr)
      return;
    const long lineCount = ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    long line = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long lastLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    auto state = TPascalScanState::Normal;
    if (line > 0)
      state = static_cast<TPascalScanState>(
          ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)));
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    std::vector<TTokenSpan> spans;
    // Lines are styled up to `end` and further while a comment or ASM block opened or closed
    // above changes where the following lines start.
    for (; line < lineCount; ++line) {
      const auto lineStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
      const auto lineEnd = ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
      const long nextStart = line + 1 < lineCount
                                 ? ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                     static_cast<unsigned long>(line + 1))
                                 : length;
      // The range comes back with a terminating NUL that is not part of the text.
      const QByteArray bytes = ed->bytes(static_cast<int>(lineStart), static_cast<int>(lineEnd));
      const size_t lineLength = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(lineEnd - lineStart));
      spans.clear();
      const TPascalScanState next = ScanPascalLine(std::string_view(bytes.constData(), lineLength), state, spans);
      startStyling(static_cast<int>(lineStart));
      for (const TTokenSpan& span : spans)
        setStyling(static_cast<int>(span.Length), StyleOf(span.Class));
      if (nextStart > lineEnd)
        setStyling(static_cast<int>(nextStart - lineEnd), StyleOf(TTokenClass::Symbol));
      const long old = ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line));
      ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                        static_cast<long>(next));
      state = next;
      if (line >= lastLine && old == static_cast<long>(next))
        break;
    }
  }

private:
  TSynPascal& highlighter_;
};

TfmEditorFrame::TfmEditorFrame(TSynPascal& highlighter, QWidget* parent)
    : QWidget(parent), synEdit_(new QsciScintilla(this)), lexer_(new TPascalLexer(highlighter, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(synEdit_);

  synEdit_->setUtf8(true);
  synEdit_->setEolMode(QsciScintilla::EolUnix);
  synEdit_->setLexer(lexer_);
  synEdit_->setFolding(QsciScintilla::NoFoldStyle);
  // Line numbers on a dark gutter; selected text black on light cyan.
  synEdit_->setMarginLineNumbers(0, true);
  synEdit_->setMarginsBackgroundColor(QColor(68, 68, 68));
  synEdit_->setMarginsForegroundColor(Qt::white);
  synEdit_->setMarginsFont(QFont("Courier New", 8));
  synEdit_->setMarginWidth(0, "00000");
  synEdit_->setMarginWidth(1, 0);
  synEdit_->setSelectionBackgroundColor(QColor(128, 255, 255));
  synEdit_->setSelectionForegroundColor(Qt::black);
  synEdit_->setCaretForegroundColor(Qt::white);
  // The error line: white text on red.
  synEdit_->markerDefine(QsciScintilla::Background, ErrorMarker);
  synEdit_->setMarkerBackgroundColor(QColor(255, 0, 0), ErrorMarker);
  synEdit_->indicatorDefine(QsciScintilla::TextColorIndicator, ErrorIndicator);
  synEdit_->setIndicatorForegroundColor(Qt::white, ErrorIndicator);
  SetFont(QFont("Courier New", 10));

  connect(synEdit_, &QsciScintilla::textChanged, this, [this] { SynEditChange(); });
  connect(synEdit_, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { SynEditStatusChange(); });
}

int TfmEditorFrame::GetLineNumber() const {
  int line = 0, index = 0;
  synEdit_->getCursorPosition(&line, &index);
  return line + 1;
}

int TfmEditorFrame::LineCount() const {
  // An empty text has no lines; otherwise every line end starts one more.
  if (synEdit_->length() == 0)
    return 0;
  return synEdit_->lines();
}

int TfmEditorFrame::LinesDisplayed() const {
  return static_cast<int>(synEdit_->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
}

void TfmEditorFrame::SetBackground(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
  lexer_->setPaper(color, -1);
  lexer_->setDefaultPaper(color);
  synEdit_->setPaper(color);
}

void TfmEditorFrame::SetFont(const QFont& font) {
  lexer_->setFont(font, -1);
  lexer_->setDefaultFont(font);
  synEdit_->setFont(font);
}

void TfmEditorFrame::Initialize(const QColor& background, const QFont& font) {
  errorLine_ = -1;
  settingText_ = true;
  synEdit_->clear();
  settingText_ = false;
  SetBackground(background);
  SetFont(QFont(font.family(), font.pointSize()));
  SetModified(false);
}

void TfmEditorFrame::SetCaretPosition(int x, int y) {
  if (y < 1 || LineCount() < y)
    return;
  const int line = y - 1;
  const auto lineStart = synEdit_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const auto lineEnd = synEdit_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  const int lineLength = static_cast<int>(lineEnd - lineStart);
  int currentLine = 0, column = 0;
  synEdit_->getCursorPosition(&currentLine, &column);
  if (x >= 1 && x < lineLength)
    column = x - 1;
  synEdit_->setCursorPosition(line, std::min(column, lineLength));
  synEdit_->ensureLineVisible(line);
}

void TfmEditorFrame::ClearError() {
  errorLine_ = -1;
  synEdit_->markerDeleteAll(ErrorMarker);
  synEdit_->clearIndicatorRange(0, 0, std::max(0, synEdit_->lines() - 1),
                                synEdit_->lineLength(std::max(0, synEdit_->lines() - 1)), ErrorIndicator);
}

void TfmEditorFrame::HighlightLine(int line) {
  ClearError();
  SetCaretPosition(1, line);
  errorLine_ = line;
  if (line >= 1 && line <= synEdit_->lines()) {
    synEdit_->markerAdd(line - 1, ErrorMarker);
    synEdit_->fillIndicatorRange(line - 1, 0, line - 1, synEdit_->lineLength(line - 1), ErrorIndicator);
  }
  synEdit_->update();
}

std::vector<std::string> TfmEditorFrame::TextLines() const {
  std::vector<std::string> lines;
  const std::string text = Utf8ToCp1252(synEdit_->text().toStdString());
  if (text.empty())
    return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return lines;
}

void TfmEditorFrame::SaveFile() {
  ReplaceTextFile(editorFilename_, TextLines());
  SetModified(false);
}

void TfmEditorFrame::SaveFileAs(const std::string& fileName) {
  editorFilename_ = fileName;
  SaveFile();
}

void TfmEditorFrame::LoadFile(const std::string& fileName) {
  const TTextLines lines = LoadTextFile(fileName);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0)
      text += '\n';
    text += lines[i];
  }
  settingText_ = true;
  synEdit_->setText(QString::fromStdString(Cp1252ToUtf8(text)));
  synEdit_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  settingText_ = false;
  editorFilename_ = fileName;
  errorLine_ = -1;
  SetModified(false);
}

void TfmEditorFrame::Cut() { synEdit_->cut(); }
void TfmEditorFrame::Copy() { synEdit_->copy(); }
void TfmEditorFrame::Paste() { synEdit_->paste(); }

void TfmEditorFrame::SynEditChange() {
  if (settingText_)
    return;
  SetModified(true);
  if (errorLine_ != -1)
    ClearError();
}

void TfmEditorFrame::SynEditStatusChange() {
  int line = 0, index = 0;
  synEdit_->getCursorPosition(&line, &index);
  const long pos = synEdit_->positionFromLineIndex(line, index);
  const long column = synEdit_->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(pos));
  emit CaretMoved(line + 1, static_cast<int>(column) + 1);
}

void TfmEditorFrame::SetModified(bool modified) {
  fileModified_ = modified;
  emit FileModifiedChanged(modified);
}
