#include "assembler/control_directives.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler/register_tracking.h"
#include "base/line_text.h"
#include "base/string_conversion.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <algorithm>
#include <vector>

namespace {

void Accept() { AsmLine.SyntaxPending = false; }

// The file name of a link-list entry without folder and without the extension by which a module
// is listed (its Pascal source, its assembly text or its intermediate module): one unit listed
// in the project and named by a USES clause is one module.
std::string ModuleBaseName(const std::string& entry) {
  const std::string file = ExtractFileName(NormalizeSeparators(entry));
  const std::string ext = UpperCase(ExtractFileExt(file));
  if (ext == ".PAS" || ext == ".ASM" || ext == ".RSL") return ChangeFileExt(file, "");
  return file;
}

// A skipped block reads its lines as always, and its own DEFREG names serve its lines; when the
// block ends, the names of the lines before it are back, so that the block has renamed nothing.
void StartSkipping() {
  AsmModule.SkippingLines = true;
  AsmModule.AliasesBeforeSkip = AsmModule.RegisterAliases;
  AsmModule.HadAliasesBeforeSkip = AsmModule.HasRegisterAliases;
}

void EndSkipping() {
  AsmModule.SkippingLines = false;
  AsmModule.RegisterAliases = AsmModule.AliasesBeforeSkip;
  AsmModule.HasRegisterAliases = AsmModule.HadAliasesBeforeSkip;
}

// IFTRUE and IFFALSE: opens a block that is skipped when the value is 0 (skipWhenZero) or when
// it is not.
void OpenIf(bool skipWhenZero) {
  int32_t value = 0;
  WatchVaryingValue();
  if (!ReadValueOperand(true, value)) return;
  ++AsmModule.IfDepth;
  if (!AsmModule.SkippingLines && (value == 0) == skipWhenZero) {
    StartSkipping();
    AsmModule.SkipDepth = AsmModule.IfDepth;
  } else if (!AsmModule.SkippingLines && VaryingValueWasRead()) {
    NoteVaryingBlockKept();
  }
  Accept();
}

} // namespace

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
  std::vector<int32_t> tested;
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
    tested.push_back(index);
    if (AsmLabels.LabelTable[static_cast<size_t>(index)].Referenced) {
      keep = true;
      TTextLines& references = AssemblerPass.ReferenceList;
      if (AssemblerPass.IsFinalPass && std::find(references.begin(), references.end(), name) == references.end())
        references.push_back(name);
    } else if (AssemblerPass.SingleFileMode) {
      keep = true;
    }
  }
  if (!keep) {
    StartSkipping();
    AsmLabels.SkippedIfrefLabels.insert(tested.begin(), tested.end());
  }
  Accept();
}

void AsmDirectiveENDIF() {
  if (AsmModule.IfDepth == 0) {
    AsmError(AsmErr::EndifWithoutIf);
    return;
  }
  if (AsmModule.SkippingLines && AsmModule.IfDepth == AsmModule.SkipDepth) EndSkipping();
  NoteBlockClosed();
  --AsmModule.IfDepth;
  if (AsmModule.IfDepth == 0) AsmModule.IfRefActive = false;
  Accept();
}

void AsmDirectiveINCLUDE() {
  // Later passes find the included lines in the intermediate module.
  if (AssemblerPass.PassNumber != 1 || !AssemblerPass.SourceMode) {
    std::string ignored;
    if (ReadTextOperand(ignored)) Accept();
    return;
  }
  if (AsmModule.IncludeActive) {
    AsmError(AsmErr::NestedInclude);
    return;
  }
  std::string operand;
  if (!ReadTextOperand(operand)) return;
  // The program's own modules include files that lie beside them, so that neither the project
  // folder nor a build from the user's cache decides what they are made of.
  std::string programFolder;
  const std::string& module = AssemblerPass.CurrentModuleFile;
  const std::string folder =
      InProgramFolder(module, programFolder) ? ExtractFilePath(ResolveFileName(module)) : ProjectFolder();
  // The line is Windows-1252 text; the file system holds names as UTF-8.
  const std::string fileName = folder + ExtractFileName(NormalizeSeparators(Cp1252ToUtf8(operand)));
  AsmModule.AsmIncludeFileName = fileName;
  const std::string kind = NonFileKind(fileName);
  if (!kind.empty()) {
    LineText.AsmErrorText = "IncludeFile " + fileName + " is " + kind + ", not a file";
    AsmError(AsmErr::Detail);
    return;
  }
  if (!FileExists(fileName)) {
    AsmError(AsmErr::IncludeFileNotFound);
    return;
  }
  TSourceText included = LoadAssemblyText(ResolveFileName(fileName));
  AsmModule.IncludeLines = std::move(included.Lines);
  AsmModule.IncludeUnheld = std::move(included.Unheld);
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
    AddSourceFile(fileName, true);
}

