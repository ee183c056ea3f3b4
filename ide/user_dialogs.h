#pragma once
// Every message box, question and file choice of the window goes through one TUserDialogs
// object, so tests can answer them without a modal dialog. The program uses TQtUserDialogs.

#include "platform/window_services.h" // TMessageBoxKind

#include <QString>

class QWidget;

// The answer to a question: Yes, No, or neither (Escape or the box's close button).
enum class TAnswer { Yes, No, None };

class TUserDialogs {
public:
  virtual ~TUserDialogs() = default;
  // A box with an OK button.
  virtual void ShowMessageBox(QWidget* parent, TMessageBoxKind kind, const QString& text) = 0;
  // A confirmation with Yes and No (no Cancel button). `safeAnswer` (Yes or No) is the answer that
  // loses nothing: the box's default button, which Enter presses. Escape and the box's close
  // button answer None, which the caller takes as the answer that loses nothing too.
  virtual TAnswer AskYesNo(QWidget* parent, const QString& text, TAnswer safeAnswer) = 0;
  // The open and save dialogs: the full name chosen, or an empty text for Cancel. `filter` is
  // in the "Text *.ext|*.ext|..." form; an empty filter shows every file.
  virtual QString ChooseOpenFile(QWidget* parent, const QString& folder, const QString& fileName,
                                 const QString& filter) = 0;
  virtual QString ChooseSaveFile(QWidget* parent, const QString& folder, const QString& fileName,
                                 const QString& filter) = 0;
};

// The platform's own dialogs.
class TQtUserDialogs : public TUserDialogs {
public:
  void ShowMessageBox(QWidget* parent, TMessageBoxKind kind, const QString& text) override;
  TAnswer AskYesNo(QWidget* parent, const QString& text, TAnswer safeAnswer) override;
  QString ChooseOpenFile(QWidget* parent, const QString& folder, const QString& fileName,
                         const QString& filter) override;
  QString ChooseSaveFile(QWidget* parent, const QString& folder, const QString& fileName,
                         const QString& filter) override;
};

// "Pascal files *.pas|*.pas|All files *.*|*.*" as the platform's file dialogs spell filters:
// "Pascal files (*.pas);;All files (*.*)".
QString DialogFilter(const QString& filter);
