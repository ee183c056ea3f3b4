#include "ide/editor_frame.h"

#include "ide/core/ini_file.h" // ReplaceFileContents
#include "platform/text_file.h"

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Styles of the lexer are the token classes themselves.
int StyleOf(TTokenClass tokenClass) { return static_cast<int>(tokenClass); }

constexpr int ErrorMarker = 1;
constexpr int TextGap = 6; // pixels between the line numbers and the text
constexpr int ErrorIndicator = 8;

const char* const TokenClassNames[TokenClassCount] = {
    "Assembly", "Character", "Comment", "Directive", "Keyword", "Hex",
    "Float",    "Number",    "String",  "Identifier", "Symbol",
};

const char* const Utf8Bom = "\xEF\xBB\xBF";

bool StartsWith(const std::string& bytes, const char* prefix) { return bytes.rfind(prefix, 0) == 0; }

QString DecodeUtf16(const std::string& bytes, QStringConverter::Encoding encoding) {
  QStringDecoder decoder(encoding);
  return decoder(QByteArrayView(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2)));
}

// The file's text and how it is encoded: a byte-order mark names the encoding; without one, a
// file that holds UTF-8 sequences and nothing else beyond ASCII is UTF-8, any other Windows-1252.
QString DecodeFileText(const std::string& bytes, TTextEncoding& encoding) {
  if (StartsWith(bytes, Utf8Bom)) {
    encoding = TTextEncoding::Utf8Bom;
    return QString::fromUtf8(bytes.data() + 3, static_cast<qsizetype>(bytes.size() - 3));
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    encoding = TTextEncoding::Utf16Le;
    return DecodeUtf16(bytes, QStringConverter::Utf16LE);
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    encoding = TTextEncoding::Utf16Be;
    return DecodeUtf16(bytes, QStringConverter::Utf16BE);
  }
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  if (!ascii) {
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!decoder.hasError()) {
      encoding = TTextEncoding::Utf8;
      return text;
    }
  }
  encoding = TTextEncoding::Windows1252;
  return QString::fromStdString(Cp1252ToUtf8(bytes));
}

// The first character of the text that Windows-1252 has no byte for, with its line (1-based);
// 0 when every character has one.
int FindCharacterWithoutByte(const QString& text, QString& character, std::string& bytes) {
  int line = 1;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (const char32_t cp : text.toUcs4()) {
    if (cp == '\n')
      ++line;
    const std::string byte = CodePointToCp1252(cp);
    if (byte == "?" && cp != '?') {
      character = QString::fromUcs4(&cp, 1);
      return line;
    }
    bytes += byte;
  }
  return 0;
}

std::string EncodeUtf16(const QString& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  bytes.reserve(2 + 2 * static_cast<size_t>(text.size()));
  for (const QChar c : text) {
    const auto high = static_cast<char>(c.unicode() >> 8);
    const auto low = static_cast<char>(c.unicode() & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// The file's bytes for the text in its encoding; raises EEncodingError naming fileName when a
// character has no form in Windows-1252.
std::string EncodeFileText(const QString& text, TTextEncoding encoding, const std::string& fileName) {
  switch (encoding) {
  case TTextEncoding::Utf8:
    return text.toStdString();
  case TTextEncoding::Utf8Bom:
    return Utf8Bom + text.toStdString();
  case TTextEncoding::Utf16Le:
    return EncodeUtf16(text, false);
  case TTextEncoding::Utf16Be:
    return EncodeUtf16(text, true);
  case TTextEncoding::Windows1252:
    break;
  }
  QString character;
  std::string bytes;
  if (const int line = FindCharacterWithoutByte(text, character, bytes); line > 0)
    throw EEncodingError(QString("%1 was not saved: line %2 holds \"%3\" (U+%4), which Windows-1252 cannot hold. "
                                 "Remove or replace it, then save again.")
                             .arg(QString::fromStdString(fileName))
                             .arg(line)
                             .arg(character)
                             .arg(QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, '0')));
  return bytes;
}

// The line end of the text: the first one it holds, CR LF when it holds none.
QsciScintilla::EolMode LineEndOf(const QString& text) {
  qsizetype at = 0;
  while (at < text.size() && text[at] != '\r' && text[at] != '\n')
    ++at;
  if (at == text.size() || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
    return QsciScintilla::EolWindows;
  return text[at] == '\n' ? QsciScintilla::EolUnix : QsciScintilla::EolMac;
}

// Tried in turn for a font that is not installed. The system's own monospaced family comes after
// them: fontconfig may name one (Noto Sans Mono) that Qt takes for a proportional font.
const char* const FixedPitchFamilies[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "FreeMono",
                                          "Nimbus Mono PS"};

// The family is installed and Qt draws it as a fixed-pitch font under that name.
bool IsFixedPitchFamily(const QString& family) {
  if (!QFontDatabase::hasFamily(family))
    return false;
  const QFontInfo shown{QFont(family)};
  return shown.fixedPitch() && shown.family() == family;
}

// An installed fixed-pitch family by its real name, so that a font dialog finds it; the system's
// monospaced family when there is none.
QString FixedPitchFamily() {
  for (const char* family : FixedPitchFamilies)
    if (IsFixedPitchFamily(family))
      return family;
  const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  if (IsFixedPitchFamily(system))
    return system;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family) && IsFixedPitchFamily(family))
      return family;
  return system;
}

} // namespace

