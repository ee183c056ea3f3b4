#pragma once
// A main window in a program folder of its own (a temporary folder with Lib/ holding the
// ATmega328P device file and the runtime library modules), a configuration folder and a cache
// folder of its own (XDG_CONFIG_HOME, XDG_CACHE_HOME), with every dialog answered from a script.

#include "ide/core/project_file.h"
#include "ide/core/settings_file.h"
#include "ide/main_window.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The texts of a list's items in order.
inline std::vector<std::string> ListItems(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i)
    items.push_back(list->item(i)->text().toStdString());
  return items;
}

class TScriptedDialogs : public TUserDialogs {
public:
  struct TBox {
    TMessageBoxKind Kind;
    std::string Text;
  };
  std::vector<TBox> Boxes;
  std::vector<std::string> Questions;
  std::deque<bool> Answers;         // replies to questions in turn; No when none is left
  std::deque<std::string> Files;    // names chosen in file dialogs in turn; Cancel when none is left
  std::vector<std::string> Filters; // filter of every file dialog shown
  std::vector<std::string> Folders; // folder every file dialog starts in

  void ShowMessageBox(QWidget*, TMessageBoxKind kind, const QString& text) override {
    Boxes.push_back(TBox{kind, text.toStdString()});
  }
  TAnswer AskYesNo(QWidget*, const QString& text, TAnswer) override {
    Questions.push_back(text.toStdString());
    if (Answers.empty())
      return TAnswer::No;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer ? TAnswer::Yes : TAnswer::No;
  }
  QString ChooseOpenFile(QWidget*, const QString& folder, const QString&, const QString& filter) override {
    Folders.push_back(folder.toStdString());
    return Choose(filter);
  }
  QString ChooseSaveFile(QWidget*, const QString& folder, const QString&, const QString& filter) override {
    Folders.push_back(folder.toStdString());
    return Choose(filter);
  }

private:
  QString Choose(const QString& filter) {
    Filters.push_back(filter.toStdString());
    if (Files.empty())
      return QString();
    const std::string name = Files.front();
    Files.pop_front();
    return QString::fromStdString(name);
  }
};

// Questions go to the platform's own box, which is then left as a user leaves it without
// choosing a button: with Escape, with its close button (the close event the window system
// sends), or with Enter, which presses the box's default button. Files and the other boxes are
// scripted as above.
class TDismissingDialogs : public TScriptedDialogs {
public:
  enum class TWay { Escape, CloseButton, Enter };
  TWay Way = TWay::Escape;

  TAnswer AskYesNo(QWidget* parent, const QString& text, TAnswer safeAnswer) override {
    Questions.push_back(text.toStdString());
    // Runs in the box's own event loop, once it is shown.
    QTimer::singleShot(0, [this] { Dismiss(); });
    return platform_.AskYesNo(parent, text, safeAnswer);
  }

private:
  void Dismiss() {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr) << "no box is shown";
    QWidget* keys = box->focusWidget() != nullptr ? box->focusWidget() : box;
    if (Way == TWay::Escape)
      QTest::keyClick(keys, Qt::Key_Escape);
    else if (Way == TWay::Enter)
      QTest::keyClick(keys, Qt::Key_Return);
    else
      box->close();
    if (box->isVisible()) {
      ADD_FAILURE() << "the box stayed open";
      box->hide();
    }
  }

  TQtUserDialogs platform_;
};

class WindowTest : public ::testing::Test {
protected:
  WindowTest() {
    ResetShared();
    SetExeDir(exeDir.Path());
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
      oldConfigHome_ = old;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    if (const char* old = std::getenv("XDG_CACHE_HOME"))
      oldCacheHome_ = old;
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    // The shipped runtime modules, and of the device files only the one the tests name.
    const std::filesystem::path lib = std::filesystem::path(QUILLON_BIN_DIR) / "Lib";
    for (const auto& entry : std::filesystem::directory_iterator(lib)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && (!SameText(ExtractFileExt(name), ".inc") || name == "ATmega328P.inc"))
        exeDir.Write("Lib/" + name, ReadFileBytes(entry.path().string()));
    }
  }
  ~WindowTest() override {
    window.reset();
    SetExeDir(QUILLON_BIN_DIR);
    ResetShared();
    setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
    if (oldCacheHome_)
      setenv("XDG_CACHE_HOME", oldCacheHome_->c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }

  static void ResetShared() {
    Globals.ProjectList.clear();
    ResetProjectState();
    Settings = TSettingsState{};
  }

  TfmNewEditor& Open() {
    window = std::make_unique<TfmNewEditor>(&dialogs);
    return *window;
  }

  // Closes the window as the user does; true when it closed.
  bool Close() { return window->close(); }

  // A project file in `dir` for the ATmega328P.
  std::string WriteProject(const std::string& name, const std::vector<std::string>& lines) {
    std::string text = "[General]\r\nCPU=ATmega328P.inc\r\n";
    for (const std::string& line : lines)
      text += line + "\r\n";
    dir.Write(name, text);
    return dir / name;
  }

  std::vector<std::string> MessageLines() const {
    std::vector<std::string> lines;
    for (const QString& line : window->MessageMemo->toPlainText().split('\n'))
      lines.push_back(line.toStdString());
    return lines;
  }

  bool HasMessage(const std::string& line) const {
    for (const std::string& l : MessageLines())
      if (l == line)
        return true;
    return false;
  }

  // The user's settings file, where the window writes its settings.
  std::string UserIni() const { return config / "quillon/Vantorix.ini"; }

  TTempDir exeDir; // the program folder: Lib/, Default/, Vantorix.ini (the defaults)
  TTempDir config; // the user's configuration folder
  TTempDir cache;  // the user's cache folder
  TTempDir dir;    // the user's project folder
  TScriptedDialogs dialogs;
  std::unique_ptr<TfmNewEditor> window;

private:
  std::string oldConfigHome_;
  std::optional<std::string> oldCacheHome_;
};
