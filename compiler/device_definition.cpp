#include "compiler/device_definition.h"

#include <cctype>
#include <exception>
#include <map>
#include <vector>

#include "compiler/compile_errors.h"
#include "compiler/compiler_tables.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"

TDeviceDefinitionState DeviceDefinition;

namespace {

enum TDeviceSection { dsNone, dsIoDef, dsBitDef, dsVectors, dsCpuDef, dsCodeDef };

// One line of the file being read, upper case, and the reading position in it.
struct TDeviceLine {
  std::string Text;
  size_t Pos = 0;
};

// The next token of the line: blanks and TABs before it are skipped; it ends at a blank, a TAB
// or ";" (consumed); "=" is a token of its own. A ";" where a token would start ends the line.
bool DeviceDefToken(TDeviceLine& line, std::string& token) {
  token.clear();
  const std::string& text = line.Text;
  while (line.Pos < text.size() && (text[line.Pos] == ' ' || text[line.Pos] == '\t'))
    ++line.Pos;
  while (line.Pos < text.size()) {
    const char c = text[line.Pos];
    if (c == ' ' || c == '\t' || c == ';') {
      ++line.Pos;
      break;
    }
    if (c == '=') {
      if (token.empty()) {
        token = "=";
        ++line.Pos;
      }
      break;
    }
    token += c;
    ++line.Pos;
  }
  if (token.empty())
    line.Pos = text.size();
  return !token.empty();
}

bool ParseDigits(const std::string& digits, int base, int64_t& value) {
  if (digits.empty())
    return false;
  value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    if (digit >= base)
      return false;
    value = value * base + digit;
    if (value > 0xFFFFFFFFLL)
      return false;
  }
  return true;
}

// A number in the assembler's forms: decimal, "$" hexadecimal, hexadecimal with "H", binary
// with "B", decimal with "D", hexadecimal after "0X".
bool ParseNumber(const std::string& text, int64_t& value) {
  if (text.size() > 1 && text[0] == '$')
    return ParseDigits(text.substr(1), 16, value);
  if (text.size() > 2 && text.compare(0, 2, "0X") == 0)
    return ParseDigits(text.substr(2), 16, value);
  if (ParseDigits(text, 10, value))
    return value <= 0x7FFFFFFF;
  if (text.size() > 1) {
    const std::string body = text.substr(0, text.size() - 1);
    switch (text.back()) {
    case 'H': return ParseDigits(body, 16, value);
    case 'B': return ParseDigits(body, 2, value);
    case 'D': return ParseDigits(body, 10, value);
    default: break;
    }
  }
  return false;
}

// The device reader's use of the assembler's expression evaluation: the files hold numbers,
// optionally signed, or a name defined earlier in the same file.
bool EvaluateDeviceValue(const std::string& token, const std::map<std::string, int32_t>& known,
                         int32_t& value) {
  std::string text = token;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  int64_t number = 0;
  if (ParseNumber(text, number)) {
    value = static_cast<int32_t>(static_cast<uint32_t>(negative ? -number : number));
    return true;
  }
  const auto found = known.find(text);
  if (found == known.end())
    return false;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(found->second) : found->second);
  return true;
}

TIdentifierEntry& EnterDeviceEntry(const std::string& name, TIdentifierKind kind, TTypeCode typ) {
  const int32_t index = EnterStandard(name, kind, typ, 1, 0);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(index)];
  entry.AbsKind = 1;
  return entry;
}

