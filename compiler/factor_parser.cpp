#include "compiler/expression_parser.h"

#include "codegen/address_sharing.h"
#include "codegen/arithmetic_operators.h"
#include "codegen/constant_operands.h"
#include "codegen/not_operators.h"
#include "codegen/operand_stack.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "codegen/variable_stores.h"
#include "compiler/case_with_asm_statements.h"
#include "compiler/compiler_init.h"
#include "compiler/declarations.h"
#include "compiler/routine_calls.h"
#include "compiler/standard_functions.h"
#include "compiler/variable_refs.h"
#include "front/compile_errors.h"
#include "front/directives.h"

#include <cstring>

namespace {

TIdentifierEntry& Entry(uint16_t index) { return CompilerTables.IdentifierTable[index]; }

TTypeCode LiteralType(TSymbolCode symbol) {
  switch (symbol) {
  case syByteConst: return tyByte;
  case syIntConst: return tyInteger;
  case syWordConst: return tyWord;
  case syLongConst: return tyLongInt;
  case syRealConst: return tyReal;
  case syCharConst: return tyChar;
  default: return tyStringConst;
  }
}

// literal = number | char | string
void ParseLiteral(TItem& x) {
  x.Typ = LiteralType(Scanner.CurrentSymbol);
  PushConstant(Scanner.CurrentNumber, x.Typ);
  x.Ref = 0;
  if (x.Typ == tyStringConst) {
    x.Typ = tyArray;
    x.Ref = 1;
  }
  GetSymbol();
}

// A REAL constant keeps the IEEE single bits of its value; operands are in the target's format.
int32_t TargetRealOfConstant(int32_t ieeeBits) {
  float value = 0;
  std::memcpy(&value, &ieeeBits, sizeof value);
  int32_t bits = 0;
  SingleToTargetFloat(bits, value);
  return bits;
}

// const-ident = ident   (a constant's name; the caller reads the symbol after it)
void ParseConstantIdentifier(const TIdentifierEntry& e, TItem& x) {
  if (ExpressionState.CastInfo.Typ != tyNone)
    ReportError(Err::TypecastNotCastable);
  x.Typ = e.Typ;
  x.Ref = 0;
  int32_t value = e.Value;
  if (e.Typ == tyStringConst) {
    const auto& pool = Declarations.StringPool;
    Scanner.CurrentString = value >= 0 && static_cast<size_t>(value) < pool.size() ? pool[static_cast<size_t>(value)]
                                                                                  : std::string();
  } else if (e.Typ == tyReal) {
    value = TargetRealOfConstant(value);
  }
  PushConstant(value, x.Typ);
}

// typecast = type "(" designator ")"   (read up to the "("; CloseTypecast reads the ")")
void ParseTypecast(const TIdentifierEntry& type) {
  if (Scanner.CurrentSymbol != syLParent)
    ReportError(Err::ExpectedOpeningParenthesis);
  ExpressionState.CastInfo = TItem{type.Typ, static_cast<uint8_t>(type.IsPointer ? 1 : 0), type.Ref};
  ExpressionState.CastSize = type.Size;
  GetSymbol();
}

// A VAR parameter of a pointer type followed by "^" refers to the pointer, not to its target:
// the word the parameter's cell designates is the target's address.
bool DerefsVarParamPointer(const TIdentifierEntry& e) {
  return e.IsPointer && !e.HoldsValue && ExpressionState.CaretSeen;
}

// A variable followed by selectors: its address (or, for a VAR parameter or a dereferenced
// pointer, the address it holds) goes through the selectors, and the value of the selected
// object is read through the address so formed.
// selected-value = selector   (after a variable's name and "^")
void ParseSelectedValue(const TSymbolSet& fsys, uint16_t index, TItem& x, uint16_t& sizeId) {
  const TIdentifierEntry& e = Entry(index);
  const bool byAddress = e.HoldsValue && !(e.IsPointer && ExpressionState.CaretSeen);
  if (e.IsPointer && !ExpressionState.CaretSeen)
    ReportError(Err::ExpectedCaretOnRight);
  MarkAddressCode();
  if (byAddress)
    PushAddress(index);
  else
    PushVariable(e.Typ, index);
  if (DerefsVarParamPointer(e))
    PushDerefWord();
  PushSelectedValue(fsys, x, sizeId);
}

// variable = ident "^"? selector*
void ParseVariable(const TSymbolSet& fsys, uint16_t index, TItem& x) {
  const TIdentifierEntry& e = Entry(index);
  x = TItem{e.Typ, static_cast<uint8_t>(e.IsPointer ? 1 : 0), e.Ref};
  ExpressionState.CaretSeen = false;
  uint16_t sizeId = index;
  if (x.IsPointer)
    CheckCaretInFactor(x);
  const TSymbolCode symbol = Scanner.CurrentSymbol;
  if (symbol == syLParent || symbol == syLBrack || symbol == syPeriod) {
    ParseSelectedValue(fsys, index, x, sizeId);
    return;
  }
  const TItem object = x;
  CloseTypecast(x, sizeId);
  const TItem read = CastReadItem(object, x);
  // A plain variable cast to a record or array type is read as a block at its address: pushed
  // as its own BYTE or WORD, its value would be taken for that address.
  const bool castToBlock = x.Typ != e.Typ && (x.Typ == tyRecord || (x.Typ == tyArray && !IsStringType(x.Typ, x.Ref)));
  if (e.HoldsValue && !ExpressionState.CaretSeen && castToBlock && !e.IsPointer) {
    PushAddress(index);
  } else if (e.HoldsValue && !ExpressionState.CaretSeen) {
    // A pointer is pushed as the word it is; an array or record object keeps its own type.
    PushVariable(e.IsPointer || TypeSize(e.Typ) == 0 ? e.Typ : read.Typ, index);
  } else if (DerefsVarParamPointer(e)) {
    PushVariable(e.Typ, index);
    PushDerefWord();
    PushIndirectValue(read, TItem{e.Typ, 1, e.Ref});
  } else {
    PushVarParam(read.Typ, index);
  }
  FinishCastValue(object, x);
}

// A call of a declared function; F^ of one returning a pointer to a string gives the string.
void CallFunction(const TSymbolSet& fsys, uint16_t index) {
  // The arguments' own factors clear the flag of the "^" after the function's name.
  const bool caret = ExpressionState.CaretSeen;
  CallRoutine(fsys, index);
  ExpressionState.CaretSeen = caret;
  const TIdentifierEntry& function = Entry(index);
  if (caret && IsStringType(function.Typ, function.Ref))
    RepushStringResult();
}

// function-call = ident "^"? args?
void ParseFunction(const TSymbolSet& fsys, uint16_t index, TItem& x) {
  if (ExpressionState.CastInfo.Typ != tyNone)
    ReportError(Err::TypecastNotCastable);
  const TIdentifierEntry& e = Entry(index);
  x = TItem{e.Typ, static_cast<uint8_t>(e.IsPointer ? 1 : 0), e.Ref};
  ExpressionState.CaretSeen = false;
  if (x.IsPointer)
    CheckCaretInFactor(x);
  if (e.Lev >= 1)
    CallFunction(fsys, index);
  else
    StandardFunction(fsys, e.Adr, x);
  // The function may have changed what the cached address was computed from.
  InvalidateAddressCache();
}

// ident-factor = (type "(")? (with-field | const-ident | variable | function-call)
void ParseIdentifier(const TSymbolSet& fsys, TItem& x) {
  for (;;) {
    uint16_t index = 0;
    int withLevel = 0;
    if (CompilerTables.WithDepth > 0 && FindWithFieldEntry(Scanner.CurrentIdent, index, withLevel)) {
      GetSymbol();
      ParseWithFieldFactor(fsys, index, withLevel, x);
      return;
    }
    index = LookupIdentifier(Scanner.CurrentIdent, true, true, CompilerTables.CurrentLevel);
    GetSymbol();
    const TIdentifierEntry& e = Entry(index);
    switch (e.Obj) {
    case ikConstant:
      ParseConstantIdentifier(e, x);
      return;
    case ikVariable:
      ParseVariable(fsys, index, x);
      return;
    case ikType:
      ParseTypecast(e);
      // The argument of a typecast must be a variable.
      if (Scanner.CurrentSymbol != syIdent)
        ReportError(Err::ExpectedOpeningParenthesis);
      continue;
    case ikProcedure:
      ReportError(Err::ExpectedVariableOrConstant);
    case ikFunction:
      ParseFunction(fsys, index, x);
      return;
    default:
      // A label has no value.
      ReportError(Err::ExpectedVariableOrConstant);
    }
  }
}

// not = "NOT" factor
void ParseNot(const TSymbolSet& fsys, TItem& x) {
  GetSymbol();
  ParseFactor(fsys, x);
  switch (x.Typ) {
  case tyShortInt:
    EmitNotShortint();
    return;
  case tyWord:
  case tyInteger:
    EmitNotInteger();
    return;
  case tyLongInt:
    EmitNotLongint();
    return;
  case tyBoolean:
    EmitNotBoolean();
    return;
  default:
    ReportError(Err::IllegalArithmeticType);
  }
}

bool IsConstantSymbol(TSymbolCode symbol) { return symbol >= syByteConst && symbol <= syStringConst; }

} // namespace

