#include "compiler/statements.h"

#include "codegen/address_sharing.h"
#include "codegen/asm_names.h"
#include "codegen/conditional_jumps.h"
#include "codegen/debug_markers.h"
#include "codegen/operand_stack.h"
#include "codegen/relational_operators.h"
#include "codegen/routine_entry.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "compiler/assignment.h"
#include "compiler/block_parser.h"
#include "compiler/case_with_asm_statements.h"
#include "compiler/compiler_init.h"
#include "compiler/expression_parser.h"
#include "compiler/routine_calls.h"
#include "compiler/standard_procedures.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"

#include <algorithm>
#include <string>

namespace {

TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id];
}

void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

// The typecast target opened at the start of a statement, until the assignment takes it.
struct TTypecastTarget {
  uint16_t TypeIndex = 0;
};

TTypecastTarget TypecastTarget;

bool TypecastPending() {
  return TypecastTarget.TypeIndex != 0;
}

// A statement starts: no typecast is open, and what the code generator knew of addresses is
// forgotten.
void StatementStart() {
  TypecastTarget = {};
  AddressMark.AddressMarkLocked = false;
}

// An expression whose value goes on the operand stack; its type code.
TTypeCode ExpressionType(const TSymbolSet& fsys) {
  TItem x;
  ParseExpression(fsys, x);
  return x.Typ;
}

// The rest of an assignment to the variable (or function result) at index, from the symbol
// after its name, with the typecast target opened before it; indirect: its address is already
// on the operand stack.
void Assignment(uint16_t index, const TSymbolSet& fsys, bool indirect) {
  const uint16_t typecastType = TypecastTarget.TypeIndex;
  TypecastTarget = {};
  ParseAssignment(index, fsys, indirect, typecastType);
}

// Drops the result of a function called as a statement.
void DiscardFunctionResult(uint16_t index) {
  const TIdentifierEntry& entry = Entry(index);
  OperandStack.Count = 0;
  // A TRIPLET result left in a frame is three bytes, not the long a static function pushes.
  if (entry.Typ == tyTriplet && entry.IsDynamic && !entry.IsPointer) {
    for (int i = 0; i < 3; ++i)
      EmitLine("pop R16");
    return;
  }
  DiscardResult(index);
}

void PushControlVariable(uint16_t index) {
  PushVariable(Entry(index).Typ, index);
}

// The FOR loop's step: the variable is entered here, where INC and DEC have its designator's
// address on the stack already.
void StepControlVariable(uint16_t index, bool isDec) {
  const TIdentifierEntry& entry = Entry(index);
  IncDecVariable(TItem{entry.Typ, 0, entry.Ref}, index, isDec, true);
}

void DropCondition() {
  if (OperandStack.Count > 0)
    DropOperands(1);
}

// A condition: a boolean expression, jumped over to label when false.
void Condition(const TSymbolSet& fsys, uint16_t& label, bool takeLabel) {
  const TTypeCode typ = ExpressionType(fsys);
  if (typ != tyNone && typ != tyBoolean)
    ReportError(Err::ExpectedBooleanExpression);
  if (takeLabel)
    label = NewLabelNumber();
  EmitJumpIfFalse(LabelText(label));
  DropCondition();
}

bool SeparatorOrStatementStart() {
  return Scanner.CurrentSymbol == sySemicolon || StatBegSys.Contains(Scanner.CurrentSymbol);
}

