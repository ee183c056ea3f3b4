#include "ide/main_window.h"

#include "ide/core/build_actions.h"
#include "ide/options_window.h"
#include "ide/qt_text.h"
#include "ide/search_bar.h"
#include "ide/status_window.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <exception>

namespace {

const char* const ProgramVersion = "1.0";
const char* const InitialCaretText = "00 : 00";
const char* const ProjectFilter = "Vantor Project *.prj|*.prj";
const char* const PascalFilter = "Pascal files *.pas|*.pas";
const char* const OpenFileFilter =
    "Pascal files (*.pas)|*.pas|Assembly files (*.asm)|*.asm|Include files (*.inc)|*.inc|All files (*.*)|*.*";
const char* const AddFileFilter = "Pascal files *.pas|*.pas|Assembly files *.asm|*.asm|All files *.*|*.*";

// The option check boxes with their captions and tool tips, in the order of the project tab.
struct TOptionBox {
  QCheckBox* TfmNewEditor::*Box;
  bool TOptionFlags::*Flag;
  const char* Caption;
  const char* Hint;
};

const TOptionBox CpuOptionBoxes[] = {
    {&TfmNewEditor::cbTiny, &TOptionFlags::Tiny, "Size of Structures is less than 256 bytes",
     "Arrays and records will be less than 256 bytes in size"},
    {&TfmNewEditor::cbLowStructures, &TOptionFlags::LowStructures, "All Structures within first 256 bytes RAM",
     "All records and Arrays will be fully placed in first 256 bytes of RAM"},
    {&TfmNewEditor::cbSmallStack, &TOptionFlags::SmallStack, "8 bit stackpointer, Stack in first 256 bytes of RAM",
     "If you are able to locate the stackpointer in the first 256 bytes of RAM or have a CPU with less than 256 "
     "bytes of RAM, checking this box will result in the compiler using SPL only with SPH assumed zero."},
    {&TfmNewEditor::cbHasMult, &TOptionFlags::HasMult, "CPU has 8x8 bit multiply instruction",
     "Check this box if your chosen CPU has the 8x8 multiply instruction \"mul Rn,Rn\""},
    {&TfmNewEditor::cbHasFarCall, &TOptionFlags::HasFarCall, "CPU has call and jmp instructions (16 bit target)",
     "Check this box is your CPU has the jmp and call instructions (with 16 bit word address target)"},
    {&TfmNewEditor::cbROM4K, &TOptionFlags::ROM4K, "CPU has 8K ROM with 12 bit PC (8515 type)",
     "Check this box if it is possible to use the rcall and rjmp instructions to reach any place within the ROM "
     "due to truncation of the PC to 12 bits."},
    {&TfmNewEditor::cbSwapBytes, &TOptionFlags::SwapBytes, "Swap bytes (lsb/msb) in binary output (ROM file)",
     "Check this box if you need to swap the hi/lo byte ordering in the binary output. (For example Kanda ISP)"},
    {&TfmNewEditor::cbNoConst, &TOptionFlags::NoConst, "No CONST section. Use CODE for constants.",
     "Use this function to suppress the CONST section. Constants will be placed in CODE section. Danger: LPM "
     "instruction cannot address upper 64K on ATMega103 !!! Note: This pertains only to Pascal source files. The "
     "CONST section is still used by the library."},
};

const TOptionBox DebugOptionBoxes[] = {
    {&TfmNewEditor::cbIncludePascal, &TOptionFlags::IncludePAS, "Include Pascal source in assembler text as comment",
     "Include pascal source in generated assembler as comments"},
    {&TfmNewEditor::cbWriteSym, &TOptionFlags::WriteSym, "Create symbol file for QB simulator",
     "Create a ASCII symbol file"},
    {&TfmNewEditor::cbCOFFEnabled, &TOptionFlags::COFFEnabled, "Create AVR COFF output file for AVR Studio",
     "COFF files allow high level debugging"},
    {&TfmNewEditor::cbObjEnabled, &TOptionFlags::OBJEnabled, "Create ATMEL OBJ output file for AVR Studio",
     "OBJ files allow assembler level debugging"},
};

TScreenArea AreaOf(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  return TScreenArea{area.x(), area.y(), area.width(), area.height()};
}

// The areas of the screens that windows may take, the primary screen's first.
std::vector<TScreenArea> ScreenAreas() {
  std::vector<TScreenArea> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr)
    areas.push_back(AreaOf(*primary));
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary)
      areas.push_back(AreaOf(*screen));
  return areas;
}

QAction* MakeAction(QObject* parent, const char* caption, const QKeySequence& shortcut = QKeySequence()) {
  auto* action = new QAction(caption, parent);
  if (!shortcut.isEmpty())
    action->setShortcut(shortcut);
  return action;
}

} // namespace

TfmNewEditor::TfmNewEditor(TUserDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), qtDialogs_(std::make_unique<TQtUserDialogs>()),
      dialogs_(dialogs != nullptr ? dialogs : qtDialogs_.get()) {
  FormCreate();
  SetWindowServices(this);
}

TfmNewEditor::~TfmNewEditor() {
  if (&WindowServices() == this)
    SetWindowServices(nullptr);
}

void TfmNewEditor::SetDialogs(TUserDialogs* dialogs) { dialogs_ = dialogs != nullptr ? dialogs : qtDialogs_.get(); }

