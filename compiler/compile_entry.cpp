#include "compiler/compile_entry.h"

#include "base/string_conversion.h"
#include "codegen/debug_markers.h"
#include "codegen/module_epilogue.h"
#include "codegen/runtime_names.h"
#include "compiler/block_parser.h"
#include "compiler/compiler_init.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"
#include "platform/file_writer.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <algorithm>

namespace {

constexpr int32_t NoLink = 0x10000000;
constexpr int32_t LinkByAssembler = 0x10000001; // CODEADD or DATAADD
constexpr int32_t NoConstSection = 0xFFFFFF;

bool IsUnsignedConst(TSymbolCode symbol) {
  return symbol == syByteConst || symbol == syWordConst || symbol == syLongConst;
}

bool IsIdent(const char* text) {
  return Scanner.CurrentSymbol == syIdent && Scanner.CurrentIdent == text;
}

// The code or data value of a LINK clause: a constant, or the word that leaves the placement to
// the assembler.
int32_t LinkValue(const char* word, Err error) {
  if (IsUnsignedConst(Scanner.CurrentSymbol))
    return Scanner.CurrentNumber;
  if (IsIdent(word))
    return LinkByAssembler;
  ReportError(error);
}

// link = "LINK" (integer | "CODEADD") "," (integer | "DATAADD") ("," integer)?
void LinkClause() {
  GetSymbol();
  Module.LinkCodeAddress = LinkValue("CODEADD", Err::ExpectedConstantOrCodeAdd);
  GetSymbol();
  if (Scanner.CurrentSymbol != syComma)
    ReportError(Err::ExpectedComma);
  GetSymbol();
  Module.LinkDataAddress = LinkValue("DATAADD", Err::ExpectedConstantOrDataAdd);
  GetSymbol();
  if (Scanner.CurrentSymbol != syComma)
    return;
  GetSymbol();
  if (!IsUnsignedConst(Scanner.CurrentSymbol))
    ReportError(Err::ExpectedConstantOrDataAdd);
  GetSymbol();
}

// place-const = "PLACECONST" integer
void PlaceConstClause() {
  if (Scanner.CurrentIdent != "PLACECONST")
    ReportError(Err::SyntaxError);
  GetSymbol();
  if (!IsUnsignedConst(Scanner.CurrentSymbol) && Scanner.CurrentSymbol != syIntConst)
    ReportError(Err::IllegalConstantOrIdentifier);
  Module.ConstSectionAddress = Scanner.CurrentNumber;
  GetSymbol();
}

// The constant section a device may fix with _CONSTSECTIONADDR when the source does not.
void DeviceConstSection() {
  if (Module.ConstSectionAddress != NoConstSection)
    return;
  CompilerTables.CurrentLevel = 1; // nothing is searched at level 0
  const uint16_t index = FindIdentifier("_CONSTSECTIONADDR");
  if (index != 0)
    Module.ConstSectionAddress = CompilerTables.IdentifierTable[index].AbsTarget;
}

void EmitConstSectionLine() {
  if (Module.ConstSectionAddress >= 0x20000) {
    EmitLine("CODE");
    return;
  }
  if (Module.CompilingUnit)
    return;
  EmitLine("CONST 0" + HexDigits(static_cast<uint32_t>(Module.ConstSectionAddress), 4) + "H");
  EmitLine("CODESP");
}

std::string LinkLine() {
  std::string line = "\tLink ";
  if (Module.LinkCodeAddress < 0x20000)
    line += "0" + HexDigits(static_cast<uint32_t>(Module.LinkCodeAddress) & 0x1FFFF, 4) + "H,";
  else
    line += "CODEADD,";
  if (Module.LinkDataAddress < 0x10000)
    line += "0" + HexDigits(static_cast<uint32_t>(Module.LinkDataAddress) & 0xFFFF, 4) + "H";
  else
    line += "DATAADD";
  return line;
}

} // namespace

void ResetCompiler() {
  ResetReaderForSource();
  Module.Record = {};
  ClearBlockTable();
}

