/*
 * Parses PROCEDURE and FUNCTION declarations and keeps the table of headings that wait for a later
 * completion. ProcDeclaration reads an optional SHARE clause and the name. It then either reuses
 * the entry and label of a waiting heading of that name, or enters a new routine with a fresh
 * label. It passes the body to Block one level deeper and then emits the routine's exit code.
 * ParseParameterList enters each formal parameter, and PlaceParameter lays it out in block
 * offsets, frame bytes and the share area. ParseForwardParameterList enters nothing and only
 * compares a repeated list with the stored entries. Forward headings live in two containers
 * indexed alike, ForwardNames and ForwardTable, which ResetRoutineDeclarations empties before a
 * compile.
 */
#include "compiler/routine_declarations.h"

#include "codegen/conditional_jumps.h"
#include "codegen/routine_entry.h"
#include "codegen/variable_pushes.h"
#include "compiler/declarations.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/symbol_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <vector>

TRoutineDeclarationState RoutineDeclarations;

void ResetRoutineDeclarations() {
  RoutineDeclarations.ForwardNames.clear();
  // Every slot goes back to its defaults, so no Completed flag or level from an earlier compile
  // survives in a slot that AddForward reuses.
  RoutineDeclarations.ForwardTable.fill(TForwardRecord{});
}

namespace {

TIdentifierEntry& Entry(int32_t id) {
  return CompilerTables.IdentifierTable[static_cast<size_t>(id)];
}

// Only checks the symbol and does not consume it; each caller calls GetSymbol itself once the
// check is done.
void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

// The type named after ":" of a parameter group: its entry, read over.
// param-type = ":" type-ident
uint16_t ParseParameterType(TBlockContext& context, bool writeText) {
  Expect(syColon, Err::ExpectedColon);
  if (writeText)
    WriteInterface(":");
  GetSymbol();
  Expect(syIdent, Err::ExpectedIdentifier);
  if (writeText)
    WriteInterface(Scanner.CurrentIdent);
  const uint16_t type = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
  GetSymbol();
  // The kind is checked only after the name has been read over, so a wrong name still advances the
  // scanner to the symbol after it.
  if (Entry(type).Obj != ikType)
    ReportError(Err::ExpectedTypeIdentifier);
  // After the type, only ")" or ";" may follow.
  TestSymbol(TSymbolSet{syRParent, sySemicolon}, context.Fsys + TSymbolSet{syComma, syIdent},
             Err::ExpectedSemicolon);
  return type;
}

void PlaceParameter(int32_t id, uint16_t type, bool byReference, TBlockContext& context) {
  TIdentifierEntry& parameter = Entry(id);
  const TIdentifierEntry& typeEntry = Entry(type);
  parameter.Typ = typeEntry.Typ;
  parameter.Ref = typeEntry.Ref;
  parameter.IsPointer = typeEntry.IsPointer;
  // HoldsValue is true only for value parameters; ParseForwardParameterList and DescribeParameters
  // rely on this to tell them from VAR parameters.
  parameter.HoldsValue = !byReference;
  parameter.VarParamInFlash = byReference && !Directives.ConstInData;
  // Adr takes the offset before this parameter's own units are added.
  parameter.Adr = static_cast<uint16_t>(context.OffsetCounter);
  parameter.Lev = static_cast<uint8_t>(context.Level);
  // A type entry keeps its size in Adr. A VAR parameter stands for a variable of its type, which
  // SIZEOF and typecasts measure, while the parameter itself holds an address: one unit of the
  // block's offsets, and two bytes in the frame and in its cell.
  parameter.Size = typeEntry.Adr;
  // A pointer type passes on the entry it points to; any other type passes on its own index.
  parameter.Ptr = typeEntry.IsPointer ? typeEntry.Ptr : type;
  parameter.PointeeSize = typeEntry.IsPointer ? typeEntry.PointeeSize : typeEntry.Size;
  // Example: FrameBytes 0, then a value parameter whose type has Adr 4, then a VAR parameter.
  // OffsetCounter grows by 4 and then by 1, and FrameBytes grows by 4 and then by 2. FrameOffset
  // becomes 4 and then 6.
  context.OffsetCounter += byReference ? 1 : parameter.Size;
  const uint16_t passedBytes = byReference ? 2 : parameter.Size;
  context.FrameBytes = static_cast<uint16_t>(context.FrameBytes + passedBytes);
  // FrameOffset is read after the bytes are added, so it marks the far end of the parameter's
  // bytes in the frame.
  parameter.FrameOffset = context.FrameBytes;
  BlockState.ShareAreaSize = static_cast<uint16_t>(BlockState.ShareAreaSize + passedBytes);
  // The share area grows by the same bytes as the frame. A TShare variable named by the parameter
  // is raised to cover the area and is never lowered.
  if (parameter.ShareVar != 0) {
    TIdentifierEntry& share = Entry(parameter.ShareVar);
    if (share.Typ == tyTShare && share.Size < BlockState.ShareAreaSize)
      share.Size = BlockState.ShareAreaSize;
  }
}

// The exit of a routine with a body, after its block.
void EmitRoutineEnd(uint16_t routine, bool isFunction, uint16_t exitFrameBytes) {
  // A function, or a routine with an opened frame, gets the exit label "@@" followed by the label
  // number kept in Value. It ends through EmitProcExit when a frame was opened, and otherwise
  // loads the result and returns.
  if (isFunction || BlockState.FrameOpened) {
    EmitRawLine("@@" + std::to_string(Entry(routine).Value) + ":");
    if (BlockState.FrameOpened) {
      EmitProcExit(exitFrameBytes, routine);
    } else {
      LoadFunctionResult(routine);
      EmitReturn();
    }
    return;
  }
  // A handler that ended with INTERRUPT_EXIT has returned already.
  const TAsmText& text = CodeGen.AsmOutput;
  // Up to the last three code lines are searched. A missing line (npos) is skipped and does not
  // end the search.
  for (size_t back = 1; back <= 3; ++back)
    if (const size_t line = text.CodeLineFromEnd(back);
        line != std::string::npos && text.Text(line).find("reti") != std::string::npos)
      return;
  // A procedure with no frame and no "reti" near its end needs only a bare return.
  EmitReturn();
}

} // namespace

