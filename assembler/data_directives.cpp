#include "assembler/data_directives.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler/register_tracking.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <algorithm>
#include <cstdio>

namespace {

void Accept() { AsmLine.SyntaxPending = false; }

// Counter arithmetic wraps around in 32 bits, as the counters themselves do.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

std::string HexText(uint32_t value, int minDigits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", minDigits, value);
  return text;
}

// An operand that GetOperand reads as a value (with or without a comma after it).
bool ReadValue(bool commaWanted, int32_t& value) {
  const bool read = commaWanted ? GetOperandWithComma() : GetLastOperand();
  if (!read || AsmOperands.OperandKind != okValue) return false;
  value = AsmOperands.OperandValue;
  return true;
}

// A text operand: one token that no comma may follow.
bool ReadText(std::string& text) {
  if (!NextOperandToken(false) || AsmLine.CommaFollows) return false;
  text = AsmLine.CurrentToken;
  return true;
}

// The file name of a link-list entry without folder and without the extension by which a module
// is listed (its Pascal source, its assembly text or its intermediate module): one unit listed
// in the project and named by a USES clause is one module.
std::string ModuleBaseName(const std::string& entry) {
  const std::string file = ExtractFileName(NormalizeSeparators(entry));
  const std::string ext = UpperCase(ExtractFileExt(file));
  if (ext == ".PAS" || ext == ".ASM" || ext == ".RSL") return ChangeFileExt(file, "");
  return file;
}

// ---- DB, DW, DL, DCA -------------------------------------------------------------------------

enum class TDataWidth { Byte, Word, Long, CodeAddress };

void EmitElement(TDataWidth width, uint32_t value) {
  const int bytes = width == TDataWidth::Byte ? 1 : width == TDataWidth::Long ? 4 : 2;
  for (int i = 0; i < bytes; ++i) EmitDataByte(static_cast<uint8_t>(value >> (8 * i)));
}

// One item: a quoted string, a quoted character or an expression. False after an error.
bool EmitDataItem(TDataWidth width, const std::string& item) {
  const bool quoted = !item.empty() && item[0] == '\'';
  if (quoted && item.size() >= 4 && item[2] != '\'') {
    // The string runs to its closing quote; a quote inside it was doubled in the source.
    const size_t close = item.rfind('\'');
    if (close == 0) {
      AsmError(AsmErr::UnterminatedString);
      return false;
    }
    for (size_t i = 1; i < close; ++i) EmitElement(width, static_cast<uint8_t>(item[i]));
    return true;
  }
  if (quoted && item.size() == 3 && item[2] == '\'') {
    EmitElement(width, static_cast<uint8_t>(item[1]));
    return true;
  }
  int32_t value = 0;
  if (!EvalAsmExpression(value)) return true; // an item without a value emits nothing
  if (width == TDataWidth::CodeAddress) value /= 2;
  EmitElement(width, static_cast<uint32_t>(value));
  return true;
}

void DefineData(TDataWidth width) {
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(false)) {
    if (!EmitDataItem(width, AsmLine.CurrentToken)) return;
  }
  // A skipped line emits nothing but is still a well-formed line.
  if (AsmModule.SkippingLines) Accept();
}

// ---- EQU, DVAR, DEF --------------------------------------------------------------------------

enum class TEquateKind { Equ, Variable, Redefinable };

void DefineEquate(TEquateKind kind) {
  if (!AsmLine.LineHasLabel) {
    AsmError(AsmErr::EquateWithoutIdentifier);
    return;
  }
  if (kind == TEquateKind::Redefinable) AsmLabels.LabelRedefined = false;
  // The line label's own definition gave it the line's address: the operand sees the value the
  // name had before this line (DEF CNT CNT+1 counts on), and the definition then takes the
  // operand's value. Inside a skipped block no label was defined.
  TDefinitionPoint& definition = AsmLabels.LastDefinition;
  const bool defined = !AsmModule.SkippingLines && definition.Index >= 0;
  if (defined) {
    DropPendingByteLabel(definition.Index);
    // Not a line's address after all: the code did not move by its change.
    TAsmLabel& named = AsmLabels.LabelTable[static_cast<size_t>(definition.Index)];
    if (named.AddressSegment != NoAddressSegment && AssemblerPass.PassNumber >= 2)
      AsmLabels.PassShift[named.AddressSegment] = AsmLabels.PreviousPassShift;
    named.AddressSegment = NoAddressSegment;
    RevalueDefinition(definition, definition.ValueBefore);
  }
  int32_t value = 0;
  if (!ReadValue(false, value)) return;
  Accept();
  if (!defined) return;
  TAsmLabel& label = AsmLabels.LabelTable[static_cast<size_t>(definition.Index)];
  if (kind == TEquateKind::Variable) label.IsVariable = true;
  RevalueDefinition(definition, value);
  if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && label.Referenced)
    AsmLine.SymLabelLine = std::string(AsmSegments.CurrentSegment == segCODE ? "C" : "D") + ":" +
                           HexText(static_cast<uint32_t>(label.Value), 8) + " " + AsmLine.LineLabel;
}

