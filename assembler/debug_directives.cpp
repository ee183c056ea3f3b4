#include "assembler/debug_directives.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/code_emission.h"
#include "assembler/coff_file.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <cstdio>

namespace {

// COFF storage classes, section numbers and the type of a function returning int.
constexpr uint8_t ClassExternal = 2;
constexpr uint8_t ClassStatic = 3;
constexpr uint8_t ClassBlock = 100;
constexpr uint8_t ClassFunction = 101;
constexpr uint8_t ClassFile = 103;
constexpr int16_t SectionText = 1;
constexpr int16_t SectionBss = 3;
constexpr int16_t SectionDebug = -2;
constexpr uint16_t TypeFunctionReturningInt = 0x24;
constexpr uint16_t FunctionAuxNumber = 12;

void Accept() { AsmLine.SyntaxPending = false; }

// The final pass writes the debug files; a false conditional block writes nothing.
bool WritesSymbols() {
  return AssemblerPass.IsFinalPass && Globals.Options.WriteSym && !AsmModule.SkippingLines;
}
bool WritesCoff() { return WritesSymbols() && Globals.Options.COFFEnabled && AsmCoff.FilesOpen; }

void WriteSymbolLine(const std::string& line) {
  if (AssemblerPass.SymFileOpen)
    AssemblerPass.SymFileLines.push_back(line);
}

std::string Hex8(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// ".eb" or ".ef" style pair member: a symbol with one auxiliary record carrying the line.
void AddLineSymbol(const char* name, int32_t value, uint8_t storageClass, int32_t line) {
  AddCoffSymbol(name, value, SectionText, 0, storageClass, 1);
  AddCoffAux(line, 0, 0);
}

// The function symbol of COFF_FN and COFF_SM: the symbol, its entry in the line-number table
// (which starts the function's lines there), and the ".bf" and ".bb" symbols.
void AddFunctionSymbol(const std::string& name) {
  const int32_t address = NextInstructionAddress();
  const int32_t index = AddCoffSymbol(name, address, SectionText, TypeFunctionReturningInt, ClassExternal, 1);
  const auto position = static_cast<uint32_t>(AsmCoff.LineFile.size());
  AddCoffLineEntry(static_cast<uint32_t>(index), 0);
  AddCoffAux(AsmCoff.FunctionLine, static_cast<int32_t>(position + CoffLinePositionMark), FunctionAuxNumber);
  AddLineSymbol(".bf", address, ClassFunction, AsmCoff.FunctionLine);
  AddLineSymbol(".bb", address, ClassBlock, AsmCoff.FunctionLine);
}

void AddFunctionEnd(int32_t line) {
  AddLineSymbol(".eb", AsmLine.LineStartAddress, ClassBlock, line);
  AddLineSymbol(".ef", 0, ClassFunction, line);
}

bool SameFolder(const std::string& a, const std::string& b) {
  return UpperCase(NormalizeSeparators(a)) == UpperCase(NormalizeSeparators(b));
}

// The file name of a FILE operand: the text inside its quotes (an unquoted name as it stands).
std::string FileOperandName(const std::string& operand) {
  if (operand.size() >= 2 && operand.front() == '\'' && operand.back() == '\'')
    return operand.substr(1, operand.size() - 2);
  return operand;
}

void AddFileSymbol(const std::string& operand) {
  const std::string name = FileOperandName(operand);
  AddCoffSymbol(".file", 0, SectionDebug, 0, ClassFile, 1);
  const std::string& projectFolder = ProjectFolder();
  if (!SameFolder(ExtractFilePath(name), projectFolder)) {
    LineText.AsmErrorText = "Source path differs from project file - not permitted for COFF format";
    AsmError(AsmErr::Detail);
  }
  AddCoffFileAux(ExtractFileName(name));
}

} // namespace

void AsmDirectiveFILE() {
  if (!NextOperandToken(false) || AsmLine.CommaFollows)
    return;
  const std::string operand = AsmLine.CurrentToken;
  Accept();
  if (!WritesSymbols())
    return;
  WriteSymbolLine("F:" + operand);
  if (WritesCoff())
    AddFileSymbol(operand);
}

void AsmDirectiveLINE() {
  int32_t line = 0;
  if (!ReadValueOperand(true, line))
    return;
  Accept();
  if (!WritesSymbols())
    return;
  // The line's code starts where its first instruction will, behind a pending data byte.
  const int32_t address = NextInstructionAddress();
  WriteSymbolLine("L:" + Hex8(address) + ":" + std::to_string(line));
  if (!WritesCoff())
    return;
  // Line numbers count from the function's first line. A line before it (an include file's
  // lines inside a routine) has no such number: an entry with 0 would read as the start of a
  // function, so it is left out.
  const int64_t relative = int64_t{line} - AsmCoff.FunctionLine + 1;
  if (relative >= 1 && relative <= 0xFFFF)
    AddCoffLineEntry(static_cast<uint32_t>(address), static_cast<uint16_t>(relative));
}

void AsmDirectiveCOFF_FN() {
  int32_t line = 0;
  if (!ReadValueOperand(false, line) || !NextOperandToken(false))
    return;
  const std::string name = AsmLine.CurrentToken;
  Accept();
  if (AsmModule.SkippingLines)
    return;
  AsmCoff.FunctionLine = line;
  AsmCoff.FunctionName = name;
  if (WritesCoff())
    AddFunctionSymbol(name);
}

void AsmDirectiveCOFF_FE() {
  int32_t line = 0;
  if (!ReadValueOperand(true, line))
    return;
  Accept();
  if (WritesCoff())
    AddFunctionEnd(line);
}

void AsmDirectiveCOFF_VR() {
  if (!GetOperandWithComma())
    return;
  const std::string name = AsmLine.CurrentToken;
  const int32_t value = AsmOperands.OperandKind == okValue ? AsmOperands.OperandValue : 0;
  Accept();
  int32_t symType = 0;
  if (ReadValueOperand(true, symType) && WritesCoff())
    AddCoffVariable(name, value, SectionBss, static_cast<uint16_t>(symType), ClassStatic, 0);
}

void AsmDirectiveCOFF_SM() {
  if (!NextOperandToken(false))
    return;
  const std::string name = AsmLine.CurrentToken;
  Accept();
  if (!WritesCoff())
    return;
  AddFunctionSymbol(name);
  AddFunctionEnd(AsmCoff.FunctionLine);
}
