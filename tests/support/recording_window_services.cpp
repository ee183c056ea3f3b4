/*
 * Records each window-service call into the public vectors and counters of
 * TRecordingWindowServices instead of showing anything, so a test can inspect them afterwards.
 * Most calls only append or count, while FileIsOpen searches the OpenPages list a test fills and
 * AskYesNo replies with the Answer a test sets beforehand.
 */
#include "support/recording_window_services.h"

#include "platform/file_names.h"

void TRecordingWindowServices::AddMessage(const std::string& line) { Messages.push_back(line); }

void TRecordingWindowServices::ClearMessages() {
  Messages.clear();
  ++MessagesCleared;
}

void TRecordingWindowServices::ShowCompilerStatus(const std::string& fileName, int linesCompiled) {
  StatusTexts.push_back(fileName + ": " + std::to_string(linesCompiled));
}

// Compares names through UpperCase, so "main.pas" matches "MAIN.PAS", and returns the index of the
// first matching page, or -1 when none matches.
int TRecordingWindowServices::FileIsOpen(const std::string& fileName) {
  for (size_t i = 0; i < OpenPages.size(); ++i)
    if (UpperCase(OpenPages[i]) == UpperCase(fileName))
      return static_cast<int>(i);
  return -1;
}

void TRecordingWindowServices::SetCurrentPage(int page) { PagesSelected.push_back(page); }
void TRecordingWindowServices::ShowError(int page, int line) { ErrorMarks.push_back({page, line}); }
void TRecordingWindowServices::ProcessPendingEvents() { ++PendingEventCalls; }

void TRecordingWindowServices::ShowMessageBox(TMessageBoxKind kind, const std::string& text) {
  MessageBoxes.push_back({kind, text});
}

bool TRecordingWindowServices::AskYesNo(const std::string& text) {
  Questions.push_back(text);
  return Answer;
}

void TRecordingWindowServices::ShowAssemblerStatus() { ++AssemblerStatusShown; }
void TRecordingWindowServices::ClearAssemblerStatus() { ++AssemblerStatusCleared; }