// ---- IFTRUE, IFFALSE -------------------------------------------------------------------------

void OpenIf(bool skipWhenZero) {
  int32_t value = 0;
  WatchVaryingValue();
  if (!ReadValue(false, value)) return;
  ++AsmModule.IfDepth;
  if (!AsmModule.SkippingLines && (value == 0) == skipWhenZero) {
    AsmModule.SkippingLines = true;
    AsmModule.SkipDepth = AsmModule.IfDepth;
  } else if (!AsmModule.SkippingLines && VaryingValueWasRead()) {
    NoteVaryingBlockKept();
  }
  Accept();
}

} // namespace

void AsmDirectiveLINK() {
  // code [, data [, place]]
  if (!NextOperandToken(true)) return;
  if (AsmLine.CurrentToken != "CODEADD") {
    int32_t code = 0;
    if (!EvalAsmExpression(code)) return;
    NoteUnsteadyItem(segCODE);
    AsmSegments.CodeCounter = code;
    AsmModule.ModuleCodeBase = code;
    if (AsmSegments.CurrentSegment == segCODE) AsmSegments.LocationCounter = code;
    AsmSegments.ModuleCodeOffset = 0;
  }
  if (AsmLine.CommaFollows) {
    if (!NextOperandToken(true)) return;
    if (AsmLine.CurrentToken != "DATAADD") {
      int32_t data = 0;
      if (!EvalAsmExpression(data)) return;
      NoteUnsteadyItem(segDATA);
      AsmSegments.DataCounter = data;
      AsmModule.ModuleDataBase = data;
      if (AsmSegments.CurrentSegment == segDATA) AsmSegments.LocationCounter = data;
    }
    if (AsmLine.CommaFollows) {
      if (!NextOperandToken(true)) return;
      int32_t place = 0;
      if (!EvalAsmExpression(place)) return;
      AsmSegments.ModuleCodeOffset = WrappingSub(place, AsmSegments.CodeCounter);
    }
  }
  Accept();
}

void AsmDirectiveDS() {
  int32_t count = 0;
  WatchVaryingValue();
  if (!ReadValue(false, count)) return;
  Accept();
  // A count that fitting may change may reserve less in a later pass.
  if (VaryingValueWasRead()) NoteUnsteadyItem(AsmSegments.CurrentSegment);
  if (count < 1 || AsmModule.SkippingLines) return;
  if (AsmSegments.CurrentSegment == segDATA) {
    AsmSegments.LocationCounter = WrappingAdd(AsmSegments.LocationCounter, count);
    AsmSegments.DataCounter = WrappingAdd(AsmSegments.DataCounter, count);
    return;
  }
  // Reserved EEPROM bytes are no initialised EEPROM data.
  const int32_t e2RomSize = AsmSegments.E2RomSize;
  int32_t i = 0;
  for (; i < count && AsmSegments.LocationCounter < CodeImageSize && !AssemblerPass.AsmErrorRaised; ++i)
    EmitDataByte(0);
  // Cut short at the end of memory: the further the start, the fewer bytes.
  if (i < count) NoteUnsteadyItem(AsmSegments.CurrentSegment);
  if (AsmSegments.CurrentSegment == segE2DATA) AsmSegments.E2RomSize = e2RomSize;
}

void AsmDirectiveDB() { DefineData(TDataWidth::Byte); }
void AsmDirectiveDW() { DefineData(TDataWidth::Word); }
void AsmDirectiveDL() { DefineData(TDataWidth::Long); }
void AsmDirectiveDCA() { DefineData(TDataWidth::CodeAddress); }

