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
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

class QsciScintilla;

enum class TEditorAction { eaNewFile, eaLoadFile };

// How a page's file is encoded. A page is written back the way it was read: in its encoding,
// with its byte-order mark when it had one, and with the line ends it holds.
enum class TTextEncoding { Windows1252, Utf8, Utf8Bom, Utf16Le, Utf16Be };

// A save refused because the text holds a character that the page's encoding cannot hold;
// Message names the file, the line and the character (which the core's code page cannot carry,
// so the message is Unicode). Nothing was written.
class EEncodingError : public std::runtime_error {
public:
  explicit EEncodingError(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}
  QString Message;
};

// An installed font that Qt draws with fixed pitch (DejaVu Sans Mono where there is one), of
// that size.
QFont FixedPitchFont(int pointSize);
// The font of that family and size, or FixedPitchFont when the family is not installed (a font
// name stored on another system).
QFont InstalledEditorFont(const QString& family, int pointSize);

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

  // Raise EFileError naming the file, or EEncodingError; a failed save leaves the page modified
  // and the file as it was.
  void SaveFile();
  void SaveFileAs(const std::string& fileName);
  void LoadFile(const std::string& fileName);
  TTextEncoding Encoding() const { return encoding_; }
  // The file's bytes when they differ from those the page last read from it or wrote to it
  // (another program changed the file); nothing when they are the same or cannot be read.
  std::optional<std::string> ChangedFileContents() const;
  // Shows those bytes as the page's text, unedited, with the caret on the line it was on.
  void ReloadFile(const std::string& contents);
  // Takes those bytes as the ones the page last read, so the next save writes over them without
  // their change being reported again.
  void AcceptFileContents(std::string contents) { fileContents_ = std::move(contents); }
  // Scrolls the view so that the line (1-based) stands about the middle of the window; a page
  // not shown yet does so when it is shown.
  void CentreLine(int line);
  // Reports the caret's place again (CaretMoved).
  void SynEditStatusChange();

  void Cut();
  void Copy();
  void Paste();

  QsciScintilla* SynEdit() const { return synEdit_; }

signals:
  // Every edit, load, save and set-up: true after an edit.
  void FileModifiedChanged(bool modified);
  // Caret line and column on screen, both 1-based.
  void CaretMoved(int line, int column);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void SynEditChange();
  void SetModified(bool modified);
  void ShowFileContents(const std::string& fileName, std::string contents);
  void FitLineNumbers();

  QsciScintilla* synEdit_;
  TPascalLexer* lexer_;
  std::string editorFilename_;
  std::string fileContents_; // the file's bytes as the page last read or wrote them
  bool fileModified_ = false;
  int errorLine_ = -1;
  bool settingText_ = false;
  TTextEncoding encoding_ = TTextEncoding::Windows1252;
  int pendingCentreLine_ = 0;
};