// Replaces the object's type by the typecast's, which must have the object's size unless loose
// typecasts are allowed; the cast writes no code.
void CloseTypecast(TItem& x, uint16_t sizeId) {
  TExpressionState& state = ExpressionState;
  if (state.CastInfo.Typ == tyNone)
    return;
  x = state.CastInfo;
  if (!Directives.LooseTypecasts && Entry(sizeId).Size != state.CastSize)
    ReportError(Err::TypecastSizeMismatch);
  if (Scanner.CurrentSymbol != syRParent)
    ReportError(Err::ExpectedClosingParenthesis);
  GetSymbol();
  state.CastInfo.Typ = tyNone;
}

void PushSelectedValue(const TSymbolSet& fsys, TItem& x, uint16_t& sizeId) {
  const TItem base = x;
  // An open typecast applies to the whole designator, not to the variables of its indexes.
  const TItem cast = ExpressionState.CastInfo;
  const uint16_t castSize = ExpressionState.CastSize;
  ExpressionState.CastInfo.Typ = tyNone;
  ParseSelector(fsys, x, sizeId);
  ExpressionState.CastInfo = cast;
  ExpressionState.CastSize = castSize;
  ExpressionState.CaretSeen = false;
  ShareAddressCode(false);
  // A pointer field or element without "^" is read as the pointer itself: a word that stays
  // marked as a pointer value.
  if (x.IsPointer)
    x.Typ = tyWord;
  const TItem object = x;
  CloseTypecast(x, sizeId);
  PushIndirectValue(CastReadItem(object, x), base);
  FinishCastValue(object, x);
}