void AsmDirectiveLIBRARY() {
  Accept();
  if (!NextOperandToken(false) || AsmLine.CommaFollows || AcceptedInFalseBlock()) return;
  if (AssemblerPass.PassNumber != 1) return;
  // Modules join the link in pass 1, which keeps every IFREF block: a line inside one would link
  // its module even when a later pass drops the block.
  if (AsmModule.IfRefActive) {
    LineText.AsmErrorText = "LIBRARY inside an IFREF block would link " + Cp1252ToUtf8(AsmLine.CurrentToken) +
                            " even where the block is dropped: write it outside the block";
    AsmError(AsmErr::Detail);
    return;
  }
  if (AssemblerPass.SingleFileMode) return;
  const std::string name = AsmLine.CurrentToken;
  // The module is appended as its assembly text whatever extension the line gives it.
  const std::string module = ExtractFileName(NormalizeSeparators(ChangeFileExt(name, "")));
  TTextLines& modules = AssemblerPass.LinkList;
  for (size_t i = FirstSourceEntry; i < modules.size(); ++i)
    if (SameText(ModuleBaseName(modules[i]), module)) return;
  modules.push_back(ChangeFileExt(name, ".ASM"));
  ++AssemblerPass.LibraryModulesAdded;
}

void AsmDirectiveLOAD() {
  int32_t address = 0;
  if (!ReadValueOperand(false, address)) return;
  if (static_cast<uint32_t>(address) > 0xFFFFFF) {
    AsmError(AsmErr::LoadAddressTooHigh);
    return;
  }
  std::string operand;
  if (!ReadTextOperand(operand)) return;
  const std::string name = ProjectFolder() + ExtractFileName(NormalizeSeparators(Cp1252ToUtf8(operand)));
  if (AcceptedInFalseBlock()) return;
  Accept();
  const std::string& module = AssemblerPass.CurrentModuleFile;
  // A folder or a pipe by that name is no missing file to warn of: its bytes cannot be loaded.
  const std::string kind = NonFileKind(name);
  if (!kind.empty()) {
    LineText.AsmErrorText = "Cannot load " + name + ": it is " + kind + ", not a file";
    AsmError(AsmErr::Detail);
    return;
  }
  if (!FileExists(name)) {
    ShowAsmLine(module + " Warning: Load file not found: " + name);
    return;
  }
  if (!AssemblerPass.IsFinalPass) return;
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
  PlaceCodeBytes(position, static_cast<int64_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), CodeImage.begin() + position);
  const int64_t end = position + static_cast<int64_t>(bytes.size());
  if (AsmSegments.RomSize < end) AsmSegments.RomSize = static_cast<int32_t>(end);
  ShowAsmLine(module + " Loading " + name + " at " + HexDigits(static_cast<uint32_t>(address), 6) + "H");
}

void AsmDirectiveRUNEND() {
  std::string program;
  if (!ReadTextOperand(program) || AcceptedInFalseBlock()) return;
  Accept();
  if (AssemblerPass.IsFinalPass) AssemblerPass.RunEndList.push_back(program);
}

void AsmDirectiveLLCHAR() {
  std::string text;
  if (!ReadTextOperand(text) || text.size() != 1) return;
  static const std::string kPermitted = "!#%&=?@[\\]^_{}~";
  if (kPermitted.find(text[0]) == std::string::npos || AcceptedInFalseBlock()) return;
  AsmModule.LocalLabelChar = text[0];
  Accept();
}

void AsmDirectiveDEFREG() {
  if (!GetOperandWithComma() || !CheckRegisterOperand()) return;
  const uint8_t r = AsmOperands.OperandRegister & 31;
  std::string name;
  if (!ReadTextOperand(name)) return;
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
  if (!ReadValueOperand(false, address) || !ReadTextOperand(text) || AcceptedInFalseBlock()) return;
  Accept();
  if (AssemblerPass.IsFinalPass && AsmSegments.LocationCounter > address) {
    LineText.AsmErrorText = "MemErr: " + Cp1252ToUtf8(text);
    AsmError(AsmErr::Detail);
  }
}

void AsmDirectiveREPORT() {
  int32_t value = 0;
  std::string text;
  if (!ReadValueOperand(false, value) || !ReadTextOperand(text) || AcceptedInFalseBlock()) return;
  Accept();
  if (AssemblerPass.IsFinalPass)
    ShowAsmLine(text + ":" + std::to_string(value) + "/" + HexDigits(static_cast<uint32_t>(value), 4) + "H");
}

void AsmDirectiveEXLPM() {
  std::string text;
  if (!ReadTextOperand(text) || (text != "+" && text != "-") || AcceptedInFalseBlock()) return;
  AssemblerPass.ExtendedLpm = text == "+";
  Accept();
}

void AsmDirectiveTRIM() {
  int32_t n = 0;
  if (!ReadValueOperand(true, n) || n < 0 || n >= 0x20000 || AcceptedInFalseBlock()) return;
  AssemblerPass.TrimBytes = n;
  Accept();
}
