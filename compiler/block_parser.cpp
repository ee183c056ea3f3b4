#include "compiler/block_parser.h"

#include "codegen/asm_names.h"
#include "codegen/debug_markers.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_names.h"
#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "compiler/declarations.h"
#include "compiler/routine_declarations.h"
#include "compiler/statements.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <algorithm>

void TestSymbol(const TSymbolSet& accepted, const TSymbolSet& follow, Err error) {
  if (!accepted.Contains(Scanner.CurrentSymbol))
    SkipTo(accepted + follow, error);
}

void SkipTo(const TSymbolSet&, Err error) { ReportError(error); }

void TestSemicolon(const TBlockContext& context) {
  if (Scanner.CurrentSymbol != sySemicolon)
    ReportError(Err::ExpectedSemicolon);
  {
    const TDeclarationEnd declarationEnd;
    GetNameSymbol();
  }
  TestSymbol(DeclarationFollowers(context), context.Fsys, Err::IncorrectlyUsedSymbol);
}

TSymbolSet DeclarationFollowers(const TBlockContext& context) {
  TSymbolSet followers = TSymbolSet{syIdent, syImplementation} + BlockBegSys;
  // The implementation part of a unit may end with its last declaration.
  if (Module.CompilingUnit && context.Level == 1)
    followers.Include(syEnd);
  return followers;
}

namespace {

TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id];
}

uint16_t LastIdentifier() {
  return static_cast<uint16_t>(CompilerTables.LastIdentifier);
}

void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

bool IsIntegerConstant(TSymbolCode symbol) {
  return symbol == syByteConst || symbol == syIntConst || symbol == syWordConst ||
         symbol == syLongConst;
}

bool InterfaceBeingWritten() { return WritingInterface(); }

// "SHORTJMP", "LONGJMP" or "NOJMP" after VECTOR; the symbol after it is read.
// vector-mode = "VECTOR" ("SHORTJMP" | "LONGJMP" | "NOJMP")
uint8_t ParseVectorMode() {
  GetSymbol();
  Expect(syIdent, Err::ExpectedIdentifier);
  uint8_t kind = vkNoJmp;
  if (Scanner.CurrentIdent == "SHORTJMP") {
    kind = vkShortJmp;
  } else if (Scanner.CurrentIdent == "LONGJMP") {
    kind = vkLongJmp;
  } else if (Scanner.CurrentIdent != "NOJMP") {
    ReportCustomError("Expected SHORTJMP,LONGJMP or NOJMP");
  }
  GetSymbol();
  return kind;
}

void ExpectSemicolonAndRead() {
  Expect(sySemicolon, Err::ExpectedSemicolon);
  GetSymbol();
}

// The first `count` entries of the heading, from the routine itself on (clamped to the table).
template <typename TMark>
void MarkHeadingEntries(const TBlockContext& context, TMark mark) {
  const int32_t last = std::min<int32_t>(context.FirstHeadingEntry + context.HeadingEntryCount - 1,
                                         CompilerTables.LastIdentifier);
  for (int32_t id = context.FirstHeadingEntry; id <= last; ++id)
    mark(Entry(static_cast<uint16_t>(id)));
}

void ExportHeading(TBlockContext& context) {
  const uint16_t routine = context.RoutineIndex;
  AddGlobalName("@" + SymbolAsmName(routine));
  if (context.IsFunction)
    AddGlobalName(SymbolAsmName(routine));
  ++context.HeadingEntryCount;
  MarkHeadingEntries(context, [](TIdentifierEntry& entry) { entry.IsGlobal = true; });
}

// GLOBAL after a heading: exported, ";" read over, and EXTERNAL may not follow.
// global-clause = "GLOBAL" ";"
void ParseGlobalClause(TBlockContext& context) {
  if (InterfaceBeingWritten())
    ReportError(Err::GlobalNotAllowed);
  GetSymbol();
  ExportHeading(context);
  ExpectSemicolonAndRead();
  if (Scanner.CurrentSymbol == syExternal)
    ReportError(Err::InvalidExternalUse);
}

