#include "base/error_position.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/window_services.h"

void PositionErrorLine(const std::string& fileName, int line, int /*column*/) {
  // Without an editor there is no line to show: the message panel already names the error.
  if (!WindowServices().HasEditor())
    return;
  std::string name = UpperCase(fileName);
  if (ExtractFileExt(name) == ".RSL") {
    const std::string asmName = ChangeFileExt(name, ".ASM");
    if (!FileExists(asmName)) {
      WindowServices().ShowMessageBox(TMessageBoxKind::Information,
                                      "Source file for \"" + fileName +
                                          "\" not available. Cannot position error line");
      return;
    }
    name = asmName;
  }
  const int page = WindowServices().FileIsOpen(name);
  if (page == -1) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Information,
                                    "Cannot position errir line in source file");
    return;
  }
  WindowServices().SetCurrentPage(page);
  WindowServices().ShowError(page, std::max(line, 0) + 1);
}
