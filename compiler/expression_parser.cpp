#include "compiler/expression_parser.h"

#include "codegen/arithmetic_operators.h"
#include "codegen/debug_markers.h"
#include "codegen/operand_stack.h"
#include "codegen/relational_operators.h"
#include "codegen/routine_entry.h"
#include "codegen/set_test.h"
#include "compiler/declarations.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "platform/globals.h"

#include <algorithm>
#include <vector>

TExpressionState ExpressionState;

void ResetExpressionParser() { ExpressionState = TExpressionState{}; }

namespace {

constexpr TSymbolSet RelationalOperators{syEql, syNeq, syGtr, syGeq, syLss, syLeq};
constexpr TSymbolSet AddingOperators{syPlus, syMinus, syOr, syXor};
constexpr TSymbolSet MultiplyingOperators{syTimes, syDiv, sySlash, syMod, syAnd, syShl, syShr, syRr, syRl};
constexpr int MaxSetElements = 100;

// The comparison routine by the operands' common type; left and right are their own types.
void EmitComparison(TSymbolCode op, TTypeCode common, TTypeCode left, TTypeCode right) {
  switch (common) {
  case tyByte:
  case tyBoolean:
  case tyChar:
    switch (op) {
    case syEql: EmitCompareByteEqual(); return;
    case syNeq: EmitCompareByteNotEqual(); return;
    case syLss: EmitCompareByteLess(); return;
    case syLeq: EmitCompareByteLessOrEqual(); return;
    case syGtr: EmitCompareByteGreater(); return;
    default: EmitCompareByteGreaterOrEqual(); return;
    }
  case tyWord:
    switch (op) {
    case syEql: EmitCompareWordEqual(left, right); return;
    case syNeq: EmitCompareWordNotEqual(left, right); return;
    case syLss: EmitCompareWordLess(left, right); return;
    case syLeq: EmitCompareWordLessOrEqual(left, right); return;
    case syGtr: EmitCompareWordGreater(left, right); return;
    default: EmitCompareWordGreaterOrEqual(left, right); return;
    }
  case tyShortInt:
  case tyInteger:
    switch (op) {
    case syEql: EmitCompareWordEqual(left, right); return;
    case syNeq: EmitCompareWordNotEqual(left, right); return;
    case syLss: EmitCompareIntegerLess(left, right); return;
    case syLeq: EmitCompareIntegerLessOrEqual(left, right); return;
    case syGtr: EmitCompareIntegerGreater(left, right); return;
    default: EmitCompareIntegerGreaterOrEqual(left, right); return;
    }
  case tyTriplet:
  case tyLongInt:
    switch (op) {
    case syEql: EmitCompareLongintEqual(left, right); return;
    case syNeq: EmitCompareLongintNotEqual(left, right); return;
    case syLss: EmitCompareLongintLess(left, right); return;
    case syLeq: EmitCompareLongintLessOrEqual(left, right); return;
    case syGtr: EmitCompareLongintGreater(left, right); return;
    default: EmitCompareLongintGreaterOrEqual(left, right); return;
    }
  case tyReal:
    switch (op) {
    case syEql: EmitCompareLongintEqual(); return;
    case syNeq: EmitCompareLongintNotEqual(); return;
    case syLss: EmitCompareSingleLess(); return;
    case syLeq: EmitCompareSingleLessOrEqual(); return;
    case syGtr: EmitCompareSingleGreater(); return;
    default: EmitCompareSingleGreaterOrEqual(); return;
    }
  case tyArray:
    switch (op) {
    case syEql: EmitCompareStringEqual(); return;
    case syNeq: EmitCompareStringNotEqual(); return;
    case syLss: EmitCompareStringLess(); return;
    case syLeq: EmitCompareStringLessOrEqual(); return;
    case syGtr: EmitCompareStringGreater(); return;
    default: EmitCompareStringGreaterOrEqual(); return;
    }
  default:
    return;
  }
}

// The type an operand takes part with when the operator's type is chosen.
TTypeCode OperandRole(const TItem& x) { return x.FromShortint ? tyShortInt : x.Typ; }

void CompareOperands(TSymbolCode op, const TItem& x, const TItem& y) {
  const TTypeCode left = x.Typ;
  const TTypeCode right = y.Typ;
  TTypeCode l = OperandRole(x);
  TTypeCode r = OperandRole(y);
  if ((l == tyChar && r == tyByte) || (l == tyByte && r == tyChar))
    l = r = tyByte;
  else if (IsNumeric(l) && IsNumeric(r))
    l = r = std::max(l, r);
  if (l != r || l == tyStringConst || l >= tyRecord)
    ReportError(Err::UnsupportedComparison);
  EmitComparison(op, l, left, right);
}

struct TSetElement {
  int32_t Low = 0;
  int32_t High = 0;
};

bool IsSetBoundType(TTypeCode typ) { return typ == tyByte || typ == tyChar; }

// set-element = const (".." const)?
TSetElement ParseSetElement(const TSymbolSet& fsys) {
  TBlockContext context;
  context.Level = CompilerTables.CurrentLevel;
  const TSymbolSet follow = fsys + TSymbolSet{syRBrack, syComma, syColon};
  // ".." right after a number is seen while the number is read: the flag is gone once the
  // constant reader has moved on to the ".." itself. After a blank or a character constant
  // the ".." is a symbol of its own, which sets the flag when it is read.
  const bool dotDotAfterNumber = Scanner.DotDotFlag;
  const TConstRec low = ParseConstant(follow, context, false);
  if (!IsSetBoundType(low.Typ))
    ReportError(Err::InvalidCaseLabelType);
  TSetElement element{low.Value, low.Value};
  const bool dotDot = dotDotAfterNumber || Scanner.DotDotFlag;
  if (Scanner.CurrentSymbol != syColon || !dotDot)
    return element;
  GetSymbol();
  const TConstRec high = ParseConstant(follow, context, false);
  if (high.Typ != low.Typ)
    ReportError(Err::SubrangeTypesDiffer);
  element.High = high.Value;
  return element;
}

// The constant set after IN: the element to test is on the operand stack already. Its
// elements are read as constant declarations read their values: [N + 1] is one element.
// set = "[" set-element ("," set-element)* "]"
void ParseSetConstructor(const TSymbolSet& fsys) {
  if (Scanner.CurrentSymbol != syLBrack)
    ReportError(Err::ExpectedOpeningBracket);
  std::vector<TSetElement> elements;
  {
    const TConstExprScope constants;
    GetSymbol();
    for (;;) {
      if (static_cast<int>(elements.size()) == MaxSetElements)
        Fatal(TFatalTable::Code);
      elements.push_back(ParseSetElement(fsys));
      if (Scanner.CurrentSymbol != syComma)
        break;
      GetSymbol();
    }
  }
  if (Scanner.CurrentSymbol != syRBrack)
    ReportError(Err::ExpectedClosingBracket);
  GetSymbol();
  uint16_t label = 0;
  EmitInConstSet(label);
  // Without a constant section the table stands in the code, which must jump over it.
  const bool noConst = Globals.Options.NoConst;
  uint16_t skipLabel = 0;
  std::string skipText;
  if (noConst) {
    NewLabel(skipLabel, skipText);
    EmitLine(".jmp " + skipText);
  } else {
    EmitLine("CONST");
  }
  EmitRawLine("@@" + std::to_string(label) + ":");
  EmitLine("DB " + std::to_string(elements.size()));
  for (const TSetElement& element : elements)
    EmitLine("DB " + std::to_string(element.Low) + "," + std::to_string(element.High));
  if (noConst) {
    EmitLine("DB 0"); // the count and the pairs are an odd number of bytes; code resumes on a word
    EmitRawLine(skipText + ":");
  }
  else
    EmitLine("CODE");
}

void EmitAddingOperator(TSymbolCode op, TTypeCode result, TTypeCode left, TTypeCode right) {
  const bool logic = op == syOr || op == syXor;
  switch (result) {
  case tyByte:
  case tyShortInt:
    if (logic)
      EmitLogicByte(op);
    else if (op == syPlus)
      EmitAddByte();
    else
      EmitSubByte();
    return;
  case tyWord:
  case tyInteger:
    if (logic)
      EmitLogicWord(op, left, right);
    else if (op == syPlus)
      EmitAddWord(left, right);
    else
      EmitSubWord(left, right);
    return;
  case tyTriplet:
  case tyLongInt:
    if (logic)
      EmitLogicLongint(op, left, right);
    else if (op == syPlus)
      EmitAddLongint(left, right);
    else
      EmitSubLongint(left, right);
    return;
  case tyBoolean:
    if (!logic)
      ReportError(Err::IllegalArithmeticType);
    EmitLogicByte(op);
    return;
  case tyReal:
    if (logic)
      ReportError(Err::UnsupportedOperation);
    if (op == syPlus)
      EmitAddSingle();
    else
      EmitSubSingle();
    return;
  case tyArray: {
    // Strings only join: no code subtracts or combines them, and a number joins only as the
    // character appended after a string.
    const bool leftString = left == tyArray || left == tyStringConst;
    if (op != syPlus)
      ReportError(Err::IllegalArithmeticType);
    if (left == tyChar && right == tyArray)
      EmitAddCharString();
    else if (left == tyChar && right == tyChar)
      EmitAddCharChar();
    else if (leftString && right == tyArray)
      EmitAddStringString();
    else if (leftString && (right == tyChar || right == tyByte))
      EmitAddStringChar();
    else
      ReportError(Err::IllegalArithmeticType);
    return;
  }
  default:
    return;
  }
}

void EmitMultiplyingOperator(TSymbolCode op, TItem& x, TTypeCode left, TTypeCode right) {
  const TTypeCode result = x.Typ;
  const bool logic = op == syAnd || op == syShl || op == syShr || op == syRr || op == syRl;
  // "/" divides reals only; no operator of this kind takes strings or BOOLEAN values apart
  // from the logical ones.
  if ((op == sySlash && result != tyReal) || result == tyArray || (result == tyBoolean && !logic))
    ReportError(Err::IllegalArithmeticType);
  switch (result) {
  case tyByte:
    if (logic)
      EmitLogicByte(op);
    else if (op == syTimes) {
      EmitMulByte();
      if (Globals.Options.HasMult)
        x.Typ = tyWord;
    } else if (op == syDiv)
      EmitDivByte();
    else if (op == syMod)
      EmitModWord();
    return;
  case tyShortInt:
  case tyInteger:
    if (logic) {
      if (result == tyShortInt)
        EmitLogicByte(op);
      else
        EmitLogicWord(op, left, right);
    } else if (op == syTimes || op == syDiv || op == syMod) {
      if (op == syTimes)
        EmitMulWord(true, left, right);
      else if (op == syDiv)
        EmitDivWord(true, left, right);
      else
        EmitModWord(true, left, right);
      // The 16-bit routines leave a 16-bit signed value: typed SHORTINT it would be widened
      // from its low byte, or not at all (-10 * 2 stored into a LONGINT as 65516).
      if (result == tyShortInt)
        x.FromShortint = 1;
      x.Typ = tyInteger;
    }
    return;
  case tyWord:
    if (logic)
      EmitLogicWord(op, left, right);
    else if (op == syTimes)
      EmitMulWord(false, left, right);
    else if (op == syDiv)
      EmitDivWord(false, left, right);
    else if (op == syMod)
      EmitModWord(false, left, right);
    return;
  case tyTriplet:
  case tyLongInt:
    if (logic)
      EmitLogicLongint(op, left, right);
    else if (op == syTimes)
      EmitMulLongint(left, right);
    else if (op == syDiv)
      EmitDivLongint(left, right);
    else if (op == syMod)
      EmitModLongint(left, right);
    return;
  case tyBoolean:
    if (logic)
      EmitLogicByte(op);
    return;
  case tyReal:
    if (op == syTimes)
      EmitMulSingle();
    else if (op == sySlash)
      EmitDivSingle();
    else
      ReportError(Err::UnsupportedOperation);
    return;
  default:
    return;
  }
}

// The operator's type for two operands. An operand that holds a SHORTINT operator's 16-bit
// result takes part as a SHORTINT, so that a WORD operation around it stays a WORD operation;
// where the operator's type would be SHORTINT, it is the INTEGER that holds such a result.
TTypeCode OperatorType(const TItem& x, const TItem& y, uint8_t& fromShortint) {
  TTypeCode result = ArithResultType(OperandRole(x), OperandRole(y));
  fromShortint = 0;
  if (result == tyShortInt && (x.FromShortint || y.FromShortint)) {
    result = tyInteger;
    fromShortint = 1;
  }
  return result;
}

bool Holds(TTypeCode typ, int32_t value) {
  switch (typ) {
  case tyByte: return value >= 0 && value <= 255;
  case tyShortInt: return value >= -128 && value <= 127;
  case tyWord: return value >= 0 && value <= 65535;
  case tyInteger: return value >= -32768 && value <= 32767;
  case tyTriplet: return value >= 0 && value <= 0xFFFFFF;
  default: return true;
  }
}

bool BothLiterals() { return OperandStack.Count >= 2 && IsLiteralOperand(1) && IsLiteralOperand(2); }

// After two literals were folded into one: the result takes the narrowest integer type, no
// narrower than the operator's, that holds the value, so that literal arithmetic gives what the
// same constant declared with CONST gives (100 * 3 is 300, 1000 - 2000 is -1000).
void TypeFoldedLiteral(TItem& x) {
  if (OperandStack.Count == 0 || !IsLiteralOperand(1))
    return; // not folded (a rotation)
  x.Typ = TypeHoldingLiteral(x.Typ, OperandAt(1).Value);
  x.FromShortint = 0;
}

} // namespace

