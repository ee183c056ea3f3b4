/*
 * Writes the side lines that travel with the code. Source line markers appear when symbol output
 * is on, and COFF function and variable lines when COFF is enabled. It also writes the RegUse,
 * RegAdd and RegEnd lines of register tracking. EmitRegUse stores the block name, and
 * EmitRegAddCall and EmitRegEnd reuse it, so they follow it.
 */
#include "codegen/debug_markers.h"

#include "codegen/asm_names.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"
#include "front/source_reader.h"
#include "platform/globals.h"

namespace {

// The line of the main source, or of the include or interface file being read.
int32_t CurrentSourceLineNumber() {
  // A depth outside 1..MaxIncludeDepth falls back to the main file's line. Otherwise the include
  // entry at that depth gives it.
  if (Reader.IncludeDepth <= 0 || Reader.IncludeDepth > MaxIncludeDepth)
    return Reader.MainLineNumber;
  return Reader.IncludeFiles[static_cast<size_t>(Reader.IncludeDepth)].IncludeErrorLine;
}

} // namespace

void EmitLineMarker() {
  if (!Globals.Options.WriteSym)
    return;
  const int32_t line = CurrentSourceLineNumber();
  // A marker is written only when the line differs from the last one written, so consecutive code
  // from one source line shares a marker.
  if (line == CodeGen.LastLineNumber)
    return;
  EmitRawLine("\tline " + std::to_string(line));
  CodeGen.LastLineNumber = line;
}

void EmitCoffFunctionBegin(const std::string& name) {
  // Takes the current source line as the function line.
  EmitCoffFunctionBegin(CoffFunctionHere(name));
}

TCoffFunction CoffFunctionHere(const std::string& name) {
  return TCoffFunction{name, CurrentSourceLineNumber()};
}

void EmitCoffFunctionBegin(const TCoffFunction& function) {
  if (Globals.Options.COFFEnabled)
    EmitLine("COFF_FN " + std::to_string(function.Line) + "," + function.Name);
}

void EmitCoffFunctionEnd() {
  if (Globals.Options.COFFEnabled)
    EmitLine("COFF_FE " + std::to_string(CurrentSourceLineNumber()));
}

uint16_t CoffTypeOf(uint8_t typ) {
  // The COFF basic types.
  constexpr uint16_t CoffChar = 2;
  constexpr uint16_t CoffShort = 3;
  constexpr uint16_t CoffLong = 5;
  constexpr uint16_t CoffUnsignedChar = 12;
  constexpr uint16_t CoffUnsignedShort = 13;
  constexpr uint16_t CoffUnsignedInt = 14;
  // BYTE and BOOLEAN map to unsigned char, SHORTINT and INTEGER to short, WORD to unsigned short,
  // LONGINT to long and CHAR to char. Any other type code gets unsigned int.
  switch (typ) {
  case tyByte:
  case tyBoolean:
    return CoffUnsignedChar;
  case tyShortInt:
  case tyInteger:
    return CoffShort;
  case tyWord:
    return CoffUnsignedShort;
  case tyLongInt:
    return CoffLong;
  case tyChar:
    return CoffChar;
  default:
    return CoffUnsignedInt;
  }
}

void EmitCoffVariable(uint16_t id) {
  EmitLine("COFF_VR " + SymbolAsmName(id) + "," + std::to_string(CoffTypeOf(CompilerTables.IdentifierTable[id].Typ)));
}

void RegAddPrefix(uint16_t id, std::string& prefix) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  prefix = entry.IsGlobal || entry.IsExternal ? "#" : "";
}

std::string RoutineBlockName(uint16_t id) {
  std::string prefix;
  RegAddPrefix(id, prefix);
  return prefix + "@" + SymbolAsmName(id);
}

void EmitRegUse(const std::string& name) {
  std::string block = name;
  // A trailing "|", as a prefix from GetUnitPrefix ends, is cut from the block name.
  if (!block.empty() && block.back() == '|')
    block.pop_back();
  CodeGen.RegUseBlock = block;
  EmitLine("RegUse " + block);
}

void EmitRegAddCall(const std::string& name) {
  // Names the block opened by the last EmitRegUse.
  EmitLine("RegAdd " + CodeGen.RegUseBlock + "," + name);
}

void EmitRegEnd() {
  EmitLine("RegEnd ;" + CodeGen.RegUseBlock);
}
