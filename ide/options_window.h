#pragma once
// The editor options window: the colour of each token class, the editor background and the
// editor font, shown on a read-only sample. Colours change live on the shared highlighter; the
// main window stores them when the window closes with OK and reloads the stored ones in every
// case, so Cancel undoes what was shown.

#include "ide/core/settings_file.h" // TTokenClass

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>

class QListWidget;
class QPushButton;
class TSynPascal;
class TfmEditorFrame;

class TEditorOptions : public QDialog {
  Q_OBJECT
public:
  // The highlighter, background and font are the main window's; the window changes them.
  TEditorOptions(TSynPascal& synPascal, QColor& backgroundColor, QFont& editorFont, QWidget* parent = nullptr);

  // The platform's colour and font dialogs; tests replace them. Each starts with the colour or
  // font of its argument, returns false for Cancel and otherwise leaves the choice there.
  std::function<bool(QColor& color)> ColorDialog;
  std::function<bool(QFont& font)> FontDialog;
  // Runs the window modally and returns its result (QDialog::Accepted for OK); tests replace it.
  std::function<int(TEditorOptions& window)> RunModal;

  // FormShow, then the window modally.
  int Execute();

  void FormShow();
  void ListBox1Click();
  // The colour dialog; on OK the attribute's foreground colour becomes the choice.
  void PickAttributeColor(TTokenClass attribute);
  void btnFontClick();

  TfmEditorFrame* SynEdit1; // the sample
  QListWidget* ListBox1;
  QPushButton* btnFont;
  QPushButton* BitBtn1; // Cancel
  QPushButton* BitBtn2; // OK

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TSynPascal& synPascal_;
  QColor& backgroundColor_;
  QFont& editorFont_;
};