// module = link? place-const? ("PROGRAM" | "PROCEDURE" | "UNIT") ident block ("." | ";")
void CompileProgram() {
  ResetNestingDepth();
  InitCompiler();
  // A source line gives a few assembly lines, rarely more than 16.
  CodeGen.AsmOutput.Reserve(std::min<size_t>(Reader.SourceLines.size() * 16 + 4096, size_t{1} << 20));
  Module.StringsConcatenated = false;
  GetSymbol();

  Module.LinkCodeAddress = NoLink;
  Module.LinkDataAddress = NoLink;
  if (IsIdent("LINK"))
    LinkClause();
  Module.ConstSectionAddress = NoConstSection;
  if (Scanner.CurrentSymbol == syIdent)
    PlaceConstClause();

  const TSymbolCode heading = Scanner.CurrentSymbol;
  if (heading != syProcedure && heading != syProgram && heading != syUnit)
    ReportError(Err::ExpectedProcedureOrProgram);
  Module.CompilingUnit = heading == syUnit;
  Module.CompilingProgram = heading == syProgram;
  GetSymbol();
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  Module.ProgramName = Scanner.CurrentIdent;
  if (Module.CompilingUnit) {
    if (UpperCase(Module.ProgramName) != UpperCase(ChangeFileExt(Reader.CurrentFileName, ""))) {
      ReportCustomError("Unit name must be same as filename");
    }
    Directives.ScopedNames = false;
  }
  AddGlobalName("@" + Module.ProgramName);
  UseExternName(Runtime::HeapPtr);
  UseExternName(Runtime::AdrCache);
  GetSymbol();
  if (Scanner.CurrentSymbol != sySemicolon)
    ReportError(Err::ExpectedSemicolon);

  EnterStandardIdentifiers();
  CompilerTables.BlockTable[1] = TBlockEntry{static_cast<uint16_t>(CompilerTables.LastIdentifier), 1, 0, 0};
  DeviceConstSection();
  EmitConstSectionLine();
  EmitFileMarker(Reader.SourceFileName);
  Module.DynamicStackSize = 0;

  bool noBody = false;
  uint16_t exitFrameBytes = 0;
  Block(BlockBegSys + StatBegSys, false, 1, 0, noBody, exitFrameBytes);
  if (Scanner.CurrentSymbol != syPeriod && Scanner.CurrentSymbol != sySemicolon)
    ReportError(Err::ExpectedPeriodOrSemicolon);
  DumpTables();
}

void CompileFile(const std::string& fileName, int32_t& codeSize, int32_t& dataSize) {
  Reader.SourceFileName = fileName;
  Reader.CurrentFileName = ExtractFileName(fileName);
  WindowServices().ShowCompilerStatus(Reader.CurrentFileName, 0);
  ResetCompiler();
  const std::string bytes = LoadFileContents(fileName);
  TSourceText source = SplitSourceContents(bytes);
  Reader.SourceLines = std::move(source.Lines);
  Reader.SourceUnheld = std::move(source.Unheld);
  NoteFileRead(Module.Record, fileName, bytes);
  ShowAsmLine("   Quillon AVR Windows 95/98/NT");
  // The assembly text, the table dump and a unit's interface replace the old ones together: a
  // program compiled against an interface that could not be written must not find the unit's
  // new code beside it. After a compile error only its table dump is written.
  TFileBatch outputs;
  try {
    CompileProgram();

    if (Module.CompilingUnit && UnitInterface.InterfaceOpen)
      CloseInterfaceFile();
    if (Module.LinkCodeAddress != NoLink)
      CodeGen.AsmOutput.Insert(0, LinkLine());
    FinishModule();
    EmitGlobalList();
    EmitExternList();
    // A build compiles its main program itself; every other module it links as it finds it,
    // after checking against this record that the module is no older than what it was made from
    // and was made for the build's device and options.
    if (!Module.CompilingProgram)
      for (std::string& line : CompileRecordLines(Module.Record, ChangeFileExt(fileName, ".ASM"), ProjectDeviceFile(),
                                                    Globals.Options))
        CodeGen.AsmOutput.Add(std::move(line));
  } catch (const ECompileError&) {
    outputs.Commit();
    throw;
  }
  if (!CodeGen.AsmOutput.Empty())
    SaveTextFile(ChangeFileExt(fileName, ".ASM"), CodeGen.AsmOutput.Count(),
                 [](size_t i) -> const std::string& { return CodeGen.AsmOutput.Text(i); });
  if (UnitInterface.Pending)
    CommitInterfaceFile();
  codeSize = CodeGen.InstrCount;
  dataSize = CodeGen.DataSectionSize;
  CodeGen.AsmOutput.Clear();
  DumpTables();
  outputs.Commit();
}
