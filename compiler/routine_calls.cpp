#include "compiler/routine_calls.h"

#include "codegen/address_sharing.h"
#include "codegen/asm_names.h"
#include "codegen/case_dispatch_and_with_cells.h"
#include "codegen/debug_markers.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/parameter_cells.h"
#include "codegen/routine_entry.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "codegen/variable_stores.h"
#include "compiler/block_parser.h"
#include "compiler/case_with_asm_statements.h"
#include "compiler/expression_parser.h"
#include "compiler/routine_declarations.h"
#include "compiler/variable_refs.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

// What a call needs to know of the routine whose statements contain it.
struct TCallSite {
  uint16_t Caller = 0;       // its identifier entry; 0 outside a body
  uint16_t FrameBytes = 0;   // its parameters and frame variables
  uint16_t OwnStackNeed = 0; // its own frame on the run-time stack
};

TCallSite CurrentCallSite() {
  const TBlockContext* context = BlockState.Context;
  if (context == nullptr)
    return {};
  return {context->RoutineIndex, context->FrameBytes, context->OwnStackNeed};
}

// The caller's run-time stack need covers the callee's need, its own frame and the return
// address; over all its calls it keeps the largest.
uint16_t EstimateStackNeed(const TCallSite& site, uint16_t callee, uint16_t savedBytes) {
  if (site.Caller == 0)
    return 0;
  const uint16_t need = static_cast<uint16_t>(Entry(callee).StackNeed + site.OwnStackNeed + 2 + savedBytes);
  TIdentifierEntry& caller = Entry(site.Caller);
  if (need > caller.StackNeed)
    caller.StackNeed = need;
  return need;
}

// An argument being compiled while static cells of its routine already hold the arguments
// before it: whether a call made in it may overwrite them.
struct TArgumentWatch {
  uint16_t Routine = 0;
  bool SharedCells = false; // the cells overlay memory that other routines use too (SHARE)
  bool Reached = false;
  uint16_t LargestNeed = 0; // the stack need of the calls that reach
};

struct TRoutineCallState {
  std::vector<TArgumentWatch> Watches; // innermost last
  // The routines each body calls (another name of a routine stands for that routine).
  std::map<uint16_t, std::vector<uint16_t>> Callees;
};

TRoutineCallState RoutineCalls;

// The routine that a name stands for: another name of a routine stands for that routine.
uint16_t NamedRoutine(uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  return entry.AbsKind == TAbsKind::Alias ? entry.AbsTarget : id;
}

bool BeingCompiled(const TIdentifierEntry& routine) {
  const auto& tables = CompilerTables;
  for (int level = 2; level <= tables.CurrentLevel && level <= MaxLevel; ++level)
    if (tables.Display[static_cast<size_t>(level)] == routine.BlockIndex)
      return true;
  return false;
}

// Whether running the callee may call the routine (or write its cells). Only a module-level
// routine whose body was complete before the routine was declared cannot: it knew neither the
// routine nor anything declared after it, unless a forward heading, another module or a
// routine around it leads back.
bool MayReach(uint16_t callee, const TArgumentWatch& watch) {
  const uint16_t id = NamedRoutine(callee);
  const uint16_t routine = NamedRoutine(watch.Routine);
  if (watch.SharedCells || id == routine)
    return true;
  const TIdentifierEntry& f = Entry(id);
  if (f.IsExternal || Entry(routine).IsGlobal || !RoutineDeclarations.ForwardNames.empty())
    return true;
  // A function's entry holds its own level, a procedure's the level it was declared at.
  const int declaredLevel = f.Obj == ikFunction ? f.Lev - 1 : f.Lev;
  if (declaredLevel >= 2 || BeingCompiled(f))
    return true;
  return id > routine;
}

// Whether running the routine may come back into a routine whose body is not complete: the
// caller or a routine around it, a FORWARD heading not yet completed, another module's code.
// The calls compiled in each complete body are followed.
bool MayComeBack(uint16_t routine) {
  std::vector<uint16_t> todo{routine};
  std::set<uint16_t> seen;
  while (!todo.empty()) {
    const uint16_t id = todo.back();
    todo.pop_back();
    if (!seen.insert(id).second)
      continue;
    if (!Entry(id).BodyCompiled)
      return true;
    const auto callees = RoutineCalls.Callees.find(id);
    if (callees != RoutineCalls.Callees.end())
      todo.insert(todo.end(), callees->second.begin(), callees->second.end());
  }
  return false;
}