// A function's result lies in the caller's reservation right above the parameters, and in a
// nested routine above the link the caller pushed after it.
uint16_t ResultFrameOffset(const TIdentifierEntry& routine) {
  return routine.HasFrameLink ? static_cast<uint16_t>(65536 - 2) : 0;
}

// function-result = ":" type-ident
void ParseFunctionResult(TBlockContext& context) {
  Expect(syColon, Err::ExpectedColon);
  GetSymbol();
  Expect(syIdent, Err::ExpectedIdentifier);
  if (context.Level == 2)
    WriteInterface(Scanner.CurrentIdent + ";");
  const uint16_t type = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
  GetSymbol();
  if (Entry(type).Obj != ikType)
    ReportError(Err::ExpectedTypeIdentifier);
  TIdentifierEntry& routine = Entry(context.RoutineIndex);
  const TIdentifierEntry& result = Entry(type);
  routine.Typ = result.Typ;
  routine.Size = result.Size;
  routine.PointeeSize = result.PointeeSize;
  routine.IsPointer = result.IsPointer;
  routine.Ref = result.Ref;
  routine.Lev = static_cast<uint8_t>(context.Level);
  routine.HoldsValue = true;
  routine.IsDynamic = Directives.DynamicVars;
  routine.FrameOffset = ResultFrameOffset(routine);
  context.ResultSize = routine.Size;
  BlockState.ShareAreaSize = static_cast<uint16_t>(BlockState.ShareAreaSize + routine.Size);
  if (routine.ShareVar != 0) {
    TIdentifierEntry& share = Entry(routine.ShareVar);
    if (share.Typ == tyTShare && share.Size < BlockState.ShareAreaSize)
      share.Size = BlockState.ShareAreaSize;
  }
}

// "RESULT" names the function's result inside its body.
void EnterResultAlias(const TBlockContext& context) {
  const int32_t index = EnterIdentifier("RESULT", ikVariable, context.Level);
  TIdentifierEntry& alias = Entry(static_cast<uint16_t>(index));
  const TIdentifierEntry& routine = Entry(context.RoutineIndex);
  alias.Typ = routine.Typ;
  alias.Size = routine.Size;
  alias.PointeeSize = routine.PointeeSize;
  alias.Ref = routine.Ref;
  alias.IsPointer = routine.IsPointer;
  alias.AbsKind = TAbsKind::Alias;
  alias.AbsTarget = context.RoutineIndex;
  alias.HoldsValue = true;
  alias.FrameOffset = routine.FrameOffset;
  alias.IsDynamic = Directives.DynamicVars;
}

// heading = params? function-result?   (from after the name; params only below level 1)
void ParseNewHeading(TBlockContext& context) {
  if (context.Level > 7)
    Fatal(TFatalTable::Levels);
  TestSymbol(TSymbolSet{syLParent, sySemicolon, syColon}, context.Fsys, Err::ExpectedSemicolon);
  const int32_t block = EnterBlock();
  SetDisplay(context.Level, block);
  context.BlockNumber = static_cast<uint16_t>(block);
  TIdentifierEntry& routine = Entry(context.RoutineIndex);
  routine.Typ = tyNone;
  routine.BlockIndex = context.BlockNumber;
  // A nested routine with a frame cannot know where the frames around it lie (its caller may
  // be its parent, a sibling or itself, with operands pending), so every caller hands it the
  // top of the enclosing routine's frame.
  routine.HasFrameLink = context.Level >= 3 && Directives.DynamicVars;
  context.FirstHeadingEntry = LastIdentifier();
  context.HeadingEntryCount = 0;
  context.FrameBytes = 0;
  uint8_t paramCount = 0;
  // At level 1 a parameter list stays unread, and the heading end below refuses it.
  if (Scanner.CurrentSymbol == syLParent) {
    if (context.Level > 1)
      paramCount = ParseParameterList(context);
  } else {
    WriteInterface(Scanner.CurrentSymbol == syColon ? ":" : ";");
  }
  TBlockEntry& entry = CompilerTables.BlockTable[context.BlockNumber];
  entry.LastPar = LastIdentifier();
  entry.PSize = static_cast<uint16_t>(context.OffsetCounter);
  routine.Blk = context.FirstHeadingEntry;
  routine.ParamCount = paramCount;
  routine.IsDynamic = false;
  routine.ParamBytes = context.FrameBytes;
  if (context.IsFunction) {
    ParseFunctionResult(context);
    EnterResultAlias(context);
  }
  if (context.Level > 1) {
    WriteInterface("External;");
    WriteInterface("");
  }
  context.HeadingEntryCount = static_cast<uint16_t>(LastIdentifier() - context.FirstHeadingEntry);
}