// Start-up: builds the window and its panels, makes the program folder's Lib and Default,
// and takes the placement, colours and style from the settings file.
void TfmNewEditor::FormCreate() {
  setWindowTitle(QString("Vantor ") + ProgramVersion);
  setFont(QFont("Tahoma", 8));
  SynPascal = new TSynPascal(this);
  BackgroundColor = ColorFromNumber(DefaultEditorColors().Background);
  EditorFont = InstalledEditorFont("Courier New", 10);

  // The program folder's Lib and Default; a folder that cannot be made is left to the compiler
  // and the linker to miss.
  for (const char* folder : {"Lib", "Default"}) {
    try {
      ForceDirectories(ExeDir() + folder);
    } catch (const std::exception&) {
    }
  }

  CreateActions();
  CreateMenus();

  ModePages = new QTabWidget;
  ModePages->setTabPosition(QTabWidget::West);
  ModePages->addTab(CreateProjectTab(), "Project");
  EditorPages = new QTabWidget;
  EditorPages->setUsesScrollButtons(true);
  EditorPages->setDocumentMode(true);
  ModePages->addTab(EditorPages, "Editor");
  ModePages->setCurrentIndex(0);
  connect(EditorPages, &QTabWidget::currentChanged, this, [this](int) { EditorPagesChange(); });

  StatusBar = new QStatusBar;
  StatusBar->setSizeGripEnabled(false);
  // The caret panel holds a five-digit line and a three-digit column; the file name panel,
  // which takes the room left over, gives up what that needs so the bar still fits 900 pixels.
  const int caretWidth = std::max(50, StatusBar->fontMetrics().horizontalAdvance("00000 : 000") + 8);
  const int panelWidths[4] = {caretWidth, 60, 500 - (caretWidth - 50), 250};
  for (size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new QLabel;
    StatusPanels[i]->setMinimumWidth(panelWidths[i]);
    StatusPanels[i]->setFrameShape(QFrame::Panel);
    StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
  }
  StatusPanels[0]->setAlignment(Qt::AlignCenter);
  StatusPanels[1]->setAlignment(Qt::AlignCenter);
  StatusPanels[0]->setText(InitialCaretText);
  connect(SearchPanel, &TSearchPanel::StatusMessage, StatusPanels[3], &QLabel::setText);

  auto* upper = new QWidget;
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->setSpacing(0);
  upperLayout->addWidget(ModePages, 1);
  upperLayout->addWidget(StatusBar);

  Splitter1 = new QSplitter(Qt::Vertical);
  Splitter1->addWidget(upper);
  Splitter1->addWidget(CreateMessagePanel());
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({600, 150});
  setCentralWidget(Splitter1);

  AssemblerStatus = new TAssemblerStatus(this);
  EditorOptions = new TEditorOptions(*SynPascal, BackgroundColor, EditorFont, this);

  LoadStyles();
  const TWindowPlacement placement = ReadStartupSettings(ScreenAreas());
  resize(placement.Width, placement.Height);
  move(placement.Left, placement.Top);
  if (placement.Maximized) {
    startedMaximized_ = true;
    startPlacement_ = placement;
    setWindowState(windowState() | Qt::WindowMaximized);
  }

  // FileListBox shows the project's sources alone: it stays empty until a project is loaded.
  LoadEditorColors();
  MessageMemo->clear();

  // The device definition files of Lib, sorted so the list reads the same on every system.
  QDir lib(FileNameToQt(ResolveFileName(ExeDir() + "Lib")));
  QStringList devices;
  for (const QString& name : lib.entryList(QDir::Files))
    if (name.endsWith(".inc", Qt::CaseInsensitive))
      devices << name;
  devices.sort(Qt::CaseInsensitive);
  cbCpuType->clear();
  cbCpuType->addItems(devices);
  cbCpuType->setCurrentIndex(-1);
  ShowProjectOptions();
  ActivateStoredStyle();
  connect(cbStyles, &QComboBox::currentIndexChanged, this, [this] { cbStylesChange(); });
  connect(ModePages, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
  connect(EditorPages, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
  // The tab that comes to the front takes the keyboard, also when the key that brought it was
  // typed in a page now hidden, which would leave it in a box of the Project tab.
  connect(ModePages, &QTabWidget::currentChanged, this, [this] { FocusShownTab(); });
  UpdateActions();
  // The window starts with the keyboard on its tabs (Ctrl+Tab shows the Editor tab), not in the
  // search box, which has it only when the user asks for it.
  ModePages->setFocus();
}

void TfmNewEditor::CreateActions() {
  acNewFile = MakeAction(this, "New File");
  acOpenFile = MakeAction(this, "Open File", Qt::Key_F3);
  acSaveFile = MakeAction(this, "Save File", Qt::Key_F2);
  acSaveFileAs = MakeAction(this, "Save File As");
  acSaveAll = MakeAction(this, "Save All Files");
  acCloseFile = MakeAction(this, "Close File", QKeySequence(Qt::CTRL | Qt::Key_F3));
  acCloseAll = MakeAction(this, "Close All");
  acCut = MakeAction(this, "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
  acCopy = MakeAction(this, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  acPaste = MakeAction(this, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
  acFindText = MakeAction(this, "Find", QKeySequence(Qt::CTRL | Qt::Key_F));
  // Ctrl+R belongs to the Edit menu's own "Find and Replace" item; one key cannot serve two.
  acReplace = MakeAction(this, "Find and Replace");
  acCompileFile = MakeAction(this, "Compile Current File", Qt::Key_F9);
  acBuildProject = MakeAction(this, "Build Project", QKeySequence(Qt::SHIFT | Qt::Key_F9));
  acNewProject = MakeAction(this, "New Project");
  acOpenProject = MakeAction(this, "Open Project");
  acSaveProject = MakeAction(this, "Save Project");
  acSaveProjectAs = MakeAction(this, "Save Project As");
  acCloseProject = MakeAction(this, "Close Project");
  miExit = MakeAction(this, "Exit");
  miFindAndReplace = MakeAction(this, "Find and Replace", QKeySequence(Qt::CTRL | Qt::Key_R));
  miProjectMainFile = MakeAction(this, "Project Main File");
  miEditorOptions = MakeAction(this, "Editor Options");

  const std::pair<QAction*, void (TfmNewEditor::*)()> handlers[] = {
      {acNewFile, &TfmNewEditor::NewFile1Click},
      {acOpenFile, &TfmNewEditor::OpenFile1Click},
      {acSaveFile, &TfmNewEditor::SaveFile1Click},
      {acSaveFileAs, &TfmNewEditor::SaveFileAs1Click},
      {acSaveAll, &TfmNewEditor::SaveAllFiles1Click},
      {acCloseFile, &TfmNewEditor::CloseFile1Click},
      {acCloseAll, &TfmNewEditor::CloseAllFiles1Click},
      {acCut, &TfmNewEditor::Cut1Click},
      {acCopy, &TfmNewEditor::Copy1Click},
      {acPaste, &TfmNewEditor::Paste1Click},
      {acFindText, &TfmNewEditor::Find1Click},
      {acReplace, &TfmNewEditor::FindandReplace1Click},
      {acCompileFile, &TfmNewEditor::CompileCurrentBtnClick},
      {acBuildProject, &TfmNewEditor::BuildAllBtnClick},
      {acNewProject, &TfmNewEditor::NewProject1Click},
      {acOpenProject, &TfmNewEditor::OpenProject1Click},
      {acSaveProject, &TfmNewEditor::SaveCurrentProject},
      {acSaveProjectAs, &TfmNewEditor::SaveProjectAs1Click},
      {acCloseProject, &TfmNewEditor::CloseCurrentProject},
      {miExit, &TfmNewEditor::Exit1Click},
      {miFindAndReplace, &TfmNewEditor::FindandReplace1Click},
      {miProjectMainFile, &TfmNewEditor::Mainfile1Click},
      {miEditorOptions, &TfmNewEditor::Editor1Click},
  };
  for (const auto& [action, handler] : handlers)
    connect(action, &QAction::triggered, this, handler);
}

void TfmNewEditor::CreateMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addActions({acNewFile, acOpenFile, acSaveFile, acSaveFileAs, acSaveAll, acCloseFile, acCloseAll});
  file->addSeparator();
  file->addAction(miExit);

  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->addActions({acFindText, miFindAndReplace});
  edit->addSeparator();
  edit->addActions({acCut, acCopy, acPaste});

  QMenu* project = menuBar()->addMenu("&Project");
  project->addActions({acCompileFile, acBuildProject});
  project->addSeparator();
  project->addActions({acNewProject, acOpenProject, acSaveProject, acSaveProjectAs, acCloseProject});
  project->addSeparator();
  project->addAction(miProjectMainFile);

  QMenu* tools = menuBar()->addMenu("&Tools");
  tools->addAction(miEditorOptions);

  ToolBar1 = addToolBar("ToolBar1");
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->addActions({acNewFile, acOpenFile, acSaveFile});
  ToolBar1->addSeparator();
  ToolBar1->addActions({acCut, acCopy, acPaste});
  addToolBarBreak();
  SearchToolBar = addToolBar("SearchToolBar");
  SearchToolBar->setObjectName("SearchToolBar");
  SearchToolBar->setMovable(false);
  SearchPanel = new TSearchPanel([this] { return CurrentEditor(); });
  SearchToolBar->addWidget(SearchPanel);
}

QWidget* TfmNewEditor::CreateProjectTab() {
  auto* tab = new QWidget;
  auto* layout = new QGridLayout(tab);

  auto* files = new QGroupBox("Project Files");
  auto* filesLayout = new QGridLayout(files);
  edProjectName = new QLineEdit;
  Edit2 = new QLineEdit;
  edProjectPath = new QLineEdit;
  ebMainFile = new QLineEdit;
  ebOutputFile = new QLineEdit;
  for (QLineEdit* box : {edProjectName, Edit2, edProjectPath, ebMainFile})
    box->setReadOnly(true);
  ebMainFile->installEventFilter(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(edProjectName);
  nameRow->addWidget(Edit2);
  filesLayout->addWidget(new QLabel("Project name"), 0, 0);
  filesLayout->addLayout(nameRow, 0, 1);
  filesLayout->addWidget(new QLabel("Main project path"), 1, 0);
  filesLayout->addWidget(edProjectPath, 1, 1);
  filesLayout->addWidget(new QLabel("Main File"), 2, 0);
  filesLayout->addWidget(ebMainFile, 2, 1);
  filesLayout->addWidget(new QLabel("Output Filename No externsion)"), 3, 0);
  filesLayout->addWidget(ebOutputFile, 3, 1);
  filesLayout->addWidget(new QLabel("Project files in order of link"), 4, 0, 1, 2);
  FileListBox = new QListWidget;
  filesLayout->addWidget(FileListBox, 5, 0, 1, 2);
  connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this] { FileListBoxDblClick(); });
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, void (TfmNewEditor::*)()> buttonHandlers[] = {
      {"Add File", &TfmNewEditor::AddToProject1Click},
      {"Remove File", &TfmNewEditor::RemoveFromProject1Click},
      {"Move Up", &TfmNewEditor::MoveFileUp},
      {"Move Down", &TfmNewEditor::MoveFileDown},
  };
  for (const auto& [caption, handler] : buttonHandlers) {
    auto* button = new QPushButton(caption);
    connect(button, &QPushButton::clicked, this, handler);
    buttons->addWidget(button);
  }
  filesLayout->addLayout(buttons, 6, 0, 1, 2);
  layout->addWidget(files, 0, 0, 3, 1);

  auto* cpu = new QGroupBox("CPU Parameters");
  auto* cpuLayout = new QVBoxLayout(cpu);
  for (const TOptionBox& option : CpuOptionBoxes) {
    auto* box = new QCheckBox(option.Caption);
    box->setToolTip(option.Hint);
    this->*option.Box = box;
    cpuLayout->addWidget(box);
  }
  cpuLayout->addWidget(new QLabel("CPUType"));
  cbCpuType = new QComboBox;
  cbCpuType->setToolTip("Select device definition file for your project");
  cpuLayout->addWidget(cbCpuType);
  layout->addWidget(cpu, 0, 1);

  auto* debug = new QGroupBox("Debug Options");
  auto* debugLayout = new QVBoxLayout(debug);
  for (const TOptionBox& option : DebugOptionBoxes) {
    auto* box = new QCheckBox(option.Caption);
    box->setToolTip(option.Hint);
    this->*option.Box = box;
    debugLayout->addWidget(box);
  }
  layout->addWidget(debug, 1, 1);

  auto* appearance = new QGroupBox("Apearance");
  auto* appearanceLayout = new QVBoxLayout(appearance);
  cbStyles = new QComboBox;
  appearanceLayout->addWidget(cbStyles);
  layout->addWidget(appearance, 2, 1);
  layout->setColumnStretch(0, 1);
  for (QComboBox* list : {cbCpuType, cbStyles})
    list->installEventFilter(this);
  return tab;
}

QWidget* TfmNewEditor::CreateMessagePanel() {
  MessageMemo = new QPlainTextEdit;
  MessageMemo->setReadOnly(true);
  MessageMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Message lines line up in columns of 8 (their TABs became blanks).
  MessageMemo->setFont(FixedPitchFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSize()));
  MessageMemo->setMinimumHeight(40);
  MessageMemo->resize(MessageMemo->width(), 150);
  return MessageMemo;
}

// The platform's own styles; style files of another toolkit cannot be loaded and are skipped.
void TfmNewEditor::LoadStyles() {
  QStringList names = QStyleFactory::keys();
  names.removeDuplicates();
  names.sort(Qt::CaseInsensitive);
  cbStyles->clear();
  cbStyles->addItems(names);
  cbStyles->setCurrentIndex(-1);
}

void TfmNewEditor::ActivateStoredStyle() {
  if (Settings.StyleName == NoStyleName)
    return;
  const int index = cbStyles->findText(ToQt(Settings.StyleName), Qt::MatchFixedString);
  if (index < 0)
    return;
  if (QApplication::setStyle(cbStyles->itemText(index)) != nullptr)
    cbStyles->setCurrentIndex(index);
}

bool TfmNewEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ebMainFile && event->type() == QEvent::MouseButtonRelease) {
    Mainfile1Click();
    return true;
  }
  // A drop-down list takes Ctrl+Tab for a search among its entries; it switches the tabs from
  // there as from every other box of the Project tab.
  if ((watched == cbCpuType || watched == cbStyles) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier) != 0) {
      QCoreApplication::sendEvent(ModePages, event);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Shut-down: FormCloseQuery saves the settings, the project and the pages first.
void TfmNewEditor::closeEvent(QCloseEvent* event) {
  // A compile or build in progress still uses the pages and the panel; the window stays.
  if (runInProgress_ || !FormCloseQuery()) {
    event->ignore();
    return;
  }
  AssemblerStatus->hide();
  event->accept();
}

bool TfmNewEditor::FormCloseQuery() {
  QString style;
  if (const int index = cbStyles->findText(QApplication::style()->name(), Qt::MatchFixedString); index >= 0)
    style = cbStyles->itemText(index);
  else
    style = QApplication::style()->name();
  try {
    WriteShutdownSettings(Placement(), FromQt(style));
  } catch (const ENotSettingsFile& e) {
    ShowMessageBox(TMessageBoxKind::Error, e.what());
  } catch (const std::exception&) {
    ShowMessageBox(TMessageBoxKind::Error, "Cannot write to " + Settings.IniFileName);
  }
  // Without a loaded project there is no project file of the user's to write, only pages.
  if (ProjectLoaded())
    SaveProject1Click();
  else
    SaveAllPages();
  CloseAllFiles1Click();
  return PageCount() == 0;
}

void TfmNewEditor::Exit1Click() { close(); }

TWindowPlacement TfmNewEditor::Placement() const {
  // A maximised window is stored with the place and size it is restored to. Until it has been
  // restored once, that is the placement it started with (Qt holds it as given, the frame's
  // place); afterwards Qt holds the inner area, which lies the frame's width inside.
  if (isMaximized() && startedMaximized_)
    return startPlacement_;
  TWindowPlacement placement;
  placement.Maximized = isMaximized();
  const QRect shown = placement.Maximized ? normalGeometry() : geometry();
  const QPoint frame = geometry().topLeft() - pos();
  placement.Left = shown.x() - frame.x();
  placement.Top = shown.y() - frame.y();
  placement.Width = shown.width();
  placement.Height = shown.height();
  return placement;
}

void TfmNewEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && !isMaximized())
    startedMaximized_ = false;
  QMainWindow::changeEvent(event);
}