// routine-decl = ("PROCEDURE" | "FUNCTION") ("SHARE" ident)? ident block ";"
void ProcDeclaration(TBlockContext& context) {
  const bool isFunction = Scanner.CurrentSymbol == syFunction;
  // Constant expansion stays off while the heading's name is read and is switched back on just
  // before Block, in both branches.
  Scanner.ExpandConstants = false;
  CompilerTables.WithDepth = 0;
  GetSymbol();

  bool shared = false;
  // A SHARE clause is refused with dynamic variables, at any level other than 1, and while another
  // share is active.
  if (Scanner.CurrentSymbol == syShare) {
    if (Directives.DynamicVars)
      ReportError(Err::DynamicVarsActive);
    if (context.Level != 1)
      ReportError(Err::TopLevelOnly);
    if (Directives.SharingActive)
      ReportError(Err::SharingActive);
    GetSymbol();
    Expect(syIdent, Err::ExpectedIdentifier);
    const uint16_t variable = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
    if (Entry(variable).Obj != ikVariable || Entry(variable).Typ != tyTShare) {
      ReportCustomError("Expected identifier for TShare type");
    }
    GetSymbol();
    // This sharing state lasts through the heading and body parsed by Block and is cleared once
    // Block returns.
    Directives.SharingActive = true;
    Directives.ShareVariable = variable;
    Directives.ShareFirstPending = true;
    shared = true;
  }

  // Restored after the body, so the declaration part of the enclosing routine goes on with its own
  // routine as current.
  const uint16_t savedProcedure = CompilerTables.CurrentProcedure;
  Expect(syIdent, Err::ExpectedIdentifier);
  const std::string name = Scanner.CurrentIdent;
  const TSymbolSet fsys = context.Fsys + TSymbolSet{sySemicolon};
  bool noBody = false;
  uint16_t exitFrameBytes = 0;
  uint16_t routine = 0;
  // Headings are recorded under the level of the routine's block, one deeper than the declaring
  // block.
  if (FindForward(name, context.Level + 1, routine)) {
    // A procedure cannot complete a function heading or the other way round: the callers were
    // compiled for the kind of the first heading.
    if (Entry(routine).Obj != (isFunction ? ikFunction : ikProcedure))
      ReportError(Err::DifferentFromForward);
    // The heading's parameters lie in the variable already; the body's variables would start
    // there again, over them.
    if (shared && Entry(routine).ShareVar == Directives.ShareVariable)
      ReportCustomError("SHARE is given by the forward heading");
    // The completion keeps the stored entry and its label in Value, so callers compiled against
    // the heading reach this body.
    GetSymbol();
    CompilerTables.CurrentProcedure = routine;
    Scanner.ExpandConstants = true;
    Block(fsys, isFunction, context.Level + 1, static_cast<uint16_t>(Entry(routine).Value), noBody,
          exitFrameBytes);
  } else {
    // Only routines declared at level 1 are written to the interface text.
    if (context.Level == 1)
      WriteInterface((isFunction ? "Function " : "Procedure ") + name);
    uint16_t label = 0;
    std::string labelText;
    // A new routine gets a fresh label, kept in its entry's Value, which EmitRoutineEnd also uses
    // for the exit label.
    NewLabel(label, labelText);
    routine = static_cast<uint16_t>(EnterIdentifier(name, isFunction ? ikFunction : ikProcedure, context.Level));
    Entry(routine).HoldsValue = true;
    Entry(routine).Value = label;
    CompilerTables.CurrentProcedure = routine;
    GetSymbol();
    Scanner.ExpandConstants = true;
    Block(fsys, isFunction, context.Level + 1, label, noBody, exitFrameBytes);
  }

  if (shared) {
    Directives.ShareVariable = 0;
    Directives.SharingActive = false;
  }
  CompilerTables.CurrentProcedure = savedProcedure;

  // When Block reports no body, neither the exit code nor the closing ";" is handled here.
  if (noBody)
    return;
  EmitRoutineEnd(routine, isFunction, exitFrameBytes);
  Expect(sySemicolon, Err::ExpectedSemicolon);
  GetSymbol();
}