// A routine heading of a unit's interface is exported, unless EXTERNAL follows it: then another
// module defines the routine, and the unit imports it and hands it on to its users as it is.
void ExportInterfaceHeading(TBlockContext& context) {
  if (context.Level == 2 && InterfaceBeingWritten() && Scanner.CurrentSymbol != syExternal)
    ExportHeading(context);
}

// Whether the heading was laid out for a body with a frame (`frame`) or without one: its
// parameters and function result in the frame or in static cells, and for a nested routine the
// link its callers push. The callers were compiled for that layout.
bool HeadingFitsFrameState(uint16_t routineIndex, int level, bool frame) {
  const TIdentifierEntry& routine = Entry(routineIndex);
  if (routine.HasFrameLink != (level >= 3 && frame))
    return false;
  if (routine.Obj == ikFunction && routine.IsDynamic != frame)
    return false;
  for (int32_t id = routine.Blk + 1; id <= LastParameterId(routine); ++id)
    if (Entry(static_cast<uint16_t>(id)).IsDynamic != frame)
      return false;
  return true;
}

// A variable of the block declared under {#K+} lives in a frame, which a body compiled under
// {#K-} does not open.
bool HasFrameVariable(const TBlockContext& context) {
  uint16_t id = CompilerTables.BlockTable[context.BlockNumber].Last;
  for (int steps = 0; id != 0 && steps <= MaxIdentifier; ++steps, id = Entry(id).Link) {
    const TIdentifierEntry& entry = Entry(id);
    if (entry.Obj == ikVariable && entry.IsDynamic && entry.Lev == context.Level)
      return true;
  }
  return false;
}

// The declaration that completes a heading given earlier (FORWARD, or in a unit's interface):
// its entries come back into view and a repeated parameter list or result type must match.
// completion = forward-params? (":" type-ident)?   (from after the name; both as the heading has them)
bool CompleteForwardHeading(TBlockContext& context) {
  uint16_t routine = 0;
  TForwardRecord record;
  if (context.Level < 2 || !FindForwardInfo(Scanner.CurrentIdent, context.Level, routine, record))
    return false;
  // The callers of the heading were compiled for its layout and named it by its {#L} state.
  if (!HeadingFitsFrameState(routine, context.Level, Directives.DynamicVars) ||
      record.ScopedNames != Directives.ScopedNames)
    ReportError(Err::DifferentFromForward);
  MarkForwardCompleted(Scanner.CurrentIdent, context.Level);
  context.RoutineIndex = routine;
  context.BlockNumber = record.BlockNumber;
  context.FirstHeadingEntry = record.FirstHeadingEntry;
  context.HeadingEntryCount = record.HeadingEntryCount;
  CompilerTables.CurrentProcedure = record.CurrentProcedure;
  SetDisplay(context.Level, record.BlockNumber);
  if (Scanner.CurrentSymbol == syLParent)
    ParseForwardParameterList(record.FirstHeadingEntry, record.HeadingEntryCount, context);
  const TIdentifierEntry& entry = Entry(routine);
  context.FrameBytes = entry.ParamBytes;
  // The result's size places the frames of nested routines and the caller's reservation.
  if (context.IsFunction)
    context.ResultSize = entry.Size;
  if (context.IsFunction && Scanner.CurrentSymbol == syColon) {
    GetSymbol();
    Expect(syIdent, Err::ExpectedIdentifier);
    const uint16_t type = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
    GetSymbol();
    if (Entry(type).Obj != ikType || Entry(type).Ref != entry.Ref)
      ReportError(Err::DifferentFromForward);
  }
  Expect(sySemicolon, Err::ExpectedSemicolon);
  return true;
}