void TfmNewEditor::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FitFrameToScreen();
}

void TfmNewEditor::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitFrameToScreen();
}

// Start-up placed the window without its frame, which the window system makes only once the
// window is shown (an X11 window manager, some time after that). Once the frame is known the
// window is fitted to its screen again, so that title bar and borders lie on the screen too.
void TfmNewEditor::FitFrameToScreen() {
  if (frameFitted_ || !isVisible() || isMaximized() || isFullScreen() || windowHandle() == nullptr)
    return;
  const QMargins margins = windowHandle()->frameMargins();
  QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (margins.isNull() || shownOn == nullptr)
    return;
  frameFitted_ = true;
  const TWindowPlacement fitted =
      FitWindowPlacement(TWindowPlacement{x(), y(), width(), height(), false}, AreaOf(*shownOn),
                         TFrameMargins{margins.left(), margins.top(), margins.right(), margins.bottom()});
  resize(fitted.Width, fitted.Height);
  move(fitted.Left, fitted.Top);
}

// The window services (TWindowServices) through which the compiler and the assembler show
// their messages, progress and errors.
void TfmNewEditor::AddMessage(const std::string& line) { MessageMemo->appendPlainText(MessageToQt(line)); }

void TfmNewEditor::ClearMessages() { MessageMemo->clear(); }

