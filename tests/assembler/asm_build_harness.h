#pragma once
// Builds small projects through the whole assembler (LinkProject) and returns what a user would
// get: the code words, the message-panel lines and whether the build failed.

#include "assembler/asm_errors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace encoding_tests {

struct TBuildOptions {
  bool HasFarCall = false;
  bool ROM4K = false;
};

struct TBuildResult {
  bool Failed = false;
  std::vector<uint16_t> Words;        // program words from address 0 to the code counter
  std::vector<std::string> Messages;  // the message panel
  int FittingAttempts = 0;            // "Fitting attempt <n>" lines
  std::string HexFile;                // the Intel HEX image written by the build
};

// Each module is a list of source lines; modules are linked in the order given.
TBuildResult BuildModules(const std::vector<std::vector<std::string>>& modules,
                          TBuildOptions options = {});
inline TBuildResult BuildLines(const std::vector<std::string>& lines, TBuildOptions options = {}) {
  return BuildModules({lines}, options);
}

// True when the build reported `error` (its message text appears in the panel).
bool ReportedError(const TBuildResult& result, AsmErr error);
// The message-panel lines joined, for failure messages.
std::string MessagesText(const TBuildResult& result);

}  // namespace encoding_tests