// VECTOR mode target ";" at level 1: the vector leads to the main program.
// program-vector = vector-mode (ident | integer) ";"
void ParseProgramVector() {
  const uint8_t kind = ParseVectorMode();
  std::string target;
  if (Scanner.CurrentSymbol == syIdent)
    target = Scanner.CurrentIdent;
  else if (IsIntegerConstant(Scanner.CurrentSymbol))
    target = std::to_string(Scanner.CurrentNumber);
  else
    ReportError(Err::ExpectedIdentifier);
  EmitVectorByName(target, Module.ProgramName, kind);
  GetSymbol();
  ExpectSemicolonAndRead();
}

// unit-interface = "INTERFACE"   (the unit's .QBI file is opened with its directive lines)
void OpenUnitInterfaceFile() {
  Expect(syInterface, Err::ExpectedInterface);
  OpenInterfaceFile(SourceFolder() + Module.ProgramName + ".QBI");
  WriteInterfaceLn(Directives.DynamicVars ? "{#K+}" : "{#K-}");
  WriteInterfaceLn(Directives.ConstInData ? "{#X Data}" : "{#X Code}");
  GetSymbol();
}

// USES name {"," name} ";": each unit becomes a "library" line, and its interface file is read
// next as part of this block's declarations.
// uses = "USES" ident ("," ident)* ";"
void ParseUsesClause() {
  Reader.SavedDynamicVars = Directives.DynamicVars;
  Reader.SavedConstInData = Directives.ConstInData;
  Reader.UsesList.clear();
  do {
    GetSymbol();
    Expect(syIdent, Err::ExpectedIdentifier);
    // A unit's own interface file, from its last compile, would declare its names a second
    // time; a unit of the program's name would export the program's entry label too.
    if (Scanner.CurrentIdent == Module.ProgramName)
      ReportCustomError((Module.CompilingUnit ? "A unit cannot use itself: "
                                              : "A program cannot use a unit of its own name: ") +
                        Scanner.CurrentIdent);
    CodeGen.AsmOutput.Add("\tlibrary " + Scanner.CurrentIdent);
    Reader.UsesList.push_back(Scanner.CurrentIdent);
    GetSymbol();
  } while (Scanner.CurrentSymbol == syComma);
  Expect(sySemicolon, Err::ExpectedSemicolon);
  if (!Reader.UsesList.empty()) {
    Reader.UsesFed = false;
    Reader.UsesIndex = 0;
    Reader.ReadingInterfaces = true;
  }
  const TDeclarationEnd declarationEnd; // an interface file may hold no declaration
  GetSymbol();
}

// VECTOR mode name ";": the routine becomes the handler of that vector.
// routine-vector = vector-mode ident ";"
void ParseRoutineVector(const TBlockContext& context) {
  const uint8_t kind = ParseVectorMode();
  Expect(syIdent, Err::ExpectedIdentifier);
  // The main program's entry has no name of its own: its code stands under the program label.
  if (IdentifierName(context.RoutineIndex).empty())
    EmitVectorByName(Scanner.CurrentIdent, Module.ProgramName, kind);
  else
    EmitVector(Scanner.CurrentIdent, context.RoutineIndex, kind);
  GetSymbol();
  ExpectSemicolonAndRead();
}

