#pragma once
// The main window: menus and actions, tool bars, the project tab, the editor pages, the status
// bar and the message panel. It is the compiler's and the assembler's window (TWindowServices)
// for as long as it exists. Start-up runs in the constructor, shut-down when the window closes.
//
// Controls and handlers are public so the windows and tests that build on this one can reach
// them, as a form's components are.

#include "ide/core/project_file.h"
#include "ide/core/settings_file.h"
#include "ide/editor_frame.h"
#include "ide/user_dialogs.h"
#include "platform/window_services.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TAssemblerStatus;
class TEditorOptions;
class TSearchPanel;

class TfmNewEditor : public QMainWindow, public TWindowServices {
  Q_OBJECT
public:
  // `dialogs` answers every question; null uses the platform's dialogs. The window installs
  // itself as the window services and removes itself when destroyed.
  explicit TfmNewEditor(TUserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TfmNewEditor() override;

  TUserDialogs& Dialogs() { return *dialogs_; }
  void SetDialogs(TUserDialogs* dialogs);

  // TWindowServices
  void AddMessage(const std::string& line) override;
  void ClearMessages() override;
  void ShowCompilerStatus(const std::string& fileName, int linesCompiled) override;
  int FileIsOpen(const std::string& fileName) override;
  int OpenErrorPage(const std::string& fileName) override;
  void SetCurrentPage(int page) override;
  void ShowError(int page, int line) override;
  void ProcessPendingEvents() override;
  void ShowMessageBox(TMessageBoxKind kind, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void ShowAssemblerStatus() override;
  void ClearAssemblerStatus() override;

  // Editor pages.
  int PageCount() const;
  TfmEditorFrame* Page(int index) const;
  TfmEditorFrame* CurrentEditor() const;
  bool NewEditor(const std::string& fileName, uint16_t line, TEditorAction action);
  void ShowFileModified(bool modified);

  // Settings and colours.
  void LoadEditorColors();
  void SaveEditorColors();
  // The window's placement as the settings file keeps it.
  TWindowPlacement Placement() const;

  // Project.
  void LoadLastProject();
  void LoadProject(const std::string& fileName);
  bool SaveProject1Click();
  void ShowProjectInfo();
  // The project tab's controls into the project's settings (ProjectState).
  void StoreProjectTab();

  // Enabling of the actions: the page actions need an active page on the Editor tab, the
  // project actions the Project tab.
  void acFileMenuUpdate(QAction* action);
  void acProjectMenuUpdate(QAction* action);
  void UpdateActions();

  // A compile or build is running (its pending events are being processed).
  bool RunInProgress() const { return runInProgress_; }

public slots:
  // File menu and clipboard.
  void NewFile1Click();
  void OpenFile1Click();
  void SaveFile1Click();
  void SaveFileAs1Click();
  void SaveAllFiles1Click();
  void CloseFile1Click();
  void CloseAllFiles1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Exit1Click();
  // Search (the search bar fills these in).
  void Find1Click();
  void FindandReplace1Click();
  // Project menu.
  void CompileCurrentBtnClick();
  void BuildAllBtnClick();
  void NewProject1Click();
  void OpenProject1Click();
  void SaveCurrentProject();
  void SaveProjectAs1Click();
  void CloseCurrentProject();
  void Mainfile1Click();
  // Source list of the project tab.
  void AddToProject1Click();
  void RemoveFromProject1Click();
  void MoveFileUp();
  void MoveFileDown();
  void FileListBoxDblClick();
  // Tools.
  void Editor1Click();
  void cbStylesChange();
  void EditorPagesChange();

public:
  // Shared highlighter, background and font of every page.
  TSynPascal* SynPascal;
  QColor BackgroundColor;
  QFont EditorFont;

  // Actions, named as in the menus.
  QAction* acNewFile;
  QAction* acOpenFile;
  QAction* acSaveFile;
  QAction* acSaveFileAs;
  QAction* acSaveAll;
  QAction* acCloseFile;
  QAction* acCloseAll;
  QAction* acCut;
  QAction* acCopy;
  QAction* acPaste;
  QAction* acFindText;
  QAction* acReplace;
  QAction* acCompileFile;
  QAction* acBuildProject;
  QAction* acNewProject;
  QAction* acOpenProject;
  QAction* acSaveProject;
  QAction* acSaveProjectAs;
  QAction* acCloseProject;
  QAction* miExit;
  QAction* miFindAndReplace;
  QAction* miProjectMainFile;
  QAction* miEditorOptions;

  QToolBar* ToolBar1;
  QToolBar* SearchToolBar; // holds the search and replace bar
  TSearchPanel* SearchPanel;
  QTabWidget* ModePages;   // tab 0 "Project", tab 1 "Editor"
  QTabWidget* EditorPages;
  QStatusBar* StatusBar;
  std::array<QLabel*, 4> StatusPanels; // caret, "Modified", file name, compiler status
  QSplitter* Splitter1;
  QPlainTextEdit* MessageMemo;
  TAssemblerStatus* AssemblerStatus;
  TEditorOptions* EditorOptions;

  // Project tab.
  QLineEdit* edProjectName;
  QLineEdit* Edit2; // device definition file
  QLineEdit* edProjectPath;
  QLineEdit* ebMainFile;
  QLineEdit* ebOutputFile;
  QListWidget* FileListBox;
  QCheckBox* cbTiny;
  QCheckBox* cbLowStructures;
  QCheckBox* cbSmallStack;
  QCheckBox* cbHasMult;
  QCheckBox* cbHasFarCall;
  QCheckBox* cbROM4K;
  QCheckBox* cbSwapBytes;
  QCheckBox* cbNoConst;
  QComboBox* cbCpuType;
  QCheckBox* cbIncludePascal;
  QCheckBox* cbWriteSym;
  QCheckBox* cbCOFFEnabled;
  QCheckBox* cbObjEnabled;
  QComboBox* cbStyles;

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void FormCreate();
  void FitFrameToScreen();
  // Shut-down; false when a page the user wanted saved could not be written.
  bool FormCloseQuery();
  void CreateActions();
  void CreateMenus();
  QWidget* CreateProjectTab();
  QWidget* CreateMessagePanel();
  void LoadStyles();
  void ActivateStoredStyle();
  void ShowProjectOptions();
  // Closes one page, asking first when it is modified: Yes saves it, No drops its edits. It stays
  // open when the save the user asked for failed (SaveFailed) or when the user answered neither
  // (Kept: Escape or the box's close button), which ends the action that was closing it.
  enum class TPageClosing { Closed, SaveFailed, Kept };
  TPageClosing ClosePage(int index);
  // Saves every edited page in page order; false when one could not be written. Each failure
  // is shown in one box that says why (TrySave).
  bool SaveAllPages();
  // Runs a save of fileName; false, after one box that says why, when it failed: the character
  // the page's encoding cannot hold, or the file that cannot be written.
  template <typename TSave>
  bool TrySave(const std::string& fileName, TSave save);
  bool SavePage(TfmEditorFrame* frame);
  // What becomes of a page whose file another program changed since the page read or wrote it:
  // an unedited page reads the file again; for an edited one the user decides whether the
  // page's text is to overwrite the file or the file is kept (and the page not written).
  enum class TChangedFile { Unchanged, Reloaded, Overwrite, Keep };
  TChangedFile CheckChangedFile(TfmEditorFrame* frame);
  // Before a compile or build: every page shows what its file holds or is to be written over
  // it; false (with a line in the message panel) when the user keeps a file over an edited page.
  bool CheckChangedFiles();
  // An unedited page whose file changed reads it again (after a run wrote files); no question.
  void FollowChangedFile(TfmEditorFrame* frame);
  // The active page takes the keyboard when the Editor tab shows it (the tabs when no page is open).
  void FocusCurrentPage();
  // The keyboard to the tab shown: on the Editor tab as above, on the Project tab to the tabs.
  void FocusShownTab();
  std::vector<TEditorPageEntry> OpenPageEntries() const;
  std::string DialogFolder() const;
  std::string ChooseProjectFileToWrite(const QString& suggestedName);
  void HideAssemblerStatus();
  // Runs a compile or build with the window's guard against a second one meanwhile; the status
  // window goes when it ends.
  template <typename TRun>
  void RunGuarded(TRun run);

  std::unique_ptr<TQtUserDialogs> qtDialogs_;
  TUserDialogs* dialogs_;
  bool runInProgress_ = false;
  // The window started maximised and has not been restored since: startPlacement_ is where it
  // goes when it is.
  bool startedMaximized_ = false;
  TWindowPlacement startPlacement_;
  // The window has been fitted to its screen with the frame the window system drew around it.
  bool frameFitted_ = false;
};