void TfmNewEditor::ShowCompilerStatus(const std::string& fileName, int linesCompiled) {
  StatusPanels[3]->setText(MessageToQt("Compiling " + fileName + ": " + std::to_string(linesCompiled)));
}

int TfmNewEditor::FileIsOpen(const std::string& fileName) {
  const std::string wanted = UpperCase(fileName);
  for (int i = 0; i < PageCount(); ++i)
    if (UpperCase(Page(i)->GetFilename()) == wanted)
      return i;
  return -1;
}

int TfmNewEditor::OpenErrorPage(const std::string& fileName) {
  if (!NewEditor(fileName, 1, TEditorAction::eaLoadFile))
    return -1;
  return FileIsOpen(fileName);
}

void TfmNewEditor::SetCurrentPage(int page) {
  if (page >= 0 && page < PageCount())
    EditorPages->setCurrentIndex(page);
}

void TfmNewEditor::ShowError(int page, int line) {
  if (page < 0 || page >= PageCount())
    return;
  SetCurrentPage(page);
  // The marked line is shown, with the keyboard on it, also when the run was started from the
  // Project tab.
  ModePages->setCurrentIndex(1);
  TfmEditorFrame* frame = Page(page);
  // The run may have rewritten the file (the assembly text of a compiled module): the mark
  // belongs on the text that was read.
  FollowChangedFile(frame);
  // The caret first goes half a window below the line, so the marked line ends up about the
  // middle of the window.
  const int half = frame->LinesDisplayed() / 2;
  if (frame->LineCount() > line + half)
    frame->SetCaretPosition(1, line + half);
  else
    frame->SetCaretPosition(1, frame->LineCount());
  frame->HighlightLine(line);
  frame->CentreLine(line);
  show();
  raise();
  activateWindow();
  FocusCurrentPage();
}

void TfmNewEditor::ProcessPendingEvents() {
  // Painting and timers go on; clicks and keys wait until the run is over.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmNewEditor::ShowMessageBox(TMessageBoxKind kind, const std::string& text) {
  dialogs_->ShowMessageBox(this, kind, MessageToQt(text));
}

// Every question asked this way is whether to write over a file: No loses nothing, so it is the
// default button, and Escape and the box's close button count as No too.
bool TfmNewEditor::AskYesNo(const std::string& text) {
  return dialogs_->AskYesNo(this, MessageToQt(text), TAnswer::No) == TAnswer::Yes;
}

void TfmNewEditor::ShowAssemblerStatus() {
  // The status window is shown without taking the keyboard from the page; a window system that
  // activates every window it shows is asked to give it back at once.
  const bool hadKeyboard = isActiveWindow();
  AssemblerStatus->show();
  if (hadKeyboard)
    activateWindow();
}

