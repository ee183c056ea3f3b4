#pragma once
// Three small windows created at start-up and kept until the program ends: the symbol text with
// a symbol search (TSymbolsWindow), the drawing of the assembler's segment ranges (TMapView) and
// a stay-on-top read-only listing (TListingWindow). Nothing shows them or fills their texts yet.

#include "assembler/assembler_state.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TfmEditorFrame;

class TSymbolsWindow : public QDialog {
  Q_OBJECT
public:
  explicit TSymbolsWindow(QWidget* parent = nullptr);

  // The input query and the message box; tests replace them. InputQuery returns false for
  // Cancel and otherwise leaves the text entered in `value`.
  std::function<bool(const QString& caption, const QString& prompt, QString& value)> InputQuery;
  std::function<void(const QString& text)> ShowMessage;

  void SpeedButton1Click();

  QPlainTextEdit* PlusMemo1;
  QToolButton* SpeedButton1;
  QPushButton* BitBtn1;
};

// What the map draws, in the paint box's pixels.
struct TMapText {
  int X = 0;
  int Y = 0;
  std::string Text;
};
struct TMapBox {
  int Left = 0; // the rectangle covers Left..Right-1 and Top..Bottom-1
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Blue = false; // a code range whose flag byte is 1
};
struct TMapLayout {
  std::vector<TMapText> Texts;
  std::vector<TMapBox> Boxes;
  uint16_t Height = 0; // the lowest bottom edge drawn, 0 when no range was
};

// The column heads and every range of the five segment tables with Start below End, at most
// the first 100 entries of each table.
TMapLayout MapLayout(const TAsmSegmentState& segments);

class TMapView : public QDialog {
  Q_OBJECT
public:
  explicit TMapView(QWidget* parent = nullptr);

  // Draws the ranges of the last build on `painter` and returns the height drawn.
  uint16_t PaintMap(QPainter& painter);
  void FormActivate();
  void FormResize();

  int VertScrollRange() const { return vertScrollRange_; }
  int HorzScrollRange() const { return 800; }

  QScrollArea* ScrollArea;
  QWidget* Panel1; // the paint box

protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void SetVertScrollRange(int range);
  int vertScrollRange_ = 274;
};

class TListingWindow : public QWidget {
  Q_OBJECT
public:
  explicit TListingWindow(QWidget* parent = nullptr);

  // Double click on a line "<n>: ..." moves the caret of TargetEditor to line n, when
  // JumpsToLines is set and TargetEditor holds the file TargetFileName with at least n lines.
  // Nothing sets them, so a double click does nothing.
  void PlusMemo1DblClick();
  bool JumpsToLines = false;
  TfmEditorFrame* TargetEditor = nullptr;
  std::string TargetFileName;

  QPlainTextEdit* PlusMemo1;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
