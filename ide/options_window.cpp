#include "ide/options_window.h"

#include "ide/editor_frame.h"
#include "ide/main_window.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

const char* const SampleLines[] = {
    "{ Syntax Highlighting }",
    "procedure SendMessage (S: string",
    " ",
    "   var  I, X:  integer",
    " ",
    "   begin",
    "   Number := 123 + $FF + round(356.2)",
    "   S := 'C'",
    "   S := 'Msg number is ' + IntToStr (I)",
    "   for I := 1 to 10 do",
    "      inc (X)",
    "{$IFDEFINED A85}",
    "   asm",
    "      push R31",
    "      ret",
    "   end",
};

// The list's entries in order; the last one is the background, not a token class.
struct TOptionEntry {
  const char* Caption;
  std::optional<TTokenClass> Attribute;
};

const std::array<TOptionEntry, 12> OptionEntries = {{
    {"Assembly", TTokenClass::Asm},
    {"Character", TTokenClass::Char},
    {"Comment", TTokenClass::Comment},
    {"Directive", TTokenClass::Directive},
    {"Float", TTokenClass::Float},
    {"Hex", TTokenClass::Hex},
    {"Identifier", TTokenClass::Identifier},
    {"Keyword", TTokenClass::Keyword},
    {"Number", TTokenClass::Number},
    {"String", TTokenClass::String},
    {"Symbol", TTokenClass::Symbol},
    {"Background", std::nullopt},
}};

// The name of the style the font is drawn in, as its family lists its styles: the one the
// font matches, else the family's upright style of the font's weight; "" when it has none.
QString EditorFontStyle(const QFont& font) {
  const QString family = font.family();
  const QStringList styles = QFontDatabase::styles(family);
  const QFontInfo shown(font);
  if (styles.contains(shown.styleName()))
    return shown.styleName();
  for (const QString& style : styles)
    if (!QFontDatabase::italic(family, style) && QFontDatabase::weight(family, style) == shown.weight())
      return style;
  return QString();
}

} // namespace

TEditorOptions::TEditorOptions(TSynPascal& synPascal, QColor& backgroundColor, QFont& editorFont, QWidget* parent)
    : QDialog(parent), synPascal_(synPascal), backgroundColor_(backgroundColor), editorFont_(editorFont) {
  setWindowTitle("EditorOptions");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  // FormCreate: the sample shares the window's highlighter and shows every token class.
  SynEdit1 = new TfmEditorFrame(synPascal_);
  QStringList sample;
  for (const char* line : SampleLines)
    sample << line;
  SynEdit1->SynEdit()->setText(sample.join('\n'));
  SynEdit1->SynEdit()->setReadOnly(true);
  SynEdit1->setMinimumSize(420, 300);

  ListBox1 = new QListWidget;
  for (const TOptionEntry& entry : OptionEntries)
    ListBox1->addItem(entry.Caption);
  ListBox1->setFixedWidth(120);
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  // The keyboard's click: the arrow keys choose an entry, Space or Enter opens its colour dialog.
  ListBox1->installEventFilter(this);

  btnFont = new QPushButton("Font");
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel");
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK");
  // No default button: Enter closes the window only from a button that has the keyboard, so an
  // Enter meant for the list never stores the colours.
  connect(btnFont, &QPushButton::clicked, this, [this] { btnFontClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(ListBox1);
  top->addWidget(SynEdit1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnFont);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  ColorDialog = [this](QColor& color) {
    const QColor chosen = QColorDialog::getColor(color, this);
    if (!chosen.isValid())
      return false;
    color = chosen;
    return true;
  };
  FontDialog = [this](QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this, QString(), QFontDialog::ScalableFonts);
    if (ok)
      font = chosen;
    return ok;
  };
  RunModal = [](TEditorOptions& window) { return window.exec(); };
}

bool TEditorOptions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      ListBox1Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int TEditorOptions::Execute() {
  FormShow();
  return RunModal(*this);
}

void TEditorOptions::FormShow() {
  SynEdit1->SetBackground(backgroundColor_);
  SynEdit1->SetFont(editorFont_);
}

void TEditorOptions::ListBox1Click() {
  const int index = ListBox1->currentRow();
  if (index < 0 || index >= static_cast<int>(OptionEntries.size()))
    return;
  if (OptionEntries[static_cast<size_t>(index)].Attribute) {
    PickAttributeColor(*OptionEntries[static_cast<size_t>(index)].Attribute);
    return;
  }
  QColor color = backgroundColor_;
  if (!ColorDialog(color))
    return;
  backgroundColor_ = color;
  SynEdit1->SetBackground(color);
}

void TEditorOptions::PickAttributeColor(TTokenClass attribute) {
  QColor color = synPascal_.Color(attribute);
  if (ColorDialog(color))
    synPascal_.SetColor(attribute, color);
}

void TEditorOptions::btnFontClick() {
  // The dialog opens on the editor font's own style: a font that names none would open on the
  // family's first style, an oblique one for some families.
  QFont font(editorFont_.family(), editorFont_.pointSize());
  font.setStyleName(EditorFontStyle(font));
  if (!FontDialog(font))
    return;
  // The editor keeps only the name and size: the sample shows the font as the pages will.
  editorFont_ = InstalledEditorFont(font.family(), ClampFontSize(font.pointSize()));
  SynEdit1->SetFont(editorFont_);
}

// The main window's side: Tools > Editor Options, the style choice and the enabling of actions.
void TfmNewEditor::Editor1Click() {
  if (EditorOptions->Execute() == QDialog::Accepted)
    SaveEditorColors();
  // The stored colours, whatever the window did: Cancel undoes what was shown live.
  LoadEditorColors();
}

void TfmNewEditor::cbStylesChange() {
  if (cbStyles->currentIndex() >= 0)
    QApplication::setStyle(cbStyles->currentText());
}

void TfmNewEditor::acFileMenuUpdate(QAction* action) {
  action->setEnabled(CurrentEditor() != nullptr && ModePages->currentIndex() == 1);
}

void TfmNewEditor::acProjectMenuUpdate(QAction* action) { action->setEnabled(ModePages->currentIndex() == 0); }

// Qt has no idle-time update of actions: the states follow the tab shown and the pages open.
void TfmNewEditor::UpdateActions() {
  for (QAction* action : {acSaveFile, acSaveFileAs, acSaveAll, acCloseFile, acCloseAll, acCut, acCopy, acPaste,
                          acFindText, acReplace, acCompileFile})
    acFileMenuUpdate(action);
  for (QAction* action : {acNewProject, acOpenProject, acSaveProject, acSaveProjectAs, acCloseProject})
    acProjectMenuUpdate(action);
}