// The status window holds nothing once a run is over: the run's result, success or failure, is in
// the message panel. A window system that gave it the keyboard is asked to give it back.
void TfmNewEditor::HideAssemblerStatus() {
  const bool hadKeyboard = AssemblerStatus->isActiveWindow();
  AssemblerStatus->hide();
  if (hadKeyboard)
    activateWindow();
}

void TfmNewEditor::ClearAssemblerStatus() { AssemblerStatus->ListBox1->clear(); }

// The editor colours as the settings file keeps them.
void TfmNewEditor::LoadEditorColors() {
  const TEditorColors colors = ReadEditorColors();
  std::array<QColor, TokenClassCount> foreground;
  for (size_t i = 0; i < TokenClassCount; ++i)
    foreground[i] = ColorFromNumber(colors.Foreground[i]);
  SynPascal->SetColors(foreground);
  EditorFont = InstalledEditorFont(ToQt(colors.FontName), colors.FontSize);
  BackgroundColor = ColorFromNumber(colors.Background);
  for (int i = 0; i < PageCount(); ++i) {
    Page(i)->SetBackground(BackgroundColor);
    Page(i)->SetFont(EditorFont);
  }
  QPalette memo = MessageMemo->palette();
  memo.setColor(QPalette::Base, BackgroundColor);
  memo.setColor(QPalette::Text, foreground[static_cast<size_t>(TTokenClass::Identifier)]);
  MessageMemo->setPalette(memo);
}

void TfmNewEditor::SaveEditorColors() {
  TEditorColors colors;
  for (size_t i = 0; i < TokenClassCount; ++i)
    colors.Foreground[i] = ColorToNumber(SynPascal->Color(static_cast<TTokenClass>(i)));
  colors.Background = ColorToNumber(BackgroundColor);
  colors.FontName = FromQt(EditorFont.family());
  colors.FontSize = EditorFont.pointSize();
  try {
    WriteEditorColors(colors);
  } catch (const ENotSettingsFile& e) {
    ShowMessageBox(TMessageBoxKind::Error, e.what());
  } catch (const std::exception&) {
    ShowMessageBox(TMessageBoxKind::Error, "Cannot write to " + Settings.IniFileName);
  }
}

int TfmNewEditor::PageCount() const { return EditorPages->count(); }

TfmEditorFrame* TfmNewEditor::Page(int index) const {
  return qobject_cast<TfmEditorFrame*>(EditorPages->widget(index));
}

TfmEditorFrame* TfmNewEditor::CurrentEditor() const {
  if (PageCount() == 0 || EditorPages->currentIndex() < 0)
    return nullptr;
  return Page(EditorPages->currentIndex());
}

void TfmNewEditor::ShowFileModified(bool modified) { StatusPanels[1]->setText(modified ? "Modified" : ""); }

bool TfmNewEditor::NewEditor(const std::string& fileName, uint16_t line, TEditorAction action) {
  const int open = FileIsOpen(fileName);
  if (open >= 0) {
    EditorPages->setCurrentIndex(open);
    FocusCurrentPage();
    return true;
  }
  auto* frame = new TfmEditorFrame(*SynPascal);
  frame->Initialize(BackgroundColor, EditorFont);
  connect(frame, &TfmEditorFrame::FileModifiedChanged, this, [this, frame](bool modified) {
    if (frame == CurrentEditor())
      ShowFileModified(modified);
  });
  connect(frame, &TfmEditorFrame::CaretMoved, this, [this, frame](int caretLine, int column) {
    if (frame == CurrentEditor())
      StatusPanels[0]->setText(QString("%1 : %2").arg(caretLine).arg(column));
  });
  const int index = EditorPages->addTab(frame, FileNameToQt(ExtractFileName(fileName)));
  EditorPages->setCurrentIndex(index);
  StatusPanels[2]->setText(FileNameToQt(fileName));
  try {
    if (action == TEditorAction::eaLoadFile)
      frame->LoadFile(fileName);
    else
      frame->SaveFileAs(fileName);
  } catch (const std::exception& e) {
    // A page without its file would write its empty text over the file at the next save.
    EditorPages->removeTab(EditorPages->indexOf(frame));
    delete frame;
    ShowMessageBox(TMessageBoxKind::Error, e.what());
    return false;
  }
  ShowFileModified(false);
  frame->SetCaretPosition(1, line);
  return true;
}

void TfmNewEditor::EditorPagesChange() {
  TfmEditorFrame* frame = CurrentEditor();
  StatusPanels[2]->setText(frame != nullptr ? FileNameToQt(frame->GetFilename()) : QString());
  ShowFileModified(frame != nullptr && frame->IsModified());
  // The caret of the page now shown; with no page left, the panels that told of pages and runs
  // start afresh.
  FocusCurrentPage();
  if (frame != nullptr) {
    frame->SynEditStatusChange();
    return;
  }
  StatusPanels[0]->setText(InitialCaretText);
  StatusPanels[3]->clear();
}

// What the user types goes into the page shown: the page that comes to the front on the Editor
// tab takes the keyboard, and with no page left the tabs take it. The search box has it only
// when the user asks for it.
void TfmNewEditor::FocusCurrentPage() {
  if (ModePages->currentIndex() != 1)
    return;
  if (TfmEditorFrame* frame = CurrentEditor())
    frame->setFocus(Qt::OtherFocusReason);
  else
    ModePages->setFocus(Qt::OtherFocusReason);
}

void TfmNewEditor::FocusShownTab() {
  if (ModePages->currentIndex() == 1)
    FocusCurrentPage();
  else
    ModePages->setFocus(Qt::OtherFocusReason);
}

// Ctrl+Tab inside the tabs is theirs: in a page it brings the next page (Ctrl+Shift+Tab the
// previous one, both going round), and with a single page, or on the Project tab, it switches
// the two tabs. From anywhere else in the window it reaches the window, which does the same:
// the search bar serves the page shown, so from it the key does what it does in that page.
void TfmNewEditor::keyPressEvent(QKeyEvent* event) {
  const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (!tabKey || (event->modifiers() & Qt::ControlModifier) == 0) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) != 0;
  const int pages = PageCount();
  if (ModePages->currentIndex() == 1 && pages > 1)
    EditorPages->setCurrentIndex((EditorPages->currentIndex() + (backwards ? pages - 1 : 1)) % pages);
  else
    ModePages->setCurrentIndex(ModePages->currentIndex() == 1 ? 0 : 1);
  FocusShownTab();
  event->accept();
}