// params = "(" (param-group (";" param-group)*)? ")"
// param-group = "VAR"? ident ("," ident)* param-type
uint8_t ParseParameterList(TBlockContext& context) {
  // Parameters at level 2 belong to routines declared at level 1, the only ones whose headings
  // ProcDeclaration writes to the interface text.
  const bool writeText = context.Level == 2;
  auto text = [writeText](const std::string& s) {
    if (writeText)
      WriteInterface(s);
  };
  uint8_t count = 0;
  text("(");
  GetNameSymbol();
  TestSymbol(TSymbolSet{syVar, syIdent}, context.Fsys + TSymbolSet{syRParent}, Err::ExpectedIdentifierOrVar);
  while (Scanner.CurrentSymbol == syVar || Scanner.CurrentSymbol == syIdent) {
    const bool byReference = Scanner.CurrentSymbol == syVar;
    if (byReference) {
      text("var ");
      GetNameSymbol();
    }
    // The names are collected first because the type follows the whole group; each name is then
    // placed in source order with the same type.
    std::vector<int32_t> group{EnterVariable(context.Level)};
    while (Scanner.CurrentSymbol == syComma) {
      text(",");
      GetNameSymbol();
      group.push_back(EnterVariable(context.Level));
    }
    const uint16_t type = ParseParameterType(context, writeText);
    for (int32_t id : group) {
      ++count;
      PlaceParameter(id, type, byReference, context);
    }
    // Any symbol other than ")" must be the ";" that opens the next group, and the ";" is written
    // to the interface text only after it has been read.
    if (Scanner.CurrentSymbol != syRParent) {
      Expect(sySemicolon, Err::ExpectedSemicolon);
      GetNameSymbol();
      text(";");
      TestSymbol(TSymbolSet{syVar, syIdent}, context.Fsys + TSymbolSet{syRParent},
                 Err::IncorrectlyUsedSymbol);
    }
  }
  Expect(syRParent, Err::ExpectedClosingParenthesis);
  text(")");
  GetSymbol();
  // After ")" only ";", ":" for a function's result, or ABSOLUTE may follow; the interface text
  // gets nothing for ABSOLUTE.
  TestSymbol(TSymbolSet{sySemicolon, syColon, syAbsolute}, context.Fsys, Err::IncorrectlyUsedSymbol);
  if (Scanner.CurrentSymbol == sySemicolon)
    text(";");
  else if (Scanner.CurrentSymbol == syColon)
    text(":");
  return count;
}

