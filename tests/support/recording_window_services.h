#pragma once
// Window services that record every call, so tests can check what a user would have seen.

#include "platform/window_services.h"

#include <map>
#include <string>
#include <vector>

class TRecordingWindowServices : public TWindowServices {
public:
  struct TMessageBox {
    TMessageBoxKind Kind;
    std::string Text;
  };
  struct TErrorMark {
    int Page;
    int Line;
  };

  std::vector<std::string> Messages;       // message-panel lines, in order
  std::vector<std::string> StatusTexts;    // "<file>: <lines>" per ShowCompilerStatus
  std::vector<TMessageBox> MessageBoxes;
  std::vector<std::string> Questions;
  std::vector<int> PagesSelected;
  std::vector<TErrorMark> ErrorMarks;
  std::vector<std::string> OpenPages;      // file names of the pretended editor pages
  int PendingEventCalls = 0;
  int AssemblerStatusShown = 0;
  int AssemblerStatusCleared = 0;
  int MessagesCleared = 0;                 // ClearMessages calls (each empties Messages)
  bool Answer = false;                     // reply to AskYesNo

  void AddMessage(const std::string& line) override;
  void ClearMessages() override;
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

// Installs a recorder for the lifetime of a test and restores the console services after.
class TScopedRecorder {
public:
  TScopedRecorder() { SetWindowServices(&Recorder); }
  ~TScopedRecorder() { SetWindowServices(nullptr); }
  TRecordingWindowServices Recorder;
};