void AsmDirectiveEQU() { DefineEquate(TEquateKind::Equ); }
void AsmDirectiveDVAR() { DefineEquate(TEquateKind::Variable); }
void AsmDirectiveDEF() { DefineEquate(TEquateKind::Redefinable); }

void AsmDirectiveIFTRUE() { OpenIf(true); }
void AsmDirectiveIFFALSE() { OpenIf(false); }

void AsmDirectiveIFREF() {
  if (AsmModule.IfDepth != 0) {
    AsmError(AsmErr::NestedIfref);
    return;
  }
  ++AsmModule.IfDepth;
  AsmModule.IfRefActive = true;
  AsmModule.SkipDepth = 1;
  // From pass 2 on the block survives only when one of its names is used.
  bool keep = AssemblerPass.PassNumber == 1;
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(true)) {
    const std::string name = AsmLine.CurrentToken;
    const int32_t index = FindModuleLabel(AssemblerPass.ModuleNumber, name);
    if (index < 0) {
      if (AssemblerPass.PassNumber != 1) {
        AsmLine.TermText = name;
        AsmError(AsmErr::UndefinedIdentifier);
      }
      continue;
    }
    if (AsmLabels.LabelTable[static_cast<size_t>(index)].Referenced) {
      keep = true;
      TTextLines& references = AssemblerPass.ReferenceList;
      if (AssemblerPass.IsFinalPass && std::find(references.begin(), references.end(), name) == references.end())
        references.push_back(name);
    } else if (AssemblerPass.SingleFileMode) {
      keep = true;
    }
  }
  AsmModule.SkippingLines = !keep;
  Accept();
}

void AsmDirectiveENDIF() {
  if (AsmModule.IfDepth == 0) {
    AsmError(AsmErr::EndifWithoutIf);
    return;
  }
  if (AsmModule.SkippingLines && AsmModule.IfDepth == AsmModule.SkipDepth) AsmModule.SkippingLines = false;
  NoteBlockClosed();
  --AsmModule.IfDepth;
  if (AsmModule.IfDepth == 0) AsmModule.IfRefActive = false;
  Accept();
}

void AsmDirectiveINCLUDE() {
  // Later passes find the included lines in the intermediate module.
  if (AssemblerPass.PassNumber != 1 || !AssemblerPass.SourceMode) {
    std::string ignored;
    if (ReadText(ignored)) Accept();
    return;
  }
  if (AsmModule.IncludeActive) {
    AsmError(AsmErr::NestedInclude);
    return;
  }
  std::string operand;
  if (!ReadText(operand)) return;
  // The program's own modules include files that lie beside them, so that neither the project
  // folder nor a build from the user's cache decides what they are made of.
  std::string programFolder;
  const std::string& module = AssemblerPass.CurrentModuleFile;
  const std::string folder =
      InProgramFolder(module, programFolder) ? ExtractFilePath(ResolveFileName(module)) : ProjectFolder();
  const std::string fileName = folder + ExtractFileName(NormalizeSeparators(operand));
  AsmModule.AsmIncludeFileName = fileName;
  if (!FileExists(fileName)) {
    AsmError(AsmErr::IncludeFileNotFound);
    return;
  }
  AsmModule.IncludeLines = LoadTextFile(ResolveFileName(fileName));
  if (!AsmModule.IncludeLines.empty()) {
    AsmModule.IncludeActive = true;
    AsmModule.IncludeLineIndex = -1;
    Accept();
  }
  TTextLines& files = AssemblerPass.SourceFileList;
  const auto listed = std::find(files.begin(), files.end(), fileName);
  AsmModule.IncludeSavedFileNumber = AssemblerPass.SourceFileNumber;
  if (listed != files.end())
    AssemblerPass.SourceFileNumber = static_cast<uint8_t>(listed - files.begin() + 1);
  else
    AddSourceFile(fileName);
}

void AsmDirectiveLIBRARY() {
  Accept();
  if (!NextOperandToken(false) || AsmLine.CommaFollows) return;
  if (AssemblerPass.PassNumber != 1 || AssemblerPass.SingleFileMode) return;
  const std::string name = AsmLine.CurrentToken;
  // The module is appended as its assembly text whatever extension the line gives it.
  const std::string module = ExtractFileName(NormalizeSeparators(ChangeFileExt(name, "")));
  TTextLines& modules = AssemblerPass.LinkList;
  for (size_t i = 4; i < modules.size(); ++i)
    if (SameText(ModuleBaseName(modules[i]), module)) return;
  modules.push_back(ChangeFileExt(name, ".ASM"));
  ++AssemblerPass.LibraryModulesAdded;
}

