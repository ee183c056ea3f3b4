/*
 * Builds the widgets and behaviour of the three auxiliary windows. TSymbolsWindow searches its
 * read-only text for an upper-cased symbol through the replaceable InputQuery and ShowMessage
 * callbacks. MapLayout turns the assembler's segment range tables into positioned texts and boxes.
 * TMapView's paint box calls PaintMap, which computes that layout again from AsmSegments on every
 * paint; each time the window becomes active, the paint box is resized to the layout height plus
 * 20 so the scroll area can reach every row. TListingWindow watches double clicks on its text and
 * moves an editor's caret to the number written before the colon.
 */
#include "ide/aux_windows.h"

#include "ide/editor_frame.h"
#include "platform/file_names.h"

#include <Qsci/qsciscintilla.h>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// A fixed-size dialog frame with a title, a system menu and a close button, and no minimize or
// maximize hint.
constexpr Qt::WindowFlags DialogFrame =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

QFont PixelFont(const char* family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

// A segment column of the map: its head and where its texts and rectangles stand.
struct TMapColumn {
  const char* Head;
  int HeadX;
  TAsmSegment Segment;
  int TextX;
  int BoxX;
};

// Columns are drawn in this order from left to right. For Code, the addresses stand at x 20 and
// the 60-pixel box spans x 80 to 139.
const TMapColumn MapColumns[] = {
    {"Code", 86, segCODE, 20, 80},    {"Data", 234, segDATA, 160, 220}, {"ABS", 380, segABS, 300, 360},
    {"CONST", 520, segCONST, 440, 500}, {"E2", 660, segE2DATA, 580, 640},
};

// Counts table entries, not rows drawn: skipped empty ranges use up the limit too, so a table
// whose first 100 entries are all empty shows nothing.
constexpr int MapRangesShown = 100;

// Upper-case hex, at least five digits with zero padding, then "H": 0x1A3 gives "001A3H". Wider
// values are not cut, and -1 cast to unsigned gives "FFFFFFFFH".
std::string HexAddress(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%05X", static_cast<unsigned>(value));
  return std::string(text) + "H";
}

// The map's paint box: it paints through the window's PaintMap.
class TMapPanel : public QWidget {
public:
  explicit TMapPanel(TMapView& view) : view_(view) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    view_.PaintMap(painter);
  }

private:
  TMapView& view_;
};

} // namespace

TSymbolsWindow::TSymbolsWindow(QWidget* parent) : QDialog(parent, DialogFrame) {
  setWindowTitle("Symbols");
  setFixedSize(370, 296);
  PlusMemo1 = new QPlainTextEdit(this);
  PlusMemo1->setGeometry(8, 8, 353, 249);
  PlusMemo1->setReadOnly(true);
  PlusMemo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  PlusMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlusMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlusMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  PlusMemo1->setFont(PixelFont("Arial", 11));
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setGeometry(16, 264, 25, 25);
  SpeedButton1->setToolTip("Find a symbol");
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  BitBtn1->setGeometry(288, 264, 75, 25);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // The dialog starts with the current content of `value` as its text, which is empty when called
  // from SpeedButton1Click.
  InputQuery = [this](const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
      value = text;
    return ok;
  };
  ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
}

void TSymbolsWindow::SpeedButton1Click() {
  QString symbol;
  if (!InputQuery("Symbol Search", "Enter symbol to search for...", symbol))
    return;
  symbol = symbol.toUpper();
  // Each search starts from the top, so find returns the first occurrence rather than the one
  // after the previous hit.
  PlusMemo1->moveCursor(QTextCursor::Start);
  // Labels are found whatever their case, as the assembler finds them.
  if (!PlusMemo1->find(symbol))
    ShowMessage("\"" + symbol + "\" not found");
  // Scrolls to the match that find selected; when nothing was found, the caret stays at the start.
  PlusMemo1->ensureCursorVisible();
}

// Each column keeps its own row counter, so columns are independent and a skipped range leaves no
// gap. Example: the second kept Data range has row 1 and top 50. Its start goes at (160,50), End-1
// at (160,65), its box spans 220,50 to 280,80, and Height becomes at least 80.
TMapLayout MapLayout(const TAsmSegmentState& segments) {
  TMapLayout layout;
  for (const TMapColumn& column : MapColumns)
    layout.Texts.push_back(TMapText{column.HeadX, 5, column.Head});
  for (const TMapColumn& column : MapColumns) {
    const TSegmentRangeTable& table = segments.SegmentRanges[column.Segment];
    int row = 0;
    for (int index = 0; index < MapRangesShown && index < table.Count; ++index) {
      const TSegmentRange& range = table.Ranges[static_cast<size_t>(index)];
      // Empty or inverted ranges (Start 10, End 10) draw nothing and take no row.
      if (range.Start >= range.End)
        continue;
      const int top = 20 + 30 * row;
      layout.Texts.push_back(TMapText{column.TextX, top, HexAddress(range.Start)});
      // End is exclusive, so the last address shown is End-1.
      layout.Texts.push_back(TMapText{column.TextX, top + 15, HexAddress(range.End - 1)});
      layout.Boxes.push_back(
          TMapBox{column.BoxX, top, column.BoxX + 60, top + 30, column.Segment == segCODE && range.Flags == 1});
      // Height tracks the lowest box bottom over every column, so the tallest column decides it.
      layout.Height = static_cast<uint16_t>(std::max<int>(layout.Height, top + 30));
      ++row;
    }
  }
  return layout;
}

