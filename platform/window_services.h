#pragma once
// The few services of the main window that the compiler and assembler use. The IDE implements
// them; tests record them; headless runs print to the console.
//
// Their texts (message lines, boxes, questions, the status) are UTF-8, the encoding of the file
// names they name: a file name enters a text as the file system holds it, and Windows-1252 text of
// the core (source lines, labels, names read from a device file) enters through Cp1252ToUtf8
// (platform/text_file.h). A line may hold both; each part is converted where it joins the line, as
// only there is it known which is which.

#include <string>

enum class TMessageBoxKind { Information, Warning, Error };

class TWindowServices {
public:
  virtual ~TWindowServices() = default;

  // One line of the message panel (reached only through ShowAsmLine).
  virtual void AddMessage(const std::string& line) = 0;
  // Empties the message panel (a build starts with an empty panel).
  virtual void ClearMessages() {}
  // Status-bar progress of a compile: "Compiling <file>: <lines>".
  virtual void ShowCompilerStatus(const std::string& fileName, int linesCompiled) = 0;
  // False where no editor exists to show an error line in (the headless driver).
  virtual bool HasEditor() const { return true; }
  // Index of the first editor page showing fileName (compared ignoring ASCII case), or -1.
  virtual int FileIsOpen(const std::string& fileName) = 0;
  // Opens the existing file in a new editor page to show an error in it; the page's index, or
  // -1 when none was opened (where there are no pages to open).
  virtual int OpenErrorPage(const std::string& /*fileName*/) { return -1; }
  virtual void SetCurrentPage(int page) = 0;
  // Marks line (1-based) of editor page `page` as the error line.
  virtual void ShowError(int page, int line) = 0;
  // Lets the window handle pending events during long operations.
  virtual void ProcessPendingEvents() = 0;
  virtual void ShowMessageBox(TMessageBoxKind kind, const std::string& text) = 0;
  // A confirmation with Yes and No buttons; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // The assembler status window (an empty list that is shown on demand).
  virtual void ShowAssemblerStatus() = 0;
  virtual void ClearAssemblerStatus() = 0;
};

// The services in use; never null (a console implementation until one is installed).
TWindowServices& WindowServices();
// Installs services (nullptr restores the console ones); the caller keeps ownership.
void SetWindowServices(TWindowServices* services);

// Writes message-panel lines, texts and prompts to standard output; answers No to questions.
class TConsoleWindowServices : public TWindowServices {
public:
  void AddMessage(const std::string& line) override;
  bool HasEditor() const override { return false; }
  void ShowCompilerStatus(const std::string& fileName, int linesCompiled) override;
  int FileIsOpen(const std::string& fileName) override;
  void SetCurrentPage(int page) override;
  void ShowError(int page, int line) override;
  void ProcessPendingEvents() override;
  void ShowMessageBox(TMessageBoxKind kind, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void ShowAssemblerStatus() override;
  void ClearAssemblerStatus() override;
};

// The one writer of message-panel lines: every TAB becomes at least one blank and then blanks
// up to the next multiple of 8 columns (a column is one character of the UTF-8 text).
void ShowAsmLine(const std::string& line);
std::string ExpandTabs(const std::string& line);