std::string TfmNewEditor::DialogFolder() const {
  // The last project's folder; without one the program folder, unless the user cannot write
  // there (an installed program): then the home folder, where new files can be made.
  const std::string& folder = ProjectFolder();
  if (!folder.empty() && DirectoryExists(folder) && !SameText(folder, ExeDir()))
    return folder;
  if (access(ExeDir().c_str(), W_OK | X_OK) == 0)
    return ExeDir();
  const QString home = QDir::homePath();
  return home.isEmpty() ? ExeDir() : IncludeTrailingSeparator(FileNameFromQt(home));
}

template <typename TSave>
bool TfmNewEditor::TrySave(const std::string& fileName, TSave save) {
  try {
    save();
    return true;
  } catch (const EEncodingError& e) {
    dialogs_->ShowMessageBox(this, TMessageBoxKind::Error, e.Message);
  } catch (const std::exception&) {
    ShowMessageBox(TMessageBoxKind::Error, "Cannot write to " + fileName);
  }
  return false;
}

TfmNewEditor::TChangedFile TfmNewEditor::CheckChangedFile(TfmEditorFrame* frame) {
  std::optional<std::string> contents = frame->ChangedFileContents();
  if (!contents)
    return TChangedFile::Unchanged;
  if (!frame->IsModified()) {
    frame->ReloadFile(*contents);
    return TChangedFile::Reloaded;
  }
  if (!AskYesNo("File " + frame->GetFilename() +
                " has been changed by another program. Overwrite it with the text of the page?"))
    return TChangedFile::Keep;
  frame->AcceptFileContents(std::move(*contents));
  return TChangedFile::Overwrite;
}

void TfmNewEditor::FollowChangedFile(TfmEditorFrame* frame) {
  if (!frame->IsModified())
    CheckChangedFile(frame);
}

bool TfmNewEditor::CheckChangedFiles() {
  for (int i = 0; i < PageCount(); ++i) {
    if (CheckChangedFile(Page(i)) == TChangedFile::Keep) {
      AddMessage("Nothing was compiled: " + Page(i)->GetFilename() +
                 " was changed by another program and its page was not saved");
      return false;
    }
  }
  return true;
}

// Saves one page as the user asked; a failure is shown (an encoding failure with its reason).
bool TfmNewEditor::SavePage(TfmEditorFrame* frame) {
  switch (CheckChangedFile(frame)) {
  case TChangedFile::Reloaded:
    return true;
  case TChangedFile::Keep:
    return false;
  case TChangedFile::Unchanged:
  case TChangedFile::Overwrite:
    break;
  }
  return TrySave(frame->GetFilename(), [frame] { frame->SaveFile(); });
}

void TfmNewEditor::NewFile1Click() {
  const QString chosen = dialogs_->ChooseSaveFile(this, FileNameToQt(DialogFolder()), "Untitled.pas", QString());
  if (chosen.isEmpty())
    return;
  const std::string name = FileNameFromQt(chosen);
  // Creating the page writes its empty text, so an existing file is replaced only when wanted.
  if (FileIsOpen(name) < 0 && FileExists(name) &&
      !AskYesNo("File " + name + " already exists. Overwrite?"))
    return;
  ModePages->setCurrentIndex(1);
  NewEditor(name, 1, TEditorAction::eaNewFile);
}

void TfmNewEditor::OpenFile1Click() {
  const QString chosen = dialogs_->ChooseOpenFile(this, FileNameToQt(DialogFolder()), QString(), OpenFileFilter);
  if (chosen.isEmpty())
    return;
  const std::string name = FileNameFromQt(chosen);
  if (!FileExists(name)) {
    ShowMessageBox(TMessageBoxKind::Error, "File " + name + " does not exists");
    return;
  }
  ModePages->setCurrentIndex(1);
  NewEditor(ResolveFileName(name), 1, TEditorAction::eaLoadFile);
}

void TfmNewEditor::SaveFile1Click() {
  if (TfmEditorFrame* frame = CurrentEditor())
    SavePage(frame);
}

void TfmNewEditor::SaveFileAs1Click() {
  TfmEditorFrame* frame = CurrentEditor();
  if (frame == nullptr)
    return;
  const std::string current = frame->GetFilename();
  const QString chosen = dialogs_->ChooseSaveFile(this, FileNameToQt(ExtractFilePath(current)),
                                                  FileNameToQt(ExtractFileName(current)), QString());
  if (chosen.isEmpty())
    return;
  const std::string name = FileNameFromQt(chosen);
  if (FileExists(name) && !AskYesNo("File " + name + " already exists. Overwrite?"))
    return;
  TrySave(name, [frame, &name] { frame->SaveFileAs(name); });
  EditorPages->setTabText(EditorPages->indexOf(frame), FileNameToQt(ExtractFileName(frame->GetFilename())));
  EditorPagesChange();
}

bool TfmNewEditor::SaveAllPages() {
  // A page nobody edited is not written: its file stays as it is, byte for byte, and a library
  // file of a read-only install can be open without stopping every compile. Such a page follows
  // its file when another program changed it; an edited page whose changed file the user keeps
  // stays unwritten and modified.
  bool saved = true;
  for (int i = 0; i < PageCount(); ++i) {
    TfmEditorFrame* frame = Page(i);
    if (CheckChangedFile(frame) == TChangedFile::Keep || !frame->IsModified())
      continue;
    if (!TrySave(frame->GetFilename(), [frame] { frame->SaveFile(); }))
      saved = false;
  }
  return saved;
}

void TfmNewEditor::SaveAllFiles1Click() { SaveAllPages(); }

TfmNewEditor::TPageClosing TfmNewEditor::ClosePage(int index) {
  TfmEditorFrame* frame = Page(index);
  if (frame == nullptr)
    return TPageClosing::Closed;
  if (frame->IsModified()) {
    const std::string question = ExtractFileName(frame->GetFilename()) + " has been modified. Save changes?";
    // No throws the edits away: Enter saves them.
    const TAnswer answer = dialogs_->AskYesNo(this, MessageToQt(question), TAnswer::Yes);
    if (answer == TAnswer::None)
      return TPageClosing::Kept;
    // When the save fails the text exists nowhere else: the page stays open for another try or
    // Save As.
    if (answer == TAnswer::Yes && !SavePage(frame))
      return TPageClosing::SaveFailed;
  }
  EditorPages->removeTab(index);
  delete frame;
  EditorPagesChange();
  return TPageClosing::Closed;
}

void TfmNewEditor::CloseFile1Click() {
  if (CurrentEditor() != nullptr)
    ClosePage(EditorPages->currentIndex());
}

void TfmNewEditor::CloseAllFiles1Click() {
  int index = 0;
  while (index < PageCount()) {
    EditorPages->setCurrentIndex(index);
    switch (ClosePage(index)) {
    case TPageClosing::Closed:
      break;
    case TPageClosing::SaveFailed:
      ++index;
      break;
    case TPageClosing::Kept:
      return;
    }
  }
}