// The statement that starts with an identifier: an assignment, a call, a typecast target or a
// label definition.
// ident-stmt = designator ":=" expr | ident args? | type "(" designator ")" ":=" expr | label ":"
void IdentifierStatement(TBlockContext& context, const TSymbolSet& fsys) {
  EmitLineMarker();
  for (;;) {
    uint16_t index = 0;
    const bool field = FindWithField(index);
    if (!field)
      index = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
    const TIdentifierEntry& entry = Entry(index);
    switch (entry.Obj) {
    case ikConstant:
      ReportError(Err::ExpectedVariableOrProcedure);
    case ikVariable:
      GetSymbol();
      Assignment(index, fsys, field);
      return;
    case ikType:
      // The variable inside the parentheses is dispatched again and assigned with the cast.
      GetSymbol();
      ParseTypecastTarget(index);
      continue;
    case ikProcedure:
      if (TypecastPending())
        ReportError(Err::TypecastNotCastable);
      GetSymbol();
      if (entry.Lev == 0)
        StandardProcedure(context, entry.Adr, fsys);
      else
        CallRoutine(fsys, index);
      return;
    case ikFunction:
      if (TypecastPending())
        ReportError(Err::TypecastNotCastable);
      if (entry.BlockIndex == CompilerTables.Display[static_cast<size_t>(context.Level)]) {
        GetSymbol();
        Assignment(index, fsys, field);
        return;
      }
      if (entry.Lev != 0) {
        GetSymbol();
        CallRoutine(fsys, index);
      } else {
        ExpressionType(fsys);
      }
      DiscardFunctionResult(index);
      return;
    case ikLabel:
      if (TypecastPending())
        ReportError(Err::TypecastNotCastable);
      GetSymbol();
      EmitProcLabel(index);
      Expect(syColon, Err::ExpectedColon);
      // The statement after the label follows as the next one of the sequence.
      Scanner.CurrentSymbol = sySemicolon;
      return;
    }
    return;
  }
}

// The comparison of the control variable with the limit, by the wider of their types.
void EmitForTest(TTypeCode variable, TTypeCode limit, bool down) {
  switch (std::max(variable, limit)) {
  case tyByte:
    down ? EmitCompareByteGreaterOrEqual() : EmitCompareByteLessOrEqual();
    return;
  case tyWord:
    down ? EmitCompareWordGreaterOrEqual(variable, limit) : EmitCompareWordLessOrEqual(variable, limit);
    return;
  case tyShortInt:
  case tyInteger:
    down ? EmitCompareIntegerGreaterOrEqual(variable, limit) : EmitCompareIntegerLessOrEqual(variable, limit);
    return;
  default:
    down ? EmitCompareLongintGreaterOrEqual(variable, limit) : EmitCompareLongintLessOrEqual(variable, limit);
    return;
  }
}

struct TRange {
  int64_t Low;
  int64_t High;
};

TRange RangeOf(TTypeCode typ) {
  switch (typ) {
  case tyByte:
    return {0, 255};
  case tyShortInt:
    return {-128, 127};
  case tyWord:
    return {0, 65535};
  case tyInteger:
    return {-32768, 32767};
  case tyTriplet:
    return {0, 0xFFFFFF};
  default:
    return {INT32_MIN, INT32_MAX};
  }
}

// A limit at the end of the variable's range would hold for every value the variable can take:
// the step past it wraps around and the loop would never end. Only a literal limit inside the
// range proves that the test alone ends the loop.
bool StepMayWrap(TTypeCode variable, bool down) {
  if (!IsLiteralOperand(1))
    return true;
  const int64_t limit = OperandAt(1).Value;
  const TRange range = RangeOf(variable);
  return down ? limit <= range.Low : limit >= range.High;
}

// After the step: a variable that wrapped around to the other end of its range has passed the
// limit, so the loop ends there.
void EmitWrapTest(uint16_t index, TTypeCode variable, bool down, uint16_t exitLabel) {
  const TRange range = RangeOf(variable);
  PushControlVariable(index);
  PushOperand(static_cast<int32_t>(down ? range.High : range.Low), 0, OperandClass::Number, OperandKind::Literal, 0);
  switch (variable) {
  case tyByte:
  case tyShortInt:
    EmitCompareByteNotEqual();
    break;
  case tyWord:
  case tyInteger:
    EmitCompareWordNotEqual();
    break;
  default:
    EmitCompareLongintNotEqual();
    break;
  }
  EmitJumpIfFalse(LabelText(exitLabel));
  DropCondition();
}

} // namespace

uint16_t NewLabelNumber() {
  uint16_t n = 0;
  std::string text;
  NewLabel(n, text);
  return n;
}

std::string LabelText(uint16_t n) {
  return "@@" + std::to_string(n);
}

