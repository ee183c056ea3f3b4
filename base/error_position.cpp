#include "base/error_position.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/window_services.h"

void PositionErrorLine(const std::string& fileName, int line, int /*column*/) {
  // Without an editor there is no line to show: the message panel already names the error.
  if (!WindowServices().HasEditor())
    return;
  std::string name = fileName;
  if (UpperCase(ExtractFileExt(name)) == ".RSL") {
    const std::string asmName = ChangeFileExt(name, ".ASM");
    if (!FileExists(asmName)) {
      WindowServices().ShowMessageBox(TMessageBoxKind::Information,
                                      "Source file for \"" + fileName +
                                          "\" not available. Cannot position error line");
      return;
    }
    name = ResolveFileName(asmName);
  }
  int page = WindowServices().FileIsOpen(name);
  // An error in a file no page shows (a unit, an include file, the compiler's assembly text of
  // a program, a library module) opens it.
  if (page == -1 && FileExists(name))
    page = WindowServices().OpenErrorPage(ResolveFileName(name));
  if (page == -1) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Information,
                                    "Cannot position errir line in source file");
    return;
  }
  WindowServices().SetCurrentPage(page);
  WindowServices().ShowError(page, std::max(line, 0) + 1);
}