void AsmDirectiveLOAD() {
  int32_t address = 0;
  if (!ReadValue(true, address)) return;
  if (static_cast<uint32_t>(address) > 0xFFFFFF) {
    AsmError(AsmErr::LoadAddressTooHigh);
    return;
  }
  std::string operand;
  if (!ReadText(operand)) return;
  const std::string name = ProjectFolder() + ExtractFileName(NormalizeSeparators(operand));
  Accept();
  const std::string& module = AssemblerPass.CurrentModuleFile;
  if (!FileExists(name)) {
    ShowAsmLine(module + " Warning: Load file not found: " + name);
    return;
  }
  if (!AssemblerPass.IsFinalPass || AsmModule.SkippingLines) return;
  std::vector<uint8_t> bytes;
  try {
    bytes = LoadBinaryFile(ResolveFileName(name));
  } catch (const EFileError&) {
    LineText.AsmErrorText = "Cannot load " + name;
    AsmError(AsmErr::Detail);
    return;
  }
  const int64_t position = int64_t{address} + AsmSegments.ModuleCodeOffset;
  if (position < 0 || position + static_cast<int64_t>(bytes.size()) > CodeImageSize) {
    LineText.AsmErrorText = "Load file does not fit the code image: " + name;
    AsmError(AsmErr::Detail);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), CodeImage.begin() + position);
  const int64_t end = position + static_cast<int64_t>(bytes.size());
  if (AsmSegments.RomSize < end) AsmSegments.RomSize = static_cast<int32_t>(end);
  ShowAsmLine(module + " Loading " + name + " at " + HexText(static_cast<uint32_t>(address), 6) + "H");
}

void AsmDirectiveRUNEND() {
  std::string program;
  if (!ReadText(program)) return;
  Accept();
  // A program named inside a false conditional block is not started.
  if (AssemblerPass.IsFinalPass && !AsmModule.SkippingLines) AssemblerPass.RunEndList.push_back(program);
}

void AsmDirectiveLLCHAR() {
  std::string text;
  if (!ReadText(text) || text.size() != 1) return;
  static const std::string kPermitted = "!#%&=?@[\\]^_{}~";
  if (kPermitted.find(text[0]) == std::string::npos) return;
  AsmModule.LocalLabelChar = text[0];
  Accept();
}

void AsmDirectiveDEFREG() {
  if (!GetOperandWithComma() || !CheckRegisterOperand()) return;
  const uint8_t r = AsmOperands.OperandRegister & 31;
  std::string name;
  if (!ReadText(name)) return;
  if (name.size() < 3) {
    AsmError(AsmErr::RegisterNameTooShort);
    return;
  }
  // The name now stands for this register alone: left on an earlier register too, it would go
  // on reading as the lower of the two.
  for (std::string& alias : AsmModule.RegisterAliases)
    if (alias == name)
      alias.clear();
  AsmModule.RegisterAliases[r] = name;
  AsmModule.HasRegisterAliases = true;
  Accept();
}

void AsmDirectiveMEMERR() {
  int32_t address = 0;
  std::string text;
  if (!ReadValue(true, address) || !ReadText(text)) return;
  Accept();
  if (AssemblerPass.IsFinalPass && AsmSegments.LocationCounter > address) {
    LineText.AsmErrorText = "MemErr: " + text;
    AsmError(AsmErr::Detail);
  }
}

void AsmDirectiveREPORT() {
  int32_t value = 0;
  std::string text;
  if (!ReadValue(true, value) || !ReadText(text)) return;
  Accept();
  if (AssemblerPass.IsFinalPass)
    ShowAsmLine(text + ":" + std::to_string(value) + "/" + HexText(static_cast<uint32_t>(value), 4) + "H");
}

void AsmDirectiveEXLPM() {
  std::string text;
  if (!ReadText(text)) return;
  if (text == "+")
    AssemblerPass.ExtendedLpm = true;
  else if (text == "-")
    AssemblerPass.ExtendedLpm = false;
  else
    return;
  Accept();
}

void AsmDirectiveTRIM() {
  int32_t n = 0;
  if (!ReadValue(false, n) || n < 0 || n >= 0x20000) return;
  AssemblerPass.TrimBytes = n;
  Accept();
}