// Whether another module's code, entering this module through the routines it exports, may
// come back into a routine whose body is not complete.
bool ExportsMayComeBack() {
  const auto& tables = CompilerTables;
  for (int32_t id = tables.BlockTable[1].Last + 1; id <= tables.LastIdentifier && id <= MaxIdentifier; ++id) {
    const TIdentifierEntry& entry = Entry(static_cast<uint16_t>(id));
    if ((entry.Obj == ikProcedure || entry.Obj == ikFunction) && entry.IsGlobal && !entry.IsExternal &&
        MayComeBack(static_cast<uint16_t>(id)))
      return true;
  }
  return false;
}

void NoteCallInArguments(uint16_t callee, uint16_t need) {
  for (TArgumentWatch& watch : RoutineCalls.Watches)
    if (MayReach(callee, watch)) {
      watch.Reached = true;
      if (need > watch.LargestNeed)
        watch.LargestNeed = need;
    }
}

// Watches one argument while cells of its routine are filled.
class TArgumentGuard {
public:
  TArgumentGuard(uint16_t routine, const std::vector<uint16_t>& filled) : active_(!filled.empty()) {
    if (!active_)
      return;
    TArgumentWatch watch;
    watch.Routine = routine;
    for (const uint16_t formal : filled)
      watch.SharedCells = watch.SharedCells || Entry(formal).ShareVar != 0;
    index_ = RoutineCalls.Watches.size();
    RoutineCalls.Watches.push_back(watch);
  }
  ~TArgumentGuard() {
    if (active_)
      RoutineCalls.Watches.resize(index_);
  }
  TArgumentGuard(const TArgumentGuard&) = delete;
  TArgumentGuard& operator=(const TArgumentGuard&) = delete;

  TArgumentWatch Watch() const { return active_ ? RoutineCalls.Watches[index_] : TArgumentWatch{}; }

private:
  bool active_;
  size_t index_ = 0;
};

// The argument's code from line `start` on made a call that may overwrite the cells filled
// before it: they are pushed before that code and filled again after the argument is passed.
void KeepFilledCells(const TCallSite& site, size_t start, const std::vector<uint16_t>& filled,
                     const TArgumentWatch& watch) {
  if (!watch.Reached)
    return;
  InsertParameterCellSave(start, filled);
  EmitParameterCellRestore(filled);
  uint16_t saved = 0;
  for (const uint16_t formal : filled)
    saved = static_cast<uint16_t>(saved + ParameterCellBytes(formal));
  if (site.Caller == 0)
    return;
  TIdentifierEntry& caller = Entry(site.Caller);
  const uint16_t need = static_cast<uint16_t>(watch.LargestNeed + saved);
  if (need > caller.StackNeed)
    caller.StackNeed = need;
}

// The last formal parameter of the routine: its parameters are the entries after its own.
uint16_t LastParameter(uint16_t routine) {
  const uint16_t block = Entry(routine).BlockIndex;
  if (block == 0 || block > MaxBlock)
    return routine;
  const uint16_t last = CompilerTables.BlockTable[block].LastPar;
  return last > routine ? last : routine;
}

// A "^" in front of an argument whose formal is a pointer keeps the formal's pointer item;
// without one the formal takes the pointer itself, a WORD.
void CheckCaretInCall(TItem& a) {
  OperandStack.CodePointerFlag = 0;
  if (Scanner.CurrentSymbol == syCaret) {
    GetSymbol();
    if (!Directives.ConstInData)
      OperandStack.CodePointerFlag = 1;
    return;
  }
  a.Typ = tyWord;
  a.IsPointer = 0;
}

// The argument's value goes where the formal lives: pushed into the callee's frame, or stored
// into the parameter's static cell.
void Pass(TTypeCode formalTyp, TTypeCode actualTyp, uint16_t formal, const TCallSite& site) {
  if (Entry(formal).IsDynamic)
    PushParameter(formalTyp, actualTyp, formal, site.FrameBytes);
  else
    StoreVariable(formalTyp, actualTyp, formal);
}