void EmitLabelLine(uint16_t n) {
  EmitRawLine(LabelText(n) + ":");
}

// stmt = (ident-stmt | compound | if | case | while | repeat | for | goto | asm | "EXIT"
//         | "CONTINUE" | "BREAK" | with)?
void Statement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel) {
  const TNestingGuard level;
  OperandStack.Count = 0;
  InvalidateAddressCache();
  StatementStart();
  switch (Scanner.CurrentSymbol) {
  case syIdent:
    IdentifierStatement(context, fsys);
    break;
  case syBegin:
    CompoundStatement(context, fsys, breakLabel, continueLabel);
    break;
  case syIf:
    IfStatement(context, fsys, breakLabel, continueLabel);
    break;
  case syCase:
    ParseCaseStatement(context, fsys);
    break;
  case syWhile:
    WhileStatement(context, fsys);
    break;
  case syRepeat:
    RepeatStatement(context, fsys);
    break;
  case syFor:
    ForStatement(context, fsys);
    break;
  case syGoto:
    GotoStatement(context);
    break;
  case syAsm:
    ParseAsmStatement();
    break;
  case syExit:
    ExitStatement(context);
    break;
  case syContinue:
    ContinueStatement(continueLabel);
    break;
  case syBreak:
    BreakStatement(breakLabel);
    break;
  case syWith:
    ParseWithStatement(context, fsys, breakLabel, continueLabel);
    break;
  default:
    break;
  }
  TestSymbol(fsys, TSymbolSet{}, Err::ExpectedSemicolon);
}

// compound = "BEGIN" stmt (";" stmt)* "END"
void CompoundStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel) {
  GetSymbol();
  for (;;) {
    Statement(context, fsys + TSymbolSet{sySemicolon, syEnd}, breakLabel, continueLabel);
    if (!SeparatorOrStatementStart())
      break;
    Expect(sySemicolon, Err::ExpectedSemicolon);
    GetSymbol();
  }
  Expect(syEnd, Err::ExpectedEnd);
  GetSymbol();
}

// if = "IF" expr "THEN" stmt ("ELSE" stmt)?
void IfStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel) {
  GetSymbol();
  uint16_t falseLabel = 0;
  Condition(fsys + TSymbolSet{syThen, syDo}, falseLabel, true);
  Expect(syThen, Err::ExpectedThen);
  GetSymbol();
  Statement(context, fsys + TSymbolSet{syElse}, breakLabel, continueLabel);
  if (Scanner.CurrentSymbol != syElse) {
    EmitLabelLine(falseLabel);
    return;
  }
  GetSymbol();
  const uint16_t endLabel = NewLabelNumber();
  EmitLine(".jmp " + LabelText(endLabel));
  EmitLabelLine(falseLabel);
  Statement(context, fsys + TSymbolSet{syEnd}, breakLabel, continueLabel);
  EmitLabelLine(endLabel);
}

// while = "WHILE" expr "DO" stmt
void WhileStatement(TBlockContext& context, const TSymbolSet& fsys) {
  GetSymbol();
  const uint16_t startLabel = NewLabelNumber();
  EmitLabelLine(startLabel);
  uint16_t exitLabel = 0;
  Condition(fsys + TSymbolSet{syDo}, exitLabel, true);
  Expect(syDo, Err::ExpectedDo);
  GetSymbol();
  Statement(context, fsys, exitLabel, startLabel);
  EmitLine(".jmp " + LabelText(startLabel));
  EmitLabelLine(exitLabel);
}

// repeat = "REPEAT" stmt (";" stmt)* "UNTIL" expr
void RepeatStatement(TBlockContext& context, const TSymbolSet& fsys) {
  uint16_t startLabel = NewLabelNumber();
  EmitLabelLine(startLabel);
  const uint16_t exitLabel = NewLabelNumber();
  GetSymbol();
  for (;;) {
    Statement(context, fsys + TSymbolSet{sySemicolon, syUntil}, exitLabel, startLabel);
    if (!SeparatorOrStatementStart())
      break;
    Expect(sySemicolon, Err::ExpectedSemicolon);
    GetSymbol();
  }
  Expect(syUntil, Err::ExpectedUntil);
  GetSymbol();
  // The last statement may have called a routine whose own shared address code refilled the
  // cache cell.
  InvalidateAddressCache();
  Condition(fsys, startLabel, false);
  EmitLabelLine(exitLabel);
}

