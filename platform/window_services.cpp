/*
 * Selects the window services in use, falling back to a console set that prints messages, boxes
 * and questions and ignores editor and status calls; also expands tabs in message-panel lines.
 */
#include "platform/window_services.h"

#include <iostream>

namespace {
TConsoleWindowServices consoleServices;
// Null until SetWindowServices installs one; not owned here.
TWindowServices* installedServices = nullptr;
} // namespace

TWindowServices& WindowServices() {
  return installedServices ? *installedServices : consoleServices;
}

void SetWindowServices(TWindowServices* services) { installedServices = services; }

void TConsoleWindowServices::AddMessage(const std::string& line) { std::cout << line << '\n'; }
void TConsoleWindowServices::ShowCompilerStatus(const std::string&, int) {}
int TConsoleWindowServices::FileIsOpen(const std::string&) { return -1; }
void TConsoleWindowServices::SetCurrentPage(int) {}
void TConsoleWindowServices::ShowError(int, int) {}
void TConsoleWindowServices::ProcessPendingEvents() {}

void TConsoleWindowServices::ShowMessageBox(TMessageBoxKind kind, const std::string& text) {
  // Indexed by TMessageBoxKind's order: Information, Warning, Error.
  static constexpr const char* prefixes[] = {"Information: ", "Warning: ", "Error: "};
  std::cout << prefixes[static_cast<int>(kind)] << text << '\n';
}

bool TConsoleWindowServices::AskYesNo(const std::string& text) {
  // Headless runs cannot answer, so every question takes the No path.
  std::cout << "Question (answered No): " << text << '\n';
  return false;
}

void TConsoleWindowServices::ShowAssemblerStatus() {}
void TConsoleWindowServices::ClearAssemblerStatus() {}

std::string ExpandTabs(const std::string& line) {
  std::string out;
  out.reserve(line.size() + 16);
  size_t column = 0;
  for (char c : line) {
    if (c != '\t') {
      out += c;
      // The continuation bytes of a UTF-8 character take no column of their own.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
        ++column;
      continue;
    }
    // After "ab" (column 2), a TAB adds six blanks to reach column 8; at column 8 it adds eight,
    // since the loop runs at least once.
    do {
      out += ' ';
      ++column;
    } while (column % 8 != 0);
  }
  return out;
}

void ShowAsmLine(const std::string& line) { WindowServices().AddMessage(ExpandTabs(line)); }