// value-arg = expr
void PassValueArgument(const TSymbolSet& fsys, uint16_t formal, const TItem& a, const TCallSite& site) {
  // A string parameter in the callee's frame is copied into space reserved before the argument
  // is computed. The formal decides, not the {#K} state at the call: a routine compiled under
  // the other state must still find its frame as it laid it out.
  const bool aString = !a.IsPointer && IsStringType(a.Typ, a.Ref);
  if (aString && Entry(formal).IsDynamic)
    EmitSubStack(Entry(formal).Size, ";string argument");
  TItem y;
  ParseExpression(fsys + TSymbolSet{syRParent, syComma, syColon}, y);
  if (y.IsPointer && !ExpressionState.CaretSeen && !a.IsPointer)
    ReportError(Err::InvalidPointerAssignment);
  const bool yString = IsStringType(y.Typ, y.Ref);
  if (IsNumeric(y.Typ) && IsNumeric(a.Typ)) {
    Pass(a.Typ, y.Typ, formal, site);
  } else if (y.Typ == tyChar && (a.Typ == tyByte || a.Typ == tyChar)) {
    Pass(a.Typ, y.Typ, formal, site);
  } else if (y.Typ == tyByte && a.Typ == tyChar) {
    Pass(a.Typ, y.Typ, formal, site);
  } else if (yString && aString) {
    Pass(a.Typ, y.Typ, formal, site);
  } else if (y.Typ == tyChar && aString) {
    EmitCharToString();
    Pass(a.Typ, a.Typ, formal, site);
  } else if (y.Typ == tyStringConst && aString) {
    Pass(a.Typ, a.Typ, formal, site);
  } else if (y.Typ == a.Typ && y.Typ != tyStringConst && a.Ref == y.Ref) {
    Pass(a.Typ, y.Typ, formal, site);
  } else {
    ReportError(Err::ParameterTypesDiffer);
  }
}

// A routine reads its VAR parameters from data memory unless they were declared under
// {#X CODE}, and then from program memory: given an address in the other memory it would read
// (or write) whatever lies at that address there. What lies in program memory (a typed
// constant, such a parameter passed on, a field of a record there) cannot be written.
void CheckArgumentMemory(bool argumentInFlash, uint16_t formal) {
  if (argumentInFlash && !Entry(formal).VarParamInFlash)
    ReportError(Err::DestinationInProgramMemory);
  if (!argumentInFlash && Entry(formal).VarParamInFlash)
    ReportError(Err::ParameterTypesDiffer);
}

// var-arg = ident selector   (a variable, or a field of an open WITH record)
void PassVarArgument(const TSymbolSet& fsys, uint16_t formal, const TCallSite& site) {
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  uint16_t variable = 0;
  const bool field = FindWithField(variable);
  if (!field)
    variable = LookupIdentifier(Scanner.CurrentIdent, true, true, CompilerTables.CurrentLevel);
  GetSymbol();
  const TIdentifierEntry& v = Entry(variable);
  if (v.Obj != ikVariable)
    ReportError(Err::ExpectedVariable);
  const TSymbolCode symbol = Scanner.CurrentSymbol;
  const bool selectors = symbol == syLParent || symbol == syLBrack || symbol == syPeriod;
  // An element or field of a typed constant is judged once its selectors are read: a pointer
  // held there leads back into RAM.
  const bool judgedAfterSelectors = !field && v.InFlash && selectors;
  if (!judgedAfterSelectors)
    CheckArgumentMemory(field ? OperandStack.ExprInFlash : DesignatesProgramMemory(variable), formal);
  TItem y{v.Typ, static_cast<uint8_t>(v.IsPointer ? 1 : 0), v.Ref};
  uint16_t sizeIdent = variable;
  MarkAddressCode();
  if (!field) {
    if (v.HoldsValue)
      PushAddress(variable);
    else
      PushVariable(v.Typ, variable); // a VAR parameter passed on: its value is the address
  }
  if (selectors) {
    ParseSelector(fsys + TSymbolSet{syRParent, syComma, syColon}, y, sizeIdent);
    ShareAddressCode(false);
  }
  if (judgedAfterSelectors)
    CheckArgumentMemory(OperandAt(1).InFlash != 0, formal);
  if (field)
    AddressMark.AddressMarkLocked = false;
  if (Entry(formal).IsDynamic) {
    // An address that no code computed yet is put on the run-time stack as it is: the word
    // loader would read the variable's contents instead.
    if (OperandAt(1).Class == OperandClass::Address)
      PushAddressInZ();
    PushParameter(tyWord, tyWord, formal, site.FrameBytes);
  } else {
    PassAddressParam(formal);
    DropOperands(1);
  }
  const TIdentifierEntry& p = Entry(formal);
  const bool bothStrings = IsStringType(p.Typ, p.Ref) && IsStringType(y.Typ, y.Ref);
  if (!bothStrings && (p.Typ != y.Typ || p.Ref != y.Ref))
    ReportError(Err::ParameterTypesDiffer);
}