void TfmNewEditor::Cut1Click() {
  if (TfmEditorFrame* frame = CurrentEditor())
    frame->Cut();
}

void TfmNewEditor::Copy1Click() {
  if (TfmEditorFrame* frame = CurrentEditor())
    frame->Copy();
}

void TfmNewEditor::Paste1Click() {
  if (TfmEditorFrame* frame = CurrentEditor())
    frame->Paste();
}

void TfmNewEditor::Find1Click() { SearchPanel->Find1Click(); }
void TfmNewEditor::FindandReplace1Click() { SearchPanel->FindandReplace1Click(); }

// Compile and build: one run at a time.
template <typename TRun>
void TfmNewEditor::RunGuarded(TRun run) {
  if (runInProgress_)
    return;
  runInProgress_ = true;
  try {
    run();
  } catch (...) {
    runInProgress_ = false;
    HideAssemblerStatus();
    throw;
  }
  runInProgress_ = false;
  HideAssemblerStatus();
  for (int i = 0; i < PageCount(); ++i)
    FollowChangedFile(Page(i));
}

void TfmNewEditor::CompileCurrentBtnClick() {
  if (runInProgress_)
    return;
  TfmEditorFrame* frame = CurrentEditor();
  if (frame != nullptr)
    frame->ClearError();
  StoreProjectTab();
  // The compiler reads the files: each page is to show what it compiles.
  if (!CheckChangedFiles())
    return;
  TActionHooks hooks;
  hooks.SaveAllPages = [this] { return SaveAllPages(); };
  hooks.ChooseMainFile = [this] { Mainfile1Click(); };
  StatusPanels[3]->clear();
  const std::string fileName = frame != nullptr ? frame->GetFilename() : std::string();
  RunGuarded([&] { CompileCurrentFile(fileName, hooks); });
  // "Compiling ..." tells of a run in progress; it does not outlast the run.
  StatusPanels[3]->clear();
}

void TfmNewEditor::BuildAllBtnClick() {
  if (runInProgress_)
    return;
  if (TfmEditorFrame* frame = CurrentEditor())
    frame->ClearError();
  StoreProjectTab();
  if (!CheckChangedFiles())
    return;
  TActionHooks hooks;
  hooks.SaveAllPages = [this] { return SaveAllPages(); };
  hooks.ChooseMainFile = [this] { Mainfile1Click(); };
  RunGuarded([&] { BuildProject(hooks); });
  StatusPanels[3]->clear();
  ShowProjectInfo();
}

void TfmNewEditor::StoreProjectTab() {
  for (const TOptionBox& option : CpuOptionBoxes)
    ProjectState.Options.*option.Flag = (this->*option.Box)->isChecked();
  for (const TOptionBox& option : DebugOptionBoxes)
    ProjectState.Options.*option.Flag = (this->*option.Box)->isChecked();
  // A device file the Lib folder lacks cannot be selected; the project keeps the one it names.
  if (cbCpuType->currentIndex() >= 0)
    ProjectState.CpuType = FileNameFromQt(cbCpuType->currentText());
  ProjectState.OutputFile = FileNameFromQt(ebOutputFile->text());
}

void TfmNewEditor::ShowProjectOptions() {
  for (const TOptionBox& option : CpuOptionBoxes)
    (this->*option.Box)->setChecked(ProjectState.Options.*option.Flag);
  for (const TOptionBox& option : DebugOptionBoxes)
    (this->*option.Box)->setChecked(ProjectState.Options.*option.Flag);
  ebOutputFile->setText(FileNameToQt(ProjectState.OutputFile));
}

void TfmNewEditor::ShowProjectInfo() {
  const std::vector<std::string>& list = Globals.ProjectList;
  if (list.size() > ProjectNameEntry)
    edProjectName->setText(FileNameToQt(ProjectName()));
  if (list.size() > ProjectFolderEntry)
    edProjectPath->setText(FileNameToQt(ProjectFolder()));
  if (list.size() > DeviceFileEntry)
    Edit2->setText(FileNameToQt(ProjectDeviceFile()));
  FileListBox->clear();
  for (size_t i = FirstSourceEntry; i < list.size(); ++i)
    FileListBox->addItem(FileNameToQt(list[i]));
  ebMainFile->setText(FileNameToQt(ExtractFileName(ProjectState.MainFileName)));
  cbCpuType->setCurrentIndex(cbCpuType->findText(FileNameToQt(ProjectState.CpuType), Qt::MatchFixedString));
}

std::vector<TEditorPageEntry> TfmNewEditor::OpenPageEntries() const {
  std::vector<TEditorPageEntry> pages;
  for (int i = 0; i < PageCount(); ++i)
    pages.push_back(TEditorPageEntry{Page(i)->GetFilename(), static_cast<uint16_t>(Page(i)->GetLineNumber())});
  return pages;
}

bool TfmNewEditor::SaveProject1Click() {
  StoreProjectTab();
  const bool pagesSaved = SaveAllPages();
  return ::SaveProject(OpenPageEntries(), std::max(0, EditorPages->currentIndex())) && pagesSaved;
}

void TfmNewEditor::LoadProject(const std::string& fileName) {
  TProjectPages pages;
  if (!::LoadProject(fileName, &pages))
    return;
  ShowProjectInfo();
  ShowProjectOptions();
  for (const TEditorPageEntry& page : pages.Pages)
    NewEditor(page.FileName, page.Line, TEditorAction::eaLoadFile);
  SetCurrentPage(pages.CurrentPage);
  ShowProjectInfo();
  // Whatever had the keyboard before (the search box, a page now closed) gives it up.
  FocusShownTab();
}

void TfmNewEditor::LoadLastProject() {
  if (Globals.ProjectList.size() <= ProjectFolderEntry)
    return;
  const std::string fileName = ProjectFolder() + ProjectName() + ".prj";
  if (FileExists(fileName))
    LoadProject(ResolveFileName(fileName));
}

void TfmNewEditor::CloseCurrentProject() {
  if (ProjectLoaded())
    SaveProject1Click();
  CloseAllFiles1Click();
}

