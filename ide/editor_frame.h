#pragma once
// Editor pages: one TfmEditorFrame per open file, a syntax-highlighting editor that knows its
// file, whether its text changed since the last save, and which line is marked as the
// compiler's or assembler's error line. TSynPascal holds the token colours that every page
// shares, so one change recolours them all.

#include "ide/core/pascal_tokens.h"
#include "ide/core/settings_file.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QWidget>
#include <array>
#include <string>

class QsciScintilla;

enum class TEditorAction { eaNewFile, eaLoadFile };

// The one Pascal highlighter of the window: a foreground colour per token class.
class TSynPascal : public QObject {
  Q_OBJECT
public:
  explicit TSynPascal(QObject* parent = nullptr);
  QColor Color(TTokenClass tokenClass) const { return colors_[static_cast<size_t>(tokenClass)]; }
  // Changes one attribute; every page repaints with it.
  void SetColor(TTokenClass tokenClass, const QColor& color);
  // All eleven at once (one repaint).
  void SetColors(const std::array<QColor, TokenClassCount>& colors);

signals:
  void Changed();

private:
  std::array<QColor, TokenClassCount> colors_;
};

// $00BBGGRR colour numbers of the settings file and the window's colours.
QColor ColorFromNumber(uint32_t number);
uint32_t ColorToNumber(const QColor& color);

class TPascalLexer;

class TfmEditorFrame : public QWidget {
  Q_OBJECT
public:
  TfmEditorFrame(TSynPascal& highlighter, QWidget* parent = nullptr);

  const std::string& GetFilename() const { return editorFilename_; }
  int GetLineNumber() const;  // caret line, 1-based
  int LineCount() const;      // number of text lines
  int LinesDisplayed() const; // text lines that fit in the window
  bool IsModified() const { return fileModified_; }
  int ErrorLine() const { return errorLine_; }

  void SetBackground(const QColor& color);
  void SetFont(const QFont& font);
  void Initialize(const QColor& background, const QFont& font);
  // Caret to line y when the text has that many lines, and to column x (both 1-based) when x is
  // less than the length of that line.
  void SetCaretPosition(int x, int y);
  void ClearError();
  void HighlightLine(int line);

  // Raise EFileError naming the file; a failed save leaves the page modified and the file as it
  // was.
  void SaveFile();
  void SaveFileAs(const std::string& fileName);
  void LoadFile(const std::string& fileName);

  void Cut();
  void Copy();
  void Paste();

  // The text as file lines in Windows-1252, one per editor line.
  std::vector<std::string> TextLines() const;
  QsciScintilla* SynEdit() const { return synEdit_; }

signals:
  // Every edit, load, save and set-up: true after an edit.
  void FileModifiedChanged(bool modified);
  // Caret line and column on screen, both 1-based.
  void CaretMoved(int line, int column);

private:
  void SynEditChange();
  void SynEditStatusChange();
  void SetModified(bool modified);

  QsciScintilla* synEdit_;
  TPascalLexer* lexer_;
  std::string editorFilename_;
  bool fileModified_ = false;
  int errorLine_ = -1;
  bool settingText_ = false;
};
