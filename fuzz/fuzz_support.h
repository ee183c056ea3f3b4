#pragma once
// Window services that swallow everything, so fuzz runs print nothing per input.

#include "platform/window_services.h"

#include <string>

class TSilentWindowServices : public TWindowServices {
public:
  void AddMessage(const std::string&) override {}
  void ShowCompilerStatus(const std::string&, int) override {}
  int FileIsOpen(const std::string&) override { return -1; }
  void SetCurrentPage(int) override {}
  void ShowError(int, int) override {}
  void ProcessPendingEvents() override {}
  void ShowMessageBox(TMessageBoxKind, const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void ShowAssemblerStatus() override {}
  void ClearAssemblerStatus() override {}
};