// forward-params = "(" param-group (";" param-group)* ")"   (the first heading's parameters, all, in order)
void ParseForwardParameterList(uint16_t firstHeadingEntry, uint16_t headingEntryCount,
                               TBlockContext& context) {
  // Only the parameters of the first heading can be repeated, all of them and in order.
  const int32_t lastParameter =
      std::min<int32_t>(firstHeadingEntry + std::min<int32_t>(Entry(firstHeadingEntry).ParamCount, headingEntryCount),
                        CompilerTables.LastIdentifier);
  // Example: the routine at 40 with ParamCount 3 and HeadingEntryCount 5 gives lastParameter 43,
  // so the names must match entries 41, 42 and 43 in turn.
  int32_t next = firstHeadingEntry + 1;
  GetNameSymbol();
  TestSymbol(TSymbolSet{syVar, syIdent}, context.Fsys + TSymbolSet{syRParent}, Err::ExpectedIdentifierOrVar);
  for (;;) {
    const bool byReference = Scanner.CurrentSymbol == syVar;
    if (byReference)
      GetNameSymbol();
    std::vector<int32_t> group;
    for (;;) {
      // Each name must be the next stored parameter, compared without regard to case, and a name
      // past the heading's last parameter is a difference.
      if (Scanner.CurrentSymbol != syIdent || next > lastParameter ||
          !SameText(IdentifierName(next), Scanner.CurrentIdent))
        ReportError(Err::DifferentFromForward);
      group.push_back(next++);
      GetSymbol();
      if (Scanner.CurrentSymbol != syComma)
        break;
      GetNameSymbol();
    }
    const uint16_t type = ParseParameterType(context, false);
    const TIdentifierEntry& typeEntry = Entry(type);
    for (int32_t id : group) {
      const TIdentifierEntry& parameter = Entry(id);
      // A value parameter has HoldsValue set, so HoldsValue equal to byReference means that VAR
      // was added or left out.
      if (parameter.Typ != typeEntry.Typ || parameter.Ref != typeEntry.Ref ||
          parameter.HoldsValue == byReference)
        ReportError(Err::DifferentFromForward);
    }
    if (Scanner.CurrentSymbol == syRParent)
      break;
    Expect(sySemicolon, Err::ExpectedSemicolon);
    GetNameSymbol();
    TestSymbol(TSymbolSet{syVar, syIdent}, context.Fsys + TSymbolSet{syRParent}, Err::IncorrectlyUsedSymbol);
  }
  // Fewer names than the heading had is a difference as well.
  if (next <= lastParameter)
    ReportError(Err::DifferentFromForward);
  Expect(syRParent, Err::ExpectedClosingParenthesis);
  GetSymbol();
  TestSymbol(TSymbolSet{sySemicolon, syColon, syAbsolute}, context.Fsys, Err::IncorrectlyUsedSymbol);
}

void DescribeParameters(uint16_t routine) {
  const TIdentifierEntry& entry = Entry(routine);
  // Walks the entries after the routine's Blk up to LastParameterId and describes only those that
  // hold a value, so VAR parameters get no description.
  for (int32_t id = entry.Blk + 1; id <= LastParameterId(entry); ++id)
    if (Entry(id).HoldsValue)
      DescribeVariable(id);
}

void AddForward(const std::string& name, uint16_t routine, const TBlockContext& context) {
  auto& state = RoutineDeclarations;
  if (state.ForwardNames.size() >= MaxForward)
    ReportError(Err::TooManyForwards);
  // The record goes in the slot at the current count of names, and the name is appended after it,
  // so a name and its record share one index.
  TForwardRecord& record = state.ForwardTable[state.ForwardNames.size()];
  record.BlockNumber = static_cast<uint16_t>(CompilerTables.LastBlock);
  record.FirstHeadingEntry = context.FirstHeadingEntry;
  record.HeadingEntryCount = context.HeadingEntryCount;
  record.CurrentProcedure = CompilerTables.CurrentProcedure;
  record.Level = static_cast<uint8_t>(context.Level);
  record.ScopedNames = Directives.ScopedNames;
  record.Completed = false;
  state.ForwardNames.push_back(TForwardName{name, routine});
}

namespace {

// Position of the waiting heading of that name and level, or -1.
int FindForwardIndex(const std::string& name, int level) {
  const auto& names = RoutineDeclarations.ForwardNames;
  for (size_t i = 0; i < names.size(); ++i) {
    const TForwardRecord& record = RoutineDeclarations.ForwardTable[i];
    // Completed records never match again, and the first waiting record with that name and level
    // is the one returned.
    if (!record.Completed && record.Level == level && SameText(names[i].Name, name))
      return static_cast<int>(i);
  }
  return -1;
}

} // namespace

bool FindForward(const std::string& name, int level, uint16_t& routine) {
  TForwardRecord record;
  // The record copy is discarded; callers that need it use FindForwardInfo.
  return FindForwardInfo(name, level, routine, record);
}

bool FindForwardInfo(const std::string& name, int level, uint16_t& routine, TForwardRecord& record) {
  const int i = FindForwardIndex(name, level);
  if (i < 0)
    return false;
  routine = RoutineDeclarations.ForwardNames[static_cast<size_t>(i)].Routine;
  record = RoutineDeclarations.ForwardTable[static_cast<size_t>(i)];
  return true;
}

void MarkForwardCompleted(const std::string& name, int level) {
  const int i = FindForwardIndex(name, level);
  // An unknown name or level changes nothing.
  if (i >= 0)
    RoutineDeclarations.ForwardTable[static_cast<size_t>(i)].Completed = true;
}

void CheckForwardsCompleted(int level) {
  const auto& names = RoutineDeclarations.ForwardNames;
  for (size_t i = 0; i < names.size(); ++i) {
    const TForwardRecord& record = RoutineDeclarations.ForwardTable[i];
    // Completed records and records of other levels are passed over, and each heading still
    // waiting at this level is reported by name.
    if (!record.Completed && record.Level == level) {
      ReportCustomError("Forward declaration not completed: " + names[i].Name);
    }
  }
}
