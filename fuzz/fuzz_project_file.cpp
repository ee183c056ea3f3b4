// Arbitrary bytes as a project file loaded through the project loader, then as the user's
// settings file read at start-up and for the editor's colours. Both live in a temporary folder
// (program folder and configuration folder alike), so nothing real is read or touched. Every
// input must load into some settings or be refused, never crash or show undefined behaviour.
#include "fuzz/fuzz_support.h"
#include "ide/core/project_file.h"
#include "ide/core/settings_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TSilentWindowServices quiet;
std::string folder;

void MakeFolder() {
  folder = MakeFuzzFolder();
  ForceDirectories(folder + "Lib");
  ForceDirectories(folder + "config");
  SetExeDir(folder);
  setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty())
    MakeFolder();
  SetWindowServices(&quiet);

  const std::string projectName = folder + "Fuzz.prj";
  WriteFuzzInput(projectName, data, size);
  Globals = TSharedGlobals{};
  ResetProjectState();
  TProjectPages pages;
  if (LoadProject(projectName, &pages)) {
    ApplyProjectOptions();
    FindMainFile();
  }

  const std::string settingsName = UserSettingsFileName();
  ForceDirectories(ExtractFilePath(settingsName));
  WriteFuzzInput(settingsName, data, size);
  Globals = TSharedGlobals{};
  Settings = TSettingsState{};
  ReadStartupSettings({{0, 0, 1920, 1080}});
  ReadEditorColors();
  return 0;
}
