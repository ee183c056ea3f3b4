#include "assembler/device_equates.h"

#include "assembler/assembler_state.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <map>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool DeviceEquateToken(size_t& pos) {
  const std::string& line = LineText.CurrentLine;
  std::string& token = AsmLine.CurrentToken;
  token.clear();
  size_t i = pos == 0 ? 1 : pos;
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
  pos = i;
  return !token.empty();
}

namespace {

// Device files live in Lib/ whatever folder the project names, as the compiler reads them.
std::string DeviceFileName() { return ExtractFileName(NormalizeSeparators(ProjectDeviceFile())); }

} // namespace

std::string DeviceEquatesFile() {
  const std::string name = DeviceFileName();
  return name.empty() ? std::string() : ExeDir() + "lib/" + name;
}

bool DeviceEquatesFileExists() { return !DeviceFileName().empty() && FileExists(DeviceEquatesFile()); }

void ReadDeviceEquates() {
  const std::string fileName = DeviceEquatesFile();
  if (!DeviceEquatesFileExists()) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Warning,
                                    "Project file does not contain a reference to a valid CPU type definition "
                                    "file. Please select a CPU using \"options\"");
    return;
  }
  const TTextLines lines = LoadTextFile(ResolveFileName(fileName));
  // A name defined twice in the file simply takes the later value.
  const bool labelRedefined = AsmLabels.LabelRedefined;
  // A value is read over the names defined above it. One that does not evaluate (a name not
  // defined yet, a malformed number) defines nothing, as in the compiler's reading of the file:
  // taken as 0 it would give code a wrong address without a word, where a module that uses the
  // name is now told that it is not defined.
  std::map<std::string, int32_t> known;
  for (const std::string& text : lines) {
    LineText.CurrentLine = UpperCase(text);
    if (LineText.CurrentLine.empty()) continue;
    size_t pos = 1;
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
      if (EvalDeviceValue(AsmLine.CurrentToken, known, value)) {
        DefineLabel(name, value, false);
        known[name] = value;
      }
      break;
    }
  }
  AsmLabels.LabelRedefined = labelRedefined;
}

std::string FlashTooLargeText(const std::string& device, int64_t flashEnd) {
  return "The " + device + " has " + std::to_string(flashEnd + 1) +
         " bytes of flash: compiled Pascal code and the runtime library run only on devices with up to "
         "128 KB (FLASHEND 1FFFFH), as their return addresses take 2 bytes";
}

std::string DeviceEndRefusal(const std::string& name, int32_t value, const std::string& fileName) {
  if (value >= 0)
    return "";
  // A 32-bit value with its top bit set reads as negative whether written -1 or $FFFFFFFF: no
  // device has 2 GB of memory either.
  return name + " = " + std::to_string(value) + " in the device file " + fileName +
         " is not a device's value: the end of a memory is an address, never negative";
}