// Whether a call of one routine's heading passes everything where the other routine looks for
// it: the same kind and result, and parameters of the same types, passed the same way into the
// same places (static cells or the frame).
bool SameCallingHeading(const TIdentifierEntry& a, const TIdentifierEntry& b) {
  const auto sameItem = [](const TIdentifierEntry& x, const TIdentifierEntry& y) {
    return x.Typ == y.Typ && x.Ref == y.Ref && x.IsPointer == y.IsPointer && x.Size == y.Size &&
           x.PointeeSize == y.PointeeSize && x.IsDynamic == y.IsDynamic;
  };
  if (a.Obj != b.Obj || a.ParamCount != b.ParamCount || (a.Obj == ikFunction && !sameItem(a, b)))
    return false;
  for (int32_t i = 1; i <= a.ParamCount; ++i) {
    const TIdentifierEntry& p = Entry(static_cast<uint16_t>(a.Blk + i));
    const TIdentifierEntry& q = Entry(static_cast<uint16_t>(b.Blk + i));
    if (!sameItem(p, q) || p.HoldsValue != q.HoldsValue || p.VarParamInFlash != q.VarParamInFlash)
      return false;
  }
  return true;
}

// Another name of a routine of the program: called, it runs that routine, which finds its
// arguments in its own places, so the name's parameters lie over that routine's.
void AliasRoutine(TIdentifierEntry& routine, uint16_t routineIndex, uint16_t target) {
  const TIdentifierEntry& named = Entry(target);
  const bool aRoutine = (named.Obj == ikProcedure || named.Obj == ikFunction) && named.Lev >= 1;
  if (!aRoutine || target == routineIndex)
    ReportCustomError("ABSOLUTE of a routine names another procedure or function of the program");
  if (!SameCallingHeading(routine, named))
    ReportCustomError("An ABSOLUTE routine must have the heading of the routine it names");
  routine.AbsKind = TAbsKind::Alias;
  routine.AbsTarget = target;
  for (int32_t i = 1; i <= routine.ParamCount; ++i) {
    TIdentifierEntry& parameter = Entry(static_cast<uint16_t>(routine.Blk + i));
    parameter.AbsKind = TAbsKind::Alias;
    parameter.AbsTarget = static_cast<uint16_t>(named.Blk + i);
  }
  // Another name of a routine takes that routine's link.
  routine.HasFrameLink = named.HasFrameLink;
}

// Code at an address, reached by a call of its byte address. It finds no static cells of ours:
// its arguments are passed in a frame.
void PlaceRoutine(TIdentifierEntry& routine, uint32_t address) {
  if (address % 2 != 0)
    ReportCustomError("The address of a routine counts in bytes and must be even");
  if (routine.ParamCount > 0 && !Entry(static_cast<uint16_t>(routine.Blk + 1)).IsDynamic)
    ReportCustomError("Code at an address cannot read static parameter cells: declare it under {#K+}");
  routine.AbsKind = TAbsKind::Address;
  routine.AbsTarget = static_cast<uint16_t>(address);
  // Code at an address expects no link.
  routine.HasFrameLink = false;
}

// ABSOLUTE target ";" [GLOBAL ";"]: the routine lives at a code address or is another name.
// absolute-clause = "ABSOLUTE" (integer | ident) ";" global-clause?
void ParseAbsoluteClause(TBlockContext& context) {
  GetSymbol();
  TIdentifierEntry& routine = Entry(context.RoutineIndex);
  const TSymbolCode symbol = Scanner.CurrentSymbol;
  if (symbol == syByteConst || symbol == syIntConst || symbol == syWordConst) {
    PlaceRoutine(routine, static_cast<uint32_t>(Scanner.CurrentNumber));
  } else if (symbol == syIdent) {
    AliasRoutine(routine, context.RoutineIndex,
                 LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level));
  } else if (symbol == syLongConst) {
    ReportError(Err::ConstantOutOfRange);
  } else {
    ReportError(Err::ExpectedVariableOrConstant);
  }
  GetSymbol();
  ExpectSemicolonAndRead();
  if (Scanner.CurrentSymbol == syGlobal)
    ParseGlobalClause(context);
  EmitAbsoluteRoutine(context.RoutineIndex);
}