TTypeCode TypeHoldingLiteral(TTypeCode typ, int32_t value) {
  if (typ < tyByte || typ > tyLongInt || Holds(typ, value))
    return typ;
  if (typ <= tyInteger) {
    if (Holds(tyWord, value))
      return tyWord;
    if (Holds(tyInteger, value))
      return tyInteger;
  }
  return tyLongInt;
}

TTypeCode ArithResultType(TTypeCode a, TTypeCode b) {
  if ((a == tyReal) != (b == tyReal))
    ReportError(Err::FloatTypeMismatch);
  if (a > tyReal || b > tyReal) {
    if (a == tyArray || b == tyArray || a == tyStringConst || b == tyStringConst || (a == tyChar && b == tyChar))
      return tyArray;
    ReportError(Err::IllegalArithmeticType);
  }
  return std::max(a, b);
}

// expr = simple-expr (("=" | "<>" | "<" | "<=" | ">" | ">=") simple-expr | "IN" set)?
void ParseExpression(TSymbolSet fsys, TItem& x) {
  const TNestingGuard level;
  x.IsPointer = 0;
  EmitLineMarker();
  ParseSimpleExpression(fsys + RelationalOperators + TSymbolSet{syIn}, x);
  const TSymbolCode op = Scanner.CurrentSymbol;
  if (op == syIn) {
    GetSymbol();
    ParseSetConstructor(fsys);
  } else if (RelationalOperators.Contains(op)) {
    GetSymbol();
    TItem y;
    ParseSimpleExpression(fsys, y);
    CompareOperands(op, x, y);
  } else {
    return;
  }
  x.Typ = tyBoolean;
  x.Ref = 0;
  x.IsPointer = 0;
  x.FromShortint = 0;
}