QFont FixedPitchFont(int pointSize) {
  QFont font(FixedPitchFamily());
  if (pointSize > 0)
    font.setPointSize(pointSize);
  return font;
}

QFont InstalledEditorFont(const QString& family, int pointSize) {
  if (!QFontDatabase::hasFamily(family))
    return FixedPitchFont(pointSize);
  QFont font(family);
  if (pointSize > 0)
    font.setPointSize(pointSize);
  return font;
}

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
  // Giving the page the keyboard gives it to its editor.
  setFocusProxy(synEdit_);

  synEdit_->setUtf8(true);
  synEdit_->setEolMode(QsciScintilla::EolWindows);
  synEdit_->setLexer(lexer_);
  synEdit_->setFolding(QsciScintilla::NoFoldStyle);
  // Line numbers on a dark gutter; selected text black on light cyan.
  synEdit_->setMarginLineNumbers(0, true);
  synEdit_->setMarginsBackgroundColor(QColor(68, 68, 68));
  synEdit_->setMarginsForegroundColor(Qt::white);
  synEdit_->setMarginsFont(InstalledEditorFont("Courier New", 8));
  FitLineNumbers();
  synEdit_->setMarginWidth(1, 0);
  // A gap between the numbers and the text, in the text's background.
  synEdit_->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0UL, static_cast<long>(TextGap));
  synEdit_->setSelectionBackgroundColor(QColor(128, 255, 255));
  synEdit_->setSelectionForegroundColor(Qt::black);
  synEdit_->setCaretForegroundColor(Qt::white);
  // The error line: white text on red.
  synEdit_->markerDefine(QsciScintilla::Background, ErrorMarker);
  synEdit_->setMarkerBackgroundColor(QColor(255, 0, 0), ErrorMarker);
  synEdit_->indicatorDefine(QsciScintilla::TextColorIndicator, ErrorIndicator);
  synEdit_->setIndicatorForegroundColor(Qt::white, ErrorIndicator);
  SetFont(InstalledEditorFont("Courier New", 10));

  connect(synEdit_, &QsciScintilla::textChanged, this, [this] { SynEditChange(); });
  // The editor control keeps the point of its undo history where the text was last loaded or
  // saved: an edit leaves it, and undoing back to it makes the page unmodified again.
  connect(synEdit_, &QsciScintilla::modificationChanged, this, [this](bool modified) {
    if (!settingText_)
      SetModified(modified);
  });
  connect(synEdit_, &QsciScintilla::linesChanged, this, [this] { FitLineNumbers(); });
  connect(synEdit_, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { SynEditStatusChange(); });
}

int TfmEditorFrame::GetLineNumber() const {
  int line = 0, index = 0;
  synEdit_->getCursorPosition(&line, &index);
  return line + 1;
}

