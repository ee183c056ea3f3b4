#include "ide/user_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringList>

QString DialogFilter(const QString& filter) {
  if (filter.isEmpty())
    return QString();
  const QStringList parts = filter.split('|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    const QString pattern = parts[i + 1];
    // "Pascal files *.pas" and "Pascal files (*.pas)" both become "Pascal files (*.pas)".
    if (text.endsWith(pattern))
      text.chop(pattern.size());
    text = text.trimmed();
    if (!text.endsWith(')'))
      text += " (" + pattern + ")";
    entries << text;
  }
  return entries.join(";;");
}

void TQtUserDialogs::ShowMessageBox(QWidget* parent, TMessageBoxKind kind, const QString& text) {
  const QString title = QApplication::applicationName();
  switch (kind) {
  case TMessageBoxKind::Information:
    QMessageBox::information(parent, title, text);
    break;
  case TMessageBoxKind::Warning:
    QMessageBox::warning(parent, title, text);
    break;
  case TMessageBoxKind::Error:
    QMessageBox::critical(parent, title, text);
    break;
  }
}

namespace {

// A question box whose Escape key and close button answer neither Yes nor No. The platform's
// box takes them as its No button, and a No can throw away what the user typed.
class TQuestionBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      reject();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  // The dialog's own close: the box is rejected, with no button clicked.
  void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

} // namespace

TAnswer TQtUserDialogs::AskYesNo(QWidget* parent, const QString& text, TAnswer safeAnswer) {
  TQuestionBox box(QMessageBox::Question, QApplication::applicationName(), text,
                   QMessageBox::Yes | QMessageBox::No, parent);
  // Without a default of its own the box makes Yes the default, and Enter would answer Yes to
  // "... Overwrite?".
  box.setDefaultButton(safeAnswer == TAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
  box.exec();
  if (box.clickedButton() == box.button(QMessageBox::Yes))
    return TAnswer::Yes;
  if (box.clickedButton() == box.button(QMessageBox::No))
    return TAnswer::No;
  return TAnswer::None;
}

QString TQtUserDialogs::ChooseOpenFile(QWidget* parent, const QString& folder, const QString& fileName,
                                       const QString& filter) {
  return QFileDialog::getOpenFileName(parent, QString(), QDir(folder).filePath(fileName), DialogFilter(filter));
}

QString TQtUserDialogs::ChooseSaveFile(QWidget* parent, const QString& folder, const QString& fileName,
                                       const QString& filter) {
  // The window asks its own overwrite question where one is wanted.
  return QFileDialog::getSaveFileName(parent, QString(), QDir(folder).filePath(fileName), DialogFilter(filter),
                                      nullptr, QFileDialog::DontConfirmOverwrite);
}