// for = "FOR" ident ":=" expr ("TO" | "DOWNTO") expr "DO" stmt
void ForStatement(TBlockContext& context, const TSymbolSet& fsys) {
  GetSymbol();
  Expect(syIdent, Err::ExpectedIdentifier);
  const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
  GetSymbol();
  const TIdentifierEntry& variable = Entry(index);
  if (variable.Obj != ikVariable)
    ReportError(Err::ExpectedVariable);
  Assignment(index, fsys + TSymbolSet{syTo, syDownto}, false);
  if (!variable.HoldsValue)
    ReportError(Err::ExpectedVariable);
  const TTypeCode typ = variable.Typ;
  if (typ < tyByte || typ > tyLongInt)
    ReportError(Err::LoopVariableWrongType);

  const uint16_t testLabel = NewLabelNumber();
  const uint16_t exitLabel = NewLabelNumber();
  const uint16_t nextLabel = NewLabelNumber();
  EmitLabelLine(testLabel);
  if (Scanner.CurrentSymbol != syTo && Scanner.CurrentSymbol != syDownto)
    ReportError(Err::ExpectedToOrDownto);
  const bool down = Scanner.CurrentSymbol == syDownto;
  if (variable.IsPointer)
    ReportError(Err::InvalidIoAddress);
  PushControlVariable(index);
  GetSymbol();
  const TTypeCode limit = ExpressionType(fsys + TSymbolSet{syDo});
  if (limit < tyByte || limit > tyLongInt)
    ReportError(Err::InvalidLoopType);
  const bool mayWrap = StepMayWrap(typ, down);
  EmitForTest(typ, limit, down);
  EmitJumpIfFalse(LabelText(exitLabel));
  DropCondition();
  Expect(syDo, Err::ExpectedDo);
  GetSymbol();
  Statement(context, fsys, exitLabel, nextLabel);
  EmitLabelLine(nextLabel);
  OperandStack.Count = 0;
  StepControlVariable(index, down);
  if (mayWrap)
    EmitWrapTest(index, typ, down, exitLabel);
  EmitLine(".jmp " + LabelText(testLabel));
  EmitLabelLine(exitLabel);
}

// goto = "GOTO" ident
void GotoStatement(TBlockContext& context) {
  GetSymbol();
  if (Scanner.CurrentSymbol != syIdent)
    return;
  const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
  GetSymbol();
  const TIdentifierEntry& entry = Entry(index);
  if (entry.Obj != ikLabel)
    ReportError(Err::ExpectedLabelIdentifier);
  if (entry.Ref != context.BlockNumber)
    ReportError(Err::GotoOutsideBlock);
  EmitJumpToProc(index);
}

// exit = "EXIT"
void ExitStatement(TBlockContext& context) {
  if (context.ExitLabel != 0 && (context.IsFunction || BlockState.FrameOpened))
    EmitJumpToLabel(context.ExitLabel);
  else
    EmitReturn();
  GetSymbol();
}

// continue = "CONTINUE"
void ContinueStatement(uint16_t continueLabel) {
  if (continueLabel == 0)
    ReportError(Err::ContinueNotApplicable);
  EmitJumpToLabel(continueLabel);
  GetSymbol();
}

// break = "BREAK"
void BreakStatement(uint16_t breakLabel) {
  if (breakLabel == 0)
    ReportError(Err::BreakNotApplicable);
  EmitJumpToLabel(breakLabel);
  GetSymbol();
}

// typecast-target = type "("   (read up to the "("; the designator, ")" and ":=" expr follow)
void ParseTypecastTarget(uint16_t typeIndex) {
  Expect(syLParent, Err::ExpectedOpeningParenthesis);
  TypecastTarget.TypeIndex = typeIndex;
  GetSymbol();
}