int TfmEditorFrame::LineCount() const {
  // An empty text has no lines; otherwise every line end starts one more, except a final one,
  // which only closes the last line.
  if (synEdit_->length() == 0)
    return 0;
  const int lines = synEdit_->lines();
  return synEdit_->lineLength(lines - 1) == 0 ? lines - 1 : lines;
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
  synEdit_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  synEdit_->setModified(false);
  settingText_ = false;
  // A new file is written as the system writes its texts: Windows-1252 with CR LF.
  synEdit_->setEolMode(QsciScintilla::EolWindows);
  encoding_ = TTextEncoding::Windows1252;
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
  // The editor control reports a moved caret only when it repaints, which a page not shown yet
  // does not do: the caret panel is told now.
  SynEditStatusChange();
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

void TfmEditorFrame::SaveFile() {
  std::string contents = EncodeFileText(synEdit_->text(), encoding_, editorFilename_);
  ReplaceFileContents(editorFilename_, contents);
  fileContents_ = std::move(contents);
  synEdit_->setModified(false);
  SetModified(false);
}

void TfmEditorFrame::SaveFileAs(const std::string& fileName) {
  // The page takes the new name only with its file written there: a name it could not write
  // would send the next save, and the project's list of pages, to a file that does not exist.
  const std::string previous = std::exchange(editorFilename_, fileName);
  try {
    SaveFile();
  } catch (...) {
    editorFilename_ = previous;
    throw;
  }
}

void TfmEditorFrame::LoadFile(const std::string& fileName) {
  ShowFileContents(fileName, LoadFileContents(fileName));
}

std::optional<std::string> TfmEditorFrame::ChangedFileContents() const {
  try {
    std::string contents = LoadFileContents(editorFilename_);
    if (contents != fileContents_)
      return contents;
  } catch (const std::exception&) {
    // A file that is gone or cannot be read holds no change that a save would lose.
  }
  return std::nullopt;
}

void TfmEditorFrame::ReloadFile(const std::string& contents) {
  const int line = GetLineNumber();
  const int firstShown = synEdit_->firstVisibleLine();
  ShowFileContents(editorFilename_, contents);
  SetCaretPosition(1, std::min(line, LineCount()));
  synEdit_->setFirstVisibleLine(firstShown);
}

void TfmEditorFrame::ShowFileContents(const std::string& fileName, std::string contents) {
  TTextEncoding encoding = TTextEncoding::Windows1252;
  const QString text = DecodeFileText(contents, encoding);
  // The text keeps its own line ends; new lines and pasted text get the file's first one.
  settingText_ = true;
  synEdit_->setText(text);
  synEdit_->setEolMode(LineEndOf(text));
  synEdit_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  synEdit_->setModified(false);
  settingText_ = false;
  encoding_ = encoding;
  editorFilename_ = fileName;
  fileContents_ = std::move(contents);
  errorLine_ = -1;
  FitLineNumbers();
  SetModified(false);
}

void TfmEditorFrame::CentreLine(int line) {
  pendingCentreLine_ = isVisible() ? 0 : line;
  const int first = std::max(0, line - 1 - LinesDisplayed() / 2);
  synEdit_->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(first));
}

void TfmEditorFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page gets its size after it is shown; the line is centred once it has it.
  if (const int line = pendingCentreLine_; line > 0)
    QTimer::singleShot(0, this, [this, line] { CentreLine(line); });
}

// Room for every digit of the last line's number and one more, so the numbers are never cut.
void TfmEditorFrame::FitLineNumbers() {
  int digits = 1;
  for (int lines = synEdit_->lines(); lines >= 10; lines /= 10)
    ++digits;
  synEdit_->setMarginWidth(0, QString(std::max(4, digits + 1), '9'));
}

void TfmEditorFrame::Cut() { synEdit_->cut(); }
void TfmEditorFrame::Copy() { synEdit_->copy(); }
void TfmEditorFrame::Paste() { synEdit_->paste(); }

// Whether the page is modified follows the editor control's save point (see the constructor).
void TfmEditorFrame::SynEditChange() {
  if (settingText_)
    return;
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
