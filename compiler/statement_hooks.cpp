#include "compiler/statement_hooks.h"

#include "codegen/address_sharing.h"
#include "codegen/asm_output.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/ordinal_functions.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "compiler/assignment.h"
#include "compiler/case_with_asm_statements.h"
#include "compiler/compile_errors.h"
#include "compiler/directives.h"
#include "compiler/expression_parser.h"
#include "compiler/routine_calls.h"
#include "compiler/standard_procedures.h"

namespace {

// The typecast target opened at the start of a statement, until the assignment takes it.
struct TTypecastTarget {
  uint16_t TypeIndex = 0;
};

TTypecastTarget TypecastTarget;

} // namespace

TTypeCode StatementExpression(const TSymbolSet& fsys) {
  TItem x;
  ParseExpression(fsys, x);
  return x.Typ;
}

void StatementAssignment(uint16_t index, const TSymbolSet& fsys, bool indirect) {
  const uint16_t typecastType = TypecastTarget.TypeIndex;
  TypecastTarget = {};
  ParseAssignment(index, fsys, indirect, typecastType);
}

void StatementCall(TBlockContext&, uint16_t index, const TSymbolSet& fsys) {
  CallRoutine(fsys, index);
}

void StatementStandardProcedure(TBlockContext& context, uint16_t number, const TSymbolSet& fsys) {
  StandardProcedure(context, number, fsys);
}

void StatementDiscardResult(uint16_t index) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[index];
  OperandStack.Count = 0;
  // A TRIPLET result left in a frame is three bytes, not the long a static function pushes.
  if (entry.Typ == tyTriplet && entry.IsDynamic && !entry.IsPointer) {
    for (int i = 0; i < 3; ++i)
      EmitLine("pop R16");
    return;
  }
  DiscardResult(index);
}

void StatementPushVariable(uint16_t index) {
  PushVariable(CompilerTables.IdentifierTable[index].Typ, index);
}

// The FOR loop's step: the variable is entered here, where INC and DEC have its designator's
// address on the stack already.
void StatementIncDecVariable(uint16_t index, bool isDec) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[index];
  IncDecVariable(TItem{entry.Typ, 0, entry.Ref}, index, isDec, true);
}

bool StatementWithField(uint16_t& index) {
  return FindWithField(index);
}

void StatementStart() {
  TypecastTarget = {};
  AddressMark.AddressMarkLocked = false;
}

void OpenTypecastTarget(uint16_t typeIndex) {
  TypecastTarget.TypeIndex = typeIndex;
}

bool TypecastPending() {
  return TypecastTarget.TypeIndex != 0;
}

bool RoutineFrameOpened() {
  return BlockState.FrameOpened;
}

void CaseStatement(TBlockContext& context, const TSymbolSet& fsys) {
  ParseCaseStatement(context, fsys);
}

void WithStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel) {
  ParseWithStatement(context, fsys, breakLabel, continueLabel);
}

void AsmStatement(TBlockContext&, const TSymbolSet&) {
  ParseAsmStatement();
}