// simple-expr = term (("+" | "-" | "OR" | "XOR") term)*
void ParseSimpleExpression(TSymbolSet fsys, TItem& x) {
  const TSymbolSet termFollow = fsys + AddingOperators;
  ParseTerm(termFollow, x);
  while (AddingOperators.Contains(Scanner.CurrentSymbol)) {
    const TSymbolCode op = Scanner.CurrentSymbol;
    GetSymbol();
    TItem y;
    ParseTerm(termFollow, y);
    const TTypeCode left = x.Typ;
    TTypeCode right = y.Typ;
    const bool folds = BothLiterals();
    uint8_t fromShortint = 0;
    x.Typ = OperatorType(x, y, fromShortint);
    x.FromShortint = fromShortint;
    if (op == syPlus || op == syMinus) {
      if (x.Typ == tyStringConst)
        x.Typ = tyArray;
      if (right == tyStringConst)
        right = tyArray;
    }
    EmitAddingOperator(op, x.Typ, left, right);
    if (x.Typ == tyArray && op == syPlus)
      x.Ref = 1;
    if (folds)
      TypeFoldedLiteral(x);
  }
}

// term = factor (("*" | "/" | "DIV" | "MOD" | "AND" | "SHL" | "SHR" | "RR" | "RL") factor)*
void ParseTerm(TSymbolSet fsys, TItem& x) {
  const TSymbolSet factorFollow = fsys + TSymbolSet{syPlus, syMinus} + MultiplyingOperators;
  ParseFactor(factorFollow, x);
  while (MultiplyingOperators.Contains(Scanner.CurrentSymbol)) {
    const TSymbolCode op = Scanner.CurrentSymbol;
    GetSymbol();
    TItem y;
    ParseFactor(factorFollow, y);
    const TTypeCode left = x.Typ;
    const bool folds = BothLiterals();
    uint8_t fromShortint = 0;
    x.Typ = OperatorType(x, y, fromShortint);
    x.FromShortint = fromShortint;
    EmitMultiplyingOperator(op, x, left, y.Typ);
    if (folds)
      TypeFoldedLiteral(x);
  }
}