// bodiless-end = ("EXTERNAL" | "FORWARD") ";"
void ParseBodilessEnd(TBlockContext& context, bool absolute) {
  if (Scanner.CurrentSymbol == syExternal) {
    // Another module's code expects no link.
    Entry(context.RoutineIndex).HasFrameLink = false;
    ++context.HeadingEntryCount;
    MarkHeadingEntries(context, [](TIdentifierEntry& entry) { entry.IsExternal = true; });
    const std::string name = IdentifierName(context.RoutineIndex);
    UseExternName("@" + name);
    if (context.IsFunction)
      UseExternName(name);
    GetSymbol();
    Expect(sySemicolon, Err::ExpectedSemicolon);
    return;
  }
  // Forward headings and interface headings are completed by the routine declarations later;
  // an ABSOLUTE one is complete.
  const bool forward = Scanner.CurrentSymbol == syForward;
  if (forward || (InterfaceBeingWritten() && !absolute))
    AddForward(IdentifierName(context.RoutineIndex), context.RoutineIndex, context);
  if (forward) {
    GetSymbol();
    Expect(sySemicolon, Err::ExpectedSemicolon);
  }
}

// A section word of the interface text, on a line of its own.
void WriteSectionWord(const TBlockContext& context, const char* word) {
  if (context.Level != 1)
    return;
  WriteInterface(word);
  WriteInterface("");
}

// One CONST, E2CONST, TYPE, VAR, E2VAR or LABEL section; false for any other symbol.
// decl-section = const-section | type-section | var-section | label-section
bool ParseDeclarationSection(TBlockContext& context) {
  switch (Scanner.CurrentSymbol) {
  case syConst:
    WriteSectionWord(context, "Const");
    ConstDeclaration(context, false);
    return true;
  case syE2Const:
    WriteSectionWord(context, "E2Const");
    ConstDeclaration(context, true);
    return true;
  case syType:
    WriteSectionWord(context, "Type");
    TypeDeclaration(context);
    return true;
  case syVar:
    WriteSectionWord(context, "Var");
    VarDeclaration(context, false);
    return true;
  case syE2Var:
    WriteSectionWord(context, "E2Var");
    VarDeclaration(context, true);
    return true;
  case syLabel:
    LabelDeclaration(context);
    return true;
  default:
    return false;
  }
}

// What an interface file holds: declaration sections and routine headings.
bool StartsInterfaceDeclaration(TSymbolCode symbol) {
  static const TSymbolSet starts{syConst, syE2Const, syType, syVar, syE2Var, syProcedure, syFunction};
  return starts.Contains(symbol);
}

// The declaration sections and nested routines; false when a unit's END ended the block.
// declarations = ("IMPLEMENTATION" | decl-section | routine-decl ";"?)*
bool ParseDeclarations(TBlockContext& context) {
  for (;;) {
    const TSymbolCode symbol = Scanner.CurrentSymbol;
    if (InInterfaceFile() && !StartsInterfaceDeclaration(symbol))
      ReportInvalidInterfaceFile();
    if (Module.CompilingUnit && context.Level == 1 && UnitInterface.InterfaceOpen &&
        symbol == syImplementation) {
      GetSymbol();
      CloseInterfaceFile();
      continue;
    }
    if (ParseDeclarationSection(context))
      continue;
    CompilerTables.BlockTable[context.BlockNumber].VSize = static_cast<uint16_t>(context.OffsetCounter);
    if (symbol == syProcedure || symbol == syFunction) {
      // A nested routine is compiled before this block's body and reaches this block's frame
      // variables through these sizes, so they must hold this block's values already.
      if (context.Level > 1) {
        FrameLevels.LevelParamSize[static_cast<size_t>(context.Level)] = context.FrameBytes;
        FrameLevels.LevelLocalSize[static_cast<size_t>(context.Level)] = context.ResultSize;
      }
      ProcDeclaration(context);
      if (Scanner.CurrentSymbol == sySemicolon) {
        const TDeclarationEnd declarationEnd;
        GetSymbol();
      }
      continue;
    }
    if (Module.CompilingUnit && context.Level == 1) {
      if (symbol != syEnd)
        ReportError(Err::ExpectedEnd);
      CheckForwardsCompleted(context.Level + 1);
      GetSymbol();
      return false;
    }
    TestSymbol(TSymbolSet{syBegin}, BlockBegSys + StatBegSys, Err::ExpectedBegin);
    if (StatBegSys.Contains(Scanner.CurrentSymbol)) {
      CheckForwardsCompleted(context.Level + 1);
      return true;
    }
  }
}

