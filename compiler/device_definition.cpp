#include "compiler/device_definition.h"

#include <cctype>
#include <exception>
#include <map>
#include <vector>

#include "assembler/device_equates.h"
#include "assembler/operands.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/module_state.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"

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

// A value: an expression in the assembler's syntax over numbers and the names defined earlier in
// the same file, evaluated by the assembler's expression reader.
bool EvaluateDeviceValue(const std::string& token, const std::map<std::string, int32_t>& known,
                         int32_t& value) {
  return EvalDeviceValue(token, known, value);
}

TIdentifierEntry& EnterDeviceEntry(const std::string& name, TIdentifierKind kind, TTypeCode typ) {
  const int32_t index = EnterStandard(name, kind, typ, 1, 0);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(index)];
  entry.AbsKind = TAbsKind::Address;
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

// section-head = ".IODEF" | ".BITDEF" | ".VECTORS" | ".CPUDEF" | ".CODEDEF"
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

// The code this compiler writes cannot run on a device whose ends of memory are no addresses,
// nor on one with more flash than 2-byte return addresses reach: such a compile stops here,
// before code is written for it. The values count wherever they stand in the file, as the
// assembler reads them.
void RefuseUnservedDevice(const std::map<std::string, int32_t>& known) {
  const std::string fileName = ExtractFileName(NormalizeSeparators(ProjectDeviceFile()));
  for (const char* name : DeviceEndNames) {
    const auto value = known.find(name);
    if (value == known.end())
      continue;
    const std::string refusal = DeviceEndRefusal(name, value->second, fileName);
    if (!refusal.empty())
      ReportCustomError(refusal);
  }
  const auto flashEnd = known.find("FLASHEND");
  if (flashEnd != known.end() && flashEnd->second > MaxCompiledFlashEnd)
    ReportCustomError(FlashTooLargeText(Globals.DeviceName, flashEnd->second));
}

} // namespace

std::string DeviceDefinitionPath() {
  // Only the file name counts: device files live in Lib/, whatever path a project file holds.
  const std::string name = ExtractFileName(NormalizeSeparators(ProjectDeviceFile()));
  if (name.empty())
    return "";
  return ExeDir() + "Lib/" + name;
}

void ReadDeviceDefinition() {
  DeviceDefinition.AdvancedLpm = false;
  DeviceDefinition.DeviceDefinitionFile = DeviceDefinitionPath();
  const std::string& fileName = DeviceDefinition.DeviceDefinitionFile;
  if (fileName.empty() || !FileExists(fileName))
    ReportError(Err::InvalidDeviceFile);
  std::vector<std::string> lines;
  try {
    const std::string bytes = LoadFileContents(fileName);
    lines = SplitTextContents(bytes);
    NoteDeviceRead(Module.Record, bytes);
  } catch (const EFileError&) {
    ReportError(Err::InvalidDeviceFile);
  }
  ReadDeviceDefinitionLines(lines);
}

// device-line = (section-head | token)* (".DEVICE" name | ".EQU" name "=" value)?   (one per line)
void ReadDeviceDefinitionLines(const std::vector<std::string>& lines) {
  DeviceDefinition.AdvancedLpm = false;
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
  RefuseUnservedDevice(known);
}