namespace {

// Whether a typecast widens a scalar object; a cast to a pointer type is a word, whatever its
// item's type code names.
bool CastWidens(const TItem& object, const TItem& cast) {
  return !cast.IsPointer && TypeSize(object.Typ) != 0 && TypeSize(cast.Typ) > TypeSize(object.Typ);
}

} // namespace

TItem CastReadItem(const TItem& object, const TItem& cast) {
  return CastWidens(object, cast) ? object : cast;
}

void FinishCastValue(const TItem& object, const TItem& cast) {
  if (CastWidens(object, cast))
    WidenCastValue(object.Typ, cast.Typ);
}

void CheckCaretInFactor(TItem& x) {
  OperandStack.CodePointerFlag = 0;
  if (Scanner.CurrentSymbol == syCaret) {
    ExpressionState.CaretSeen = true;
    GetSymbol();
    if (!Directives.ConstInData)
      OperandStack.CodePointerFlag = 1;
    return;
  }
  x.Typ = tyWord;
  x.IsPointer = 0;
}

// factor = ("+" | "-")? (literal | ident-factor | "(" expr ")" | not)
void ParseFactor(TSymbolSet fsys, TItem& x) {
  const TNestingGuard level;
  x.Typ = tyNone;
  x.Ref = 0;
  x.FromShortint = 0;
  TestSymbol(FacBegSys, fsys, Err::ExpectedFactor);
  while (FacBegSys.Contains(Scanner.CurrentSymbol)) {
    bool negate = false;
    if (Scanner.CurrentSymbol == syPlus || Scanner.CurrentSymbol == syMinus) {
      negate = Scanner.CurrentSymbol == syMinus;
      GetSymbol();
      const TSymbolCode next = Scanner.CurrentSymbol;
      if (!IsConstantSymbol(next) && next != syIdent && next != syLParent && next != syNot)
        ReportError(Err::SyntaxError);
    }
    const TSymbolCode symbol = Scanner.CurrentSymbol;
    if (IsConstantSymbol(symbol)) {
      ParseLiteral(x);
    } else if (symbol == syIdent) {
      ParseIdentifier(fsys, x);
    } else if (symbol == syLParent) {
      GetSymbol();
      ParseExpression(fsys + TSymbolSet{syRParent}, x);
      if (Scanner.CurrentSymbol != syRParent)
        ReportError(Err::ExpectedClosingParenthesis);
      GetSymbol();
    } else {
      ParseNot(fsys, x);
    }
    if (negate) {
      // A sign negates numbers and characters only.
      if (x.Typ == tyBoolean || x.Typ >= tyStringConst)
        ReportError(Err::IllegalArithmeticType);
      const bool literal = OperandStack.Count >= 1 && IsLiteralOperand(1);
      // -S of a SHORTINT is a 16-bit INTEGER (-(-128) is 128) that a WORD still meets as a SHORTINT.
      x.FromShortint = x.Typ == tyShortInt || x.FromShortint ? 1 : 0;
      EmitNegate(x.Typ);
      if (literal)
        x.Typ = TypeHoldingLiteral(x.Typ, OperandAt(1).Value);
    }
    TestSymbol(fsys, FacBegSys, Err::IncorrectlyUsedSymbol);
    if (Scanner.CurrentSymbol == syPlus || Scanner.CurrentSymbol == syMinus)
      break;
  }
}