// args = "(" arg ("," arg)* ")"   (an arg is an expr, or a designator for a VAR parameter)
void PassArguments(const TSymbolSet& fsys, uint16_t routine, const TCallSite& site) {
  uint16_t next = static_cast<uint16_t>(routine + 1);
  const uint16_t last = LastParameter(routine);
  if (Scanner.CurrentSymbol == syLParent) {
    GetSymbol();
    std::vector<uint16_t> filled; // formals whose static cells hold their argument
    for (;;) {
      if (next > last)
        ReportError(Err::ParameterCountDiffers);
      const uint16_t formal = next++;
      const TIdentifierEntry& p = Entry(formal);
      TItem a{p.Typ, static_cast<uint8_t>(p.IsPointer ? 1 : 0), p.Ref};
      if (a.IsPointer)
        CheckCaretInCall(a);
      // Once passed, an argument is the callee's: its operand goes, so that no number of
      // arguments can fill the operand stack.
      const uint16_t operandCount = OperandStack.Count;
      const size_t start = CodeGen.AsmOutput.Count();
      {
        // An argument pushed into a frame stays on the run-time stack, over anything kept
        // beneath its code: only one that goes into a cell lets the kept cells be taken back.
        const std::vector<uint16_t> kept = p.IsDynamic ? std::vector<uint16_t>{} : filled;
        const TArgumentGuard guard(routine, kept);
        if (p.HoldsValue)
          PassValueArgument(fsys, formal, a, site);
        else
          PassVarArgument(fsys, formal, site);
        KeepFilledCells(site, start, kept, guard.Watch());
      }
      if (!Entry(formal).IsDynamic)
        filled.push_back(formal);
      OperandStack.Count = operandCount;
      TestSymbol(TSymbolSet{syComma, syRParent}, fsys, Err::IncorrectlyUsedSymbol);
      if (Scanner.CurrentSymbol != syComma)
        break;
      GetSymbol();
    }
    if (Scanner.CurrentSymbol != syRParent)
      ReportError(Err::ExpectedClosingParenthesis);
    GetSymbol();
  }
  if (next <= last)
    ReportError(Err::ParameterCountDiffers);
}

// The cells of the records that WITH statements of the calling routine hold open, when the
// callee may run those statements again before it returns: the callee is the caller itself or
// encloses it, it is declared inside a routine (it may call the routines around it), or a
// forward heading lets a module-level routine compiled earlier call one compiled later. A
// module-level routine compiled before the caller, with no forward heading in the module,
// cannot come back. One declared inside another without a frame link keeps them when the
// calls compiled in it may lead back, another module's routine when a routine this module
// exports may.
std::vector<uint16_t> CellsToKeep(const TCallSite& site, uint16_t callee) {
  const auto& tables = CompilerTables;
  std::vector<uint16_t> cells;
  if (site.Caller == 0 || tables.WithDepth == 0)
    return cells;
  // Another name of a routine stands for that routine.
  const uint16_t routineId = NamedRoutine(callee);
  const TIdentifierEntry& routine = Entry(routineId);
  bool callerOrEncloser = false;
  for (int level = 2; level <= tables.CurrentLevel && level <= MaxLevel; ++level)
    callerOrEncloser = callerOrEncloser || tables.Display[static_cast<size_t>(level)] == routine.BlockIndex;
  // A function's entry holds its own level, a procedure's the level it was declared at.
  const int declaredLevel = routine.Obj == ikFunction ? routine.Lev - 1 : routine.Lev;
  const bool forwardCall = declaredLevel < 2 && !RoutineDeclarations.ForwardNames.empty();
  const bool linkedInner = declaredLevel >= 2 && routine.HasFrameLink;
  const bool innerMayComeBack = declaredLevel >= 2 && !routine.HasFrameLink && MayComeBack(routineId);
  const bool externalMayComeBack = routine.IsExternal && ExportsMayComeBack();
  if (!callerOrEncloser && !forwardCall && !linkedInner && !innerMayComeBack && !externalMayComeBack)
    return cells;
  for (uint16_t i = 0; i < tables.WithDepth && i < MaxWithDepth; ++i)
    cells.push_back(tables.WithStack[i].Cell);
  return cells;
}

} // namespace