void EnterBody(TBlockContext& context) {
  const uint16_t routineIndex = context.RoutineIndex;
  EmitRegUse(RoutineBlockName(routineIndex));
  TIdentifierEntry& routine = Entry(routineIndex);
  if (IdentifierName(routineIndex).empty()) {
    EmitRawLine("@" + Module.ProgramName + ":");
    // RAM holds anything at power-up: a HeapPtr of 0 means the heap starts after the data, so
    // the program says so before its first statement, or the first NEW takes a garbage address.
    if (!Module.CompilingUnit) {
      EmitLine("clr R16");
      EmitLine("clr R17");
      EmitLine(std::string(".stw ") + Runtime::HeapPtr + ",WA");
    }
    routine.StackNeed = 0;
    context.OwnStackNeed = 0;
    return;
  }
  // {#K} decides the frame here, at BEGIN, while the heading and the variables took their places
  // by its state where they were declared.
  if (!HeadingFitsFrameState(routineIndex, context.Level, Directives.DynamicVars) ||
      (!Directives.DynamicVars && HasFrameVariable(context)))
    ReportCustomError("{#K} differs between the routine's heading or variables and its body");
  EmitProcLabel(routineIndex);
  BlockState.FrameOpened = Directives.DynamicVars;
  BlockState.InterruptFrameWrapped = false;
  if (!Directives.DynamicVars) {
    routine.StackNeed = 0;
    context.OwnStackNeed = 0;
    return;
  }
  FrameLevels.LevelParamSize[static_cast<size_t>(context.Level)] = context.FrameBytes;
  FrameLevels.LevelLocalSize[static_cast<size_t>(context.Level)] = context.ResultSize;
  const uint16_t linkBytes = routine.HasFrameLink ? 2 : 0;
  context.ExitFrameBytes = static_cast<uint16_t>(context.FrameBytes + linkBytes);
  BlockState.FrameEntryLine = CodeGen.AsmOutput.Count();
  EmitProcEntry(context.LocalBytes);
  if (context.IsFunction)
    routine.FrameOffset = ResultFrameOffset(routine);
  routine.StackNeed = static_cast<uint16_t>(context.FrameBytes + linkBytes + context.ResultSize);
  context.OwnStackNeed = routine.StackNeed;
}

// body = "BEGIN" stmt (";" stmt)* "END"
void ParseBody(TBlockContext& context) {
  GetSymbol();
  const TSymbolSet followers = context.Fsys + TSymbolSet{sySemicolon, syEnd};
  Statement(context, followers, 0, 0);
  while (Scanner.CurrentSymbol == sySemicolon || StatBegSys.Contains(Scanner.CurrentSymbol)) {
    Expect(sySemicolon, Err::ExpectedSemicolon);
    GetSymbol();
    Statement(context, followers, 0, 0);
  }
  Expect(syEnd, Err::ExpectedEnd);
  GetSymbol();
  Module.DynamicStackSize = std::max<int32_t>(Module.DynamicStackSize, Entry(context.RoutineIndex).StackNeed);
}

// The main program ends with "ret" unless it already ends like an interrupt handler.
bool EndsWithReti() {
  const TAsmText& text = CodeGen.AsmOutput;
  for (size_t back = 1; back <= 2; ++back)
    if (const size_t line = text.CodeLineFromEnd(back);
        line != std::string::npos && text.Text(line).find("reti") != std::string::npos)
      return true;
  return false;
}

void LeaveBody(const TBlockContext& context) {
  if (IdentifierName(context.RoutineIndex).empty() && !EndsWithReti())
    EmitLine("ret");
  EmitRegEnd();
}

} // namespace