// The project file a New or Save As writes; empty when the user cancels the dialog or does not
// want an existing file overwritten.
std::string TfmNewEditor::ChooseProjectFileToWrite(const QString& suggestedName) {
  const QString chosen = dialogs_->ChooseSaveFile(this, FileNameToQt(DialogFolder()), suggestedName, ProjectFilter);
  if (chosen.isEmpty())
    return std::string();
  const std::string name = FileNameFromQt(chosen);
  // The project is written under the name chosen with the extension ".Prj": that is the file
  // that must be a project and that the question is about.
  const std::string projectFile = ResolveFileName(ChangeFileExt(name, ".Prj"));
  if (!CheckProjectFileToWrite(projectFile))
    return std::string();
  if (FileExists(projectFile) && !AskYesNo("Project file exists. Overwrite ?"))
    return std::string();
  return name;
}

void TfmNewEditor::NewProject1Click() {
  // The new project's file is asked for first: a New Project that the user cancels leaves the
  // loaded project and its pages as they were and writes nothing.
  const std::string name = ChooseProjectFileToWrite("NewProject.prj");
  if (name.empty())
    return;

  // The new project's file is written before anything of the old one changes: when it cannot be
  // written (a folder that is read-only or missing) the window keeps the project it has.
  StoreProjectTab();
  const std::vector<std::string> oldList = Globals.ProjectList;
  const TProjectState oldState = ProjectState;
  StartNewProject();
  SetProjectFileName(name);
  // The ROM and HEX files are named after the project, as in a project file without a name
  // for them; an empty name would give hidden ".ROM" and ".hex" files.
  ProjectState.OutputFile = Globals.ProjectList[ProjectNameEntry];
  const std::vector<std::string> newList = Globals.ProjectList;
  const TProjectState newState = ProjectState;
  const std::string newFile = ProjectFileName();
  const bool existed = FileExists(newFile);
  const bool written = ::SaveProject();
  Globals.ProjectList = oldList;
  ProjectState = oldState;
  if (!written)
    return;

  // A page that stays open (kept at its question, or its save failed) keeps the old project
  // open with it; a project file made for the new one goes again.
  CloseCurrentProject();
  if (PageCount() > 0) {
    if (!existed)
      DeleteFileAnyCase(newFile);
    return;
  }
  Globals.ProjectList = newList;
  ProjectState = newState;
  edProjectName->setText(FileNameToQt(ProjectName()));
  Edit2->setText(ToQt(ProjectEntry(Globals.ProjectList, TargetLabelEntry)));
  edProjectPath->setText(FileNameToQt(ProjectFolder()));
  ShowProjectOptions();
  ShowProjectInfo();
  SaveProject1Click();
  FocusShownTab();
}

void TfmNewEditor::OpenProject1Click() {
  const QString chosen = dialogs_->ChooseOpenFile(this, FileNameToQt(DialogFolder()), QString(), ProjectFilter);
  if (chosen.isEmpty())
    return;
  // A file that cannot be opened as a project leaves the current one open.
  if (!CheckProjectFile(ResolveFileName(FileNameFromQt(chosen))))
    return;
  CloseCurrentProject();
  // A page that stays open (kept at its question, or its save failed) keeps its project open.
  if (PageCount() > 0)
    return;
  ShowProjectInfo();
  LoadProject(ResolveFileName(FileNameFromQt(chosen)));
  ShowProjectInfo();
}

// Writes the project file, as users expect of a Save command.
void TfmNewEditor::SaveCurrentProject() { SaveProject1Click(); }

void TfmNewEditor::SaveProjectAs1Click() {
  const std::string name = ChooseProjectFileToWrite(FileNameToQt(ProjectName()));
  if (name.empty())
    return;
  // The project takes the new name only once its file is written there; a folder that cannot
  // be written leaves it (and the settings) naming the file it has.
  StoreProjectTab();
  const std::vector<std::string> oldList = Globals.ProjectList;
  const TProjectState oldState = ProjectState;
  SetProjectFileName(name);
  if (!::SaveProject(OpenPageEntries(), std::max(0, EditorPages->currentIndex()))) {
    Globals.ProjectList = oldList;
    ProjectState = oldState;
    ShowProjectInfo();
    return;
  }
  SaveProject1Click();
  ShowProjectInfo();
}

void TfmNewEditor::Mainfile1Click() {
  // ShowProjectInfo shows the project's device: one chosen on the tab since is taken first.
  StoreProjectTab();
  const QString chosen =
      dialogs_->ChooseOpenFile(this, FileNameToQt(DialogFolder()), FileNameToQt(ProjectState.MainFileName), PascalFilter);
  if (chosen.isEmpty())
    return;
  if (SetMainFile(FileNameFromQt(chosen)))
    ShowProjectInfo();
}

void TfmNewEditor::AddToProject1Click() {
  StoreProjectTab();
  const QString chosen = dialogs_->ChooseOpenFile(this, FileNameToQt(DialogFolder()), QString(), AddFileFilter);
  if (chosen.isEmpty())
    return;
  const std::string name = FileNameFromQt(chosen);
  if (!FileExists(name)) {
    ShowMessageBox(TMessageBoxKind::Information, "You must select an existing file...");
    return;
  }
  NewEditor(ResolveFileName(name), 1, TEditorAction::eaLoadFile);
  AddProjectSource(ResolveFileName(name));
  ShowProjectInfo();
}

void TfmNewEditor::RemoveFromProject1Click() {
  StoreProjectTab();
  QListWidgetItem* item = FileListBox->currentItem();
  if (item == nullptr)
    return;
  RemoveProjectSource(FileNameFromQt(item->text()));
  ShowProjectInfo();
}

void TfmNewEditor::MoveFileUp() {
  StoreProjectTab();
  const int row = FileListBox->currentRow();
  if (row < 0 || !MoveProjectSource(static_cast<size_t>(row), -1))
    return;
  ShowProjectInfo();
  FileListBox->setCurrentRow(row - 1);
}

void TfmNewEditor::MoveFileDown() {
  StoreProjectTab();
  const int row = FileListBox->currentRow();
  if (row < 0 || !MoveProjectSource(static_cast<size_t>(row), 1))
    return;
  ShowProjectInfo();
  FileListBox->setCurrentRow(row + 1);
}

void TfmNewEditor::FileListBoxDblClick() {
  QListWidgetItem* item = FileListBox->currentItem();
  if (item == nullptr)
    return;
  std::string name = FileNameFromQt(item->text());
  // Entries are stored relative to the project folder, library modules by name.
  const std::string found = FindProjectFile(name);
  if (found.empty()) {
    if (name[0] != '/' && Globals.ProjectList.size() > ProjectFolderEntry)
      name = ProjectFolder() + name;
    ShowMessageBox(TMessageBoxKind::Information, "File " + name + " not found");
    return;
  }
  ModePages->setCurrentIndex(1);
  NewEditor(found, 1, TEditorAction::eaLoadFile);
}