// The paint box starts at 800 by 274 and the scroll area gives it scroll bars when it exceeds the
// viewport. setWidget hands the panel to the scroll area, and adding the scroll area to the layout
// parents it to the dialog.
TMapView::TMapView(QWidget* parent) : QDialog(parent, DialogFrame) {
  setWindowTitle("Map View");
  resize(660, 300);
  setFont(PixelFont("Courier New", 13));
  Panel1 = new TMapPanel(*this);
  Panel1->setFixedSize(HorzScrollRange(), vertScrollRange_);
  ScrollArea = new QScrollArea;
  ScrollArea->setFrameShape(QFrame::NoFrame);
  ScrollArea->setWidget(Panel1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollArea);
}

uint16_t TMapView::PaintMap(QPainter& painter) {
  const QColor buttonFace = palette().color(QPalette::Button);
  painter.setPen(buttonFace);
  painter.setBrush(buttonFace);
  // Fills the whole paint box with the button colour; the opaque background mode below gives each
  // text cell that colour as well.
  painter.fillRect(painter.window(), buttonFace);
  painter.setPen(Qt::black);
  painter.setFont(font());
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(buttonFace);
  // Read from the global assembler state on every paint, so a repaint shows the latest build
  // without a stored copy.
  const TMapLayout layout = MapLayout(AsmSegments);
  const int textHeight = painter.fontMetrics().height();
  for (const TMapText& text : layout.Texts)
    painter.drawText(QRect(text.X, text.Y, 200, textHeight), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(text.Text));
  for (const TMapBox& box : layout.Boxes) {
    painter.setBrush(box.Blue ? QColor(Qt::blue) : QColor(Qt::white));
    // With the width-one pen, drawRect covers width+1 pixels, so subtracting 1 keeps the outline
    // within Left..Right-1 and Top..Bottom-1.
    painter.drawRect(box.Left, box.Top, box.Right - box.Left - 1, box.Bottom - box.Top - 1);
  }
  return layout.Height;
}

void TMapView::SetVertScrollRange(int range) {
  vertScrollRange_ = range;
  Panel1->setFixedSize(HorzScrollRange(), range);
}

// Adds a 20-pixel margin below the lowest box. Three rows give a bottom of 110 and a panel 130
// high; no ranges give a panel 20 high.
void TMapView::FormActivate() { SetVertScrollRange(MapLayout(AsmSegments).Height + 20); }

void TMapView::FormResize() { Panel1->update(); }

// WindowActivate arrives each time the window becomes active, so the scroll height follows the
// latest assembly.
bool TMapView::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate)
    FormActivate();
  return QDialog::event(event);
}

// The base class handles the resize first, then the paint box is repainted for the new size.
void TMapView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// A top-level window that stays above the others. PlusMemo1 gets its parent when the layout adds
// it.
TListingWindow::TListingWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  resize(421, 185);
  PlusMemo1 = new QPlainTextEdit;
  PlusMemo1->setReadOnly(true);
  PlusMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlusMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PlusMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  PlusMemo1->setFont(PixelFont("Courier New", 11));
  // Mouse events reach the viewport rather than the edit itself, so the filter is installed there.
  PlusMemo1->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PlusMemo1);
}

bool TListingWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PlusMemo1->viewport() && event->type() == QEvent::MouseButtonDblClick)
    PlusMemo1DblClick();
  // The base filter does not consume the event, so the double click still reaches the viewport
  // after the jump.
  return QWidget::eventFilter(watched, event);
}

void TListingWindow::PlusMemo1DblClick() {
  if (!JumpsToLines || TargetEditor == nullptr)
    return;
  // The press that came before the double click has already put the caret on the clicked line.
  const QString line = PlusMemo1->textCursor().block().text();
  const qsizetype colon = line.indexOf(':');
  if (colon < 0)
    return;
  bool ok = false;
  // "  12: LDI R16,1" gives 12. Text before the colon that is not a number, such as "Label", fails
  // toInt and nothing happens.
  const int number = line.left(colon).trimmed().toInt(&ok);
  if (!ok || number < 1 || !SameText(TargetEditor->GetFilename(), TargetFileName) ||
      TargetEditor->LineCount() < number)
    return;
  TargetEditor->SynEdit()->setCursorPosition(number - 1, 0);
  TargetEditor->SynEdit()->ensureLineVisible(number - 1);
}
