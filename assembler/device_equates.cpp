#include "assembler/device_equates.h"

#include "assembler/assembler_state.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool DeviceEquateToken(uint16_t& pos) {
  const std::string& line = LineText.CurrentLine;
  std::string& token = AsmLine.CurrentToken;
  token.clear();
  size_t i = pos;
  while (i <= line.size() && IsBlank(line[i - 1])) ++i;
  while (i <= line.size()) {
    const char c = line[i - 1];
    if (c == ';' || IsBlank(c)) {
      ++i;
      break;
    }
    if (c == '=') {
      if (token.empty()) {
        token += c;
        ++i;
      }
      break;
    }
    token += c;
    ++i;
  }
  pos = static_cast<uint16_t>(std::min<size_t>(i, UINT16_MAX));
  return !token.empty();
}

void ReadDeviceEquates() {
  const std::string& deviceFile = ProjectDeviceFile();
  const std::string fileName = ExeDir() + "lib/" + deviceFile;
  if (deviceFile.empty() || !FileExists(fileName)) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Warning,
                                    "Project file does not contain a reference to a valid CPU type definition "
                                    "file. Please select a CPU using \"options\"");
    return;
  }
  const TTextLines lines = LoadTextFile(ResolveFileName(fileName));
  // A name defined twice in the file simply takes the later value.
  const bool labelRedefined = AsmLabels.LabelRedefined;
  for (const std::string& text : lines) {
    LineText.CurrentLine = UpperCase(text);
    if (LineText.CurrentLine.empty()) continue;
    uint16_t pos = 1;
    while (DeviceEquateToken(pos)) {
      if (AsmLine.CurrentToken == ".DEVICE") {
        if (DeviceEquateToken(pos)) {
          Globals.DeviceName = AsmLine.CurrentToken;
          break;
        }
        continue;
      }
      if (AsmLine.CurrentToken != ".EQU") continue;
      if (!DeviceEquateToken(pos)) continue;
      const std::string name = AsmLine.CurrentToken;
      if (!DeviceEquateToken(pos) || AsmLine.CurrentToken != "=") continue;
      if (!DeviceEquateToken(pos)) continue;
      int32_t value = 0;
      EvalAsmExpression(value);
      DefineLabel(name, value, false);
      break;
    }
  }
  AsmLabels.LabelRedefined = labelRedefined;
}
