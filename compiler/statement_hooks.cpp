#include "compiler/statement_hooks.h"

#include "codegen/address_sharing.h"
#include "codegen/operand_stack.h"
#include "codegen/variable_pushes.h"
#include "compiler/assignment.h"
#include "compiler/compile_errors.h"
#include "compiler/directives.h"

namespace {

// The typecast target opened at the start of a statement, until the assignment takes it.
struct TTypecastTarget {
  uint16_t TypeIndex = 0;
};

TTypecastTarget TypecastTarget;

TTypeCode ConstantSymbolType(TSymbolCode symbol) {
  switch (symbol) {
  case syByteConst:
    return tyByte;
  case syIntConst:
    return tyInteger;
  case syWordConst:
    return tyWord;
  case syLongConst:
    return tyLongInt;
  default:
    return tyNone;
  }
}

} // namespace

TTypeCode StatementExpression(const TSymbolSet&) {
  if (const TTypeCode typ = ConstantSymbolType(Scanner.CurrentSymbol); typ != tyNone) {
    PushOperand(Scanner.CurrentNumber, 0, OperandClass::Number, OperandKind::Literal, 0);
    GetSymbol();
    return typ;
  }
  if (Scanner.CurrentSymbol == syIdent) {
    const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, CompilerTables.CurrentLevel);
    const TIdentifierEntry& entry = CompilerTables.IdentifierTable[index];
    if (entry.Obj == ikConstant && entry.Typ == tyBoolean) {
      PushOperand(entry.Value, 0, OperandClass::Number, OperandKind::Literal, 0);
      GetSymbol();
      return tyBoolean;
    }
  }
  ReportError(0);
}

void StatementAssignment(uint16_t index, const TSymbolSet& fsys, bool indirect) {
  const uint16_t typecastType = TypecastTarget.TypeIndex;
  TypecastTarget = {};
  ParseAssignment(index, fsys, indirect, typecastType);
}

void StatementCall(TBlockContext&, uint16_t, const TSymbolSet&) {
  ReportError(0);
}

void StatementStandardProcedure(TBlockContext&, uint16_t, const TSymbolSet&) {
  ReportError(0);
}

void StatementDiscardResult(uint16_t) {
  OperandStack.Count = 0;
}

void StatementPushVariable(uint16_t index) {
  PushVariable(CompilerTables.IdentifierTable[index].Typ, index);
}

void StatementIncDecVariable(uint16_t, bool) {
  ReportError(0);
}

bool StatementWithField(uint16_t&) {
  return false;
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
  return Directives.DynamicVars;
}

void CaseStatement(TBlockContext&, const TSymbolSet&) {
  ReportError(14);
}

void WithStatement(TBlockContext&, const TSymbolSet&, uint16_t, uint16_t) {
  ReportError(14);
}

void AsmStatement(TBlockContext&, const TSymbolSet&) {
  ReportError(14);
}