void ResetRoutineCalls() { RoutineCalls = TRoutineCallState{}; }

// call = args?   (from the symbol after the routine's name)
void CallRoutine(const TSymbolSet& fsys, uint16_t index) {
  const uint16_t operandCount = OperandStack.Count;
  const TCallSite site = CurrentCallSite();
  if (site.Caller != 0)
    RoutineCalls.Callees[site.Caller].push_back(NamedRoutine(index));
  const TIdentifierEntry& routine = Entry(index);
  const bool isFunction = routine.Obj == ikFunction;
  // A result left on the run-time stack (a frame function's, or the string a static function
  // pushes before it returns) lies above the saved cells: up to a long it is lifted off through
  // the registers, a string moves up over them. A record or array built in a frame comes back
  // as its cell's address in WA, as from a static function.
  const bool staticString = isFunction && !routine.IsDynamic && !routine.IsPointer && IsStringType(routine.Typ, routine.Ref);
  const bool frameResult = isFunction && routine.IsDynamic && !ReturnsStructureThroughCell(index);
  const uint16_t stackResult = frameResult ? routine.Size : staticString ? 256 : 0;
  const std::vector<uint16_t> cells = CellsToKeep(site, index);
  // A string result is lifted over the saved cells through as many bytes below the stack.
  const size_t savedBytes = 2 * cells.size() * (stackResult > 4 ? 2 : 1);
  NoteCallInArguments(index, EstimateStackNeed(site, index, static_cast<uint16_t>(savedBytes)));
  SaveWithCells(cells);
  if (isFunction && routine.IsDynamic)
    EmitSubStack(routine.Size, "function return value");
  if (routine.HasFrameLink) {
    // Another name of a routine hands over that routine's link. A function's entry holds its
    // own level, a procedure's the level it was declared at.
    const uint16_t linkedId = NamedRoutine(index);
    const TIdentifierEntry& linked = Entry(linkedId);
    const int parentLevel = linked.Obj == ikFunction ? linked.Lev - 1 : linked.Lev;
    const int levelsOut = static_cast<int>(CompilerTables.CurrentLevel) - parentLevel;
    // A routine without a frame in between keeps no link to follow. A callee that never reads
    // its link is handed none; any other would address the wrong frame.
    const uint16_t breaker = levelsOut > 0 ? FrameChainBreak(parentLevel) : 0;
    if (breaker == 0)
      EmitPushFrameLink(levelsOut);
    else if (linked.BodyCompiled && !linked.FollowsFrameLink)
      EmitPushNoFrameLink();
    else
      ReportCustomError("Cannot hand " + IdentifierName(linkedId) + " the frame of " +
                        IdentifierName(FrameLevels.Routine[static_cast<size_t>(std::clamp(parentLevel, 0, MaxLevel))]) +
                        " from " + IdentifierName(breaker) + ", which has no frame: compile " +
                        IdentifierName(breaker) + " under {#K+}");
  }
  PassArguments(fsys, index, site);

  std::string prefix;
  RegAddPrefix(index, prefix);
  const std::string name = SymbolAsmName(index);
  EmitRegAddCall(prefix + "@" + name);
  EmitLine(".call @" + name);
  if (!cells.empty())
    RestoreWithCells(cells, stackResult);
  OperandStack.Count = operandCount;
  if (!isFunction)
    return;

  // The result takes the arguments' place. A pointer result is a word whatever it points to.
  // A TRIPLET result left in the frame is three bytes; one that comes back in registers is
  // pushed as a long.
  const TTypeCode resultTyp = routine.IsPointer ? tyWord : routine.Typ;
  const TOperandClass resultClass = routine.IsDynamic && resultTyp == tyTriplet ? OperandClass::Triplet
                                                                                 : TypeToOperandClass(resultTyp);
  PushOperand(0, 0, resultClass, OperandKind::OnStack, 0);
  // A record or array built in the frame comes back through the function's cell, as from a
  // function without a frame.
  if (!routine.IsDynamic || ReturnsStructureThroughCell(index))
    PushReturnedValue(index);
  else if (IsStringType(routine.Typ, routine.Ref))
    LeaveStringResultOnStack();
}
