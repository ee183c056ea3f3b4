#pragma once
// The expression parser: relations and IN (ParseExpression), adding operators
// (ParseSimpleExpression), multiplying operators (ParseTerm) and operands (ParseFactor). There is
// no tree: operands go on the operand stack as they are read and each operator asks the code
// generator for its code at once, choosing the routine by the operands' types, which are
// checked here. Every error ends the compile.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "front/compiler_tables.h"
#include "front/symbol_reader.h"

// State shared by the factor parser and the call and assignment parsers.
struct TExpressionState {
  TItem CastInfo;          // the typecast being parsed; Typ 0: none open
  uint16_t CastSize = 0;   // the size of the typecast's type
  bool CaretSeen = false;  // a "^" dereferenced the pointer just parsed
};

extern TExpressionState ExpressionState;

void ResetExpressionParser();

void ParseExpression(TSymbolSet fsys, TItem& x);
void ParseSimpleExpression(TSymbolSet fsys, TItem& x);
void ParseTerm(TSymbolSet fsys, TItem& x);
void ParseFactor(TSymbolSet fsys, TItem& x);
// The end of a typecast around a designator: the designator takes the cast's type, which must
// have its size unless loose typecasts are allowed; the cast writes no code.
void CloseTypecast(TItem& x, uint16_t sizeId);
// A typecast between scalar types converts the value. One to a narrower type reads the object's
// low bytes in the cast's type; one to a wider type reads the object in its own type (the item
// given back) and FinishCastValue then widens it with the object's sign. Any other typecast
// (none open: object and cast alike) reads the object in the cast's type.
TItem CastReadItem(const TItem& object, const TItem& cast);
void FinishCastValue(const TItem& object, const TItem& cast);
// Reads the selectors after a designator whose address is on the operand stack and pushes the
// value of the selected object; `x` is the designator's item, and then the value's.
void PushSelectedValue(const TSymbolSet& fsys, TItem& x, uint16_t& sizeId);
// The result type of an arithmetic or logic operator on operands of types a and b.
TTypeCode ArithResultType(TTypeCode a, TTypeCode b);
// The type a literal of an integer type takes for a value that an operator or a sign gave it:
// typ when it holds the value, else the narrowest wider (or same-sized, of the other sign)
// integer type that does.
TTypeCode TypeHoldingLiteral(TTypeCode typ, int32_t value);
// Whether a "^" follows the pointer just parsed: it dereferences it, or else the pointer
// itself is the value (a WORD).
void CheckCaretInFactor(TItem& x);