// Makes the entry of one definition; false when the value is outside the section's range.
bool DefineDeviceName(TDeviceSection section, const std::string& name, int32_t value) {
  const std::string entryName = "_" + name;
  switch (section) {
  case dsNone:
    return false;
  case dsIoDef:
    if (value >= 0 && value <= 0x3F) {
      EnterDeviceEntry(entryName, ikVariable, tyByte).AbsTarget = static_cast<uint16_t>(value + 0x20);
      return true;
    }
    if (value >= 0x60) {
      EnterDeviceEntry(entryName, ikVariable, tyByte).AbsTarget = static_cast<uint16_t>(value);
      return true;
    }
    return false;
  case dsBitDef: {
    if (value < 0 || value > 7)
      return false;
    const uint16_t mask = static_cast<uint16_t>(1u << value);
    TIdentifierEntry& bit = EnterDeviceEntry(entryName, ikConstant, tyByte);
    bit.Value = value;
    bit.AbsTarget = mask;
    TIdentifierEntry& bitMask = EnterDeviceEntry("_" + entryName, ikConstant, tyByte);
    bitMask.Value = mask;
    bitMask.AbsTarget = mask;
    return true;
  }
  case dsVectors:
    EnterDeviceEntry(entryName, ikVariable, tyByte).AbsTarget =
        static_cast<uint16_t>(static_cast<uint32_t>(value) * 2u);
    return true;
  case dsCpuDef: {
    TIdentifierEntry& constant = EnterDeviceEntry(entryName, ikConstant, tyLongInt);
    constant.Value = value;
    constant.Adr = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
    constant.AbsTarget = constant.Adr;
    return true;
  }
  case dsCodeDef:
    if (entryName == "_ADVANCEDLPM" && value > 0)
      DeviceDefinition.AdvancedLpm = true;
    return true;
  }
  return false;
}

bool SectionHead(const std::string& token, TDeviceSection& section) {
  static const std::pair<const char*, TDeviceSection> heads[] = {
      {".IODEF", dsIoDef},     {".BITDEF", dsBitDef},   {".VECTORS", dsVectors},
      {".CPUDEF", dsCpuDef},   {".CODEDEF", dsCodeDef}};
  for (const auto& [name, value] : heads) {
    if (token == name) {
      section = value;
      return true;
    }
  }
  return false;
}

} // namespace

std::string DeviceDefinitionPath() {
  const auto& projectList = Globals.ProjectList;
  if (projectList.size() < 4)
    return "";
  // Only the file name counts: device files live in Lib/, whatever path a project file holds.
  const std::string name = ExtractFileName(NormalizeSeparators(projectList[3]));
  if (name.empty())
    return "";
  return ExeDir() + "Lib/" + name;
}

void ReadDeviceDefinition() {
  DeviceDefinition.AdvancedLpm = false;
  DeviceDefinition.DeviceDefinitionFile = DeviceDefinitionPath();
  const std::string& fileName = DeviceDefinition.DeviceDefinitionFile;
  if (fileName.empty() || !FileExists(fileName))
    ReportError(109);
  std::vector<std::string> lines;
  try {
    lines = LoadTextFile(fileName);
  } catch (const EFileError&) {
    ReportError(109);
  }
  ReadDeviceDefinitionLines(lines);
}

void ReadDeviceDefinitionLines(const std::vector<std::string>& lines) {
  Globals.DeviceName = "Unknown";
  DeviceDefinition.DeviceDefBase =
      static_cast<uint16_t>(CompilerTables.LastIdentifier < 0 ? 0 : CompilerTables.LastIdentifier);
  DeviceDefinition.DroppedDefinitions = 0;
  TDeviceSection section = dsNone;
  std::map<std::string, int32_t> known; // plain names defined so far, for values naming them
  for (const std::string& rawLine : lines) {
    TDeviceLine line{UpperCase(rawLine), 0};
    if (line.Text.empty())
      continue;
    std::string token;
    while (DeviceDefToken(line, token)) {
      if (token == ".DEVICE") {
        if (DeviceDefToken(line, token))
          Globals.DeviceName = token;
        break;
      }
      if (SectionHead(token, section))
        continue;
      if (token != ".EQU")
        continue;
      std::string name, equals, valueText;
      int32_t value = 0;
      if (!DeviceDefToken(line, name) || !DeviceDefToken(line, equals) || equals != "=" ||
          !DeviceDefToken(line, valueText) || !EvaluateDeviceValue(valueText, known, value)) {
        ++DeviceDefinition.DroppedDefinitions;
        continue;
      }
      known.insert_or_assign(name, value);
      if (!DefineDeviceName(section, name, value))
        ++DeviceDefinition.DroppedDefinitions;
      break;
    }
  }
}
