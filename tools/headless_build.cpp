// Runs the compile and build actions without a window, for tests and benchmarks:
//   headless_build build PROJECT
//   headless_build compile FILE [PROJECT]
// Every message-panel line goes to standard output (message boxes too, marked with their
// kind). The exit code is 0 when the run succeeded, 1 when it failed, 2 on bad arguments.
// Lib/ and Default/ are looked up beside this program, as the IDE looks them up beside itself.
#include "ide/core/build_actions.h"
#include "ide/core/project_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int Usage() {
  std::cerr << "usage: headless_build build PROJECT\n"
               "       headless_build compile FILE [PROJECT]\n";
  return 2;
}

std::string FullName(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(name, ec);
  return ec ? name : full.lexically_normal().string();
}

// Without a project file a compile runs in a new project in the file's folder, with the device
// left unchosen.
void StartProjectFor(const std::string& fileName) {
  StartNewProject();
  Globals.ProjectList[ProjectFolderEntry] = ExtractFilePath(fileName);
}

int Run(int argc, char** argv) {
  if (argc < 3)
    return Usage();
  const std::string command = argv[1];
  const TActionHooks noWindow;
  if (command == "build" && argc == 3) {
    if (!LoadProject(ResolveFileName(FullName(argv[2]))))
      return 1;
    return BuildProject(noWindow) ? 0 : 1;
  }
  if (command == "compile" && (argc == 3 || argc == 4)) {
    const std::string fileName = ResolveFileName(FullName(argv[2]));
    if (argc == 4) {
      if (!LoadProject(ResolveFileName(FullName(argv[3]))))
        return 1;
    } else {
      StartProjectFor(fileName);
    }
    return CompileCurrentFile(fileName, noWindow) ? 0 : 1;
  }
  return Usage();
}

} // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cout << "Error: " << e.what() << '\n';
  }
  return 1;
}