// block = (heading | completion) ";" program-vector? unit-interface? uses? routine-vector?
//         (absolute-clause | global-clause)? (bodiless-end | declarations body)
//         (";" may be left out before ABSOLUTE)
void Block(const TSymbolSet& fsys, bool isFunction, int level, uint16_t exitLabel, bool& noBody,
           uint16_t& exitFrameBytes) {
  TBlockContext context;
  context.Fsys = fsys;
  context.IsFunction = isFunction;
  context.Level = level;
  context.ExitLabel = exitLabel;
  // The function's COFF line goes right before its code, behind the nested routines; a block
  // without code (EXTERNAL, FORWARD, ABSOLUTE, an interface heading) has none.
  const TCoffFunction coffFunction =
      CoffFunctionHere(level == 1 ? Module.ProgramName : Scanner.CurrentIdent);
  if (level == 2)
    BlockState.ShareAreaSize = 0;
  CompilerTables.CurrentLevel = static_cast<uint16_t>(level);
  context.RoutineIndex = LastIdentifier();

  const bool newHeading = !CompleteForwardHeading(context);
  if (newHeading)
    ParseNewHeading(context);
  FrameLevels.Routine[static_cast<size_t>(std::min(level, MaxLevel))] = context.RoutineIndex;

  bool absoluteSeen = false;
  if (Scanner.CurrentSymbol == sySemicolon)
    GetSymbol();
  else
    Expect(syAbsolute, Err::ExpectedSemicolon);
  if (newHeading)
    ExportInterfaceHeading(context);
  // A routine of an interface file is another module's.
  if (level > 1 && InInterfaceFile() && Scanner.CurrentSymbol != syExternal)
    ReportInvalidInterfaceFile();
  if (level == 1 && Scanner.CurrentSymbol == syVector)
    ParseProgramVector();
  if (level == 1 && Module.CompilingUnit)
    OpenUnitInterfaceFile();
  if (level == 1 && Scanner.CurrentSymbol == syUses)
    ParseUsesClause();
  if (Scanner.CurrentSymbol == syVector)
    ParseRoutineVector(context);
  if (Scanner.CurrentSymbol == syAbsolute) {
    ParseAbsoluteClause(context);
    absoluteSeen = true;
  } else if (Scanner.CurrentSymbol == syGlobal) {
    ParseGlobalClause(context);
  }

  context.NoBody = Scanner.CurrentSymbol == syExternal || Scanner.CurrentSymbol == syForward ||
                   absoluteSeen || (InterfaceBeingWritten() && level > 1);
  if (context.NoBody)
    ParseBodilessEnd(context, absoluteSeen);
  if (newHeading && level > 1)
    DescribeParameters(context.RoutineIndex);
  if (!context.NoBody) {
    if (!ParseDeclarations(context)) {
      noBody = context.NoBody;
      exitFrameBytes = context.ExitFrameBytes;
      return;
    }
    TBlockContext* const enclosing = BlockState.Context;
    BlockState.Context = &context;
    EmitCoffFunctionBegin(coffFunction);
    EnterBody(context);
    ParseBody(context);
    LeaveBody(context);
    Entry(context.RoutineIndex).BodyCompiled = true;
    BlockState.Context = enclosing;
  }

  TSymbolSet followers = fsys + TSymbolSet{sySemicolon, syPeriod, syImplementation};
  // An ABSOLUTE clause reads its ";" over: a unit's last declaration is followed by END.
  if (absoluteSeen && Module.CompilingUnit && level == 2)
    followers.Include(syEnd);
  TestSymbol(followers, TSymbolSet{}, Err::IncorrectlyUsedSymbol);
  CompilerTables.CurrentLevel = static_cast<uint16_t>(CompilerTables.CurrentLevel - 1);
  if (!context.NoBody)
    EmitCoffFunctionEnd();
  noBody = context.NoBody;
  exitFrameBytes = context.ExitFrameBytes;
}
