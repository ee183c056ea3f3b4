#pragma once
// Where a factor hands over to parsers that are not in place yet: a call of a declared
// function, a predeclared function, and a field of an open WITH record.
// Each stops the compile with error 0 until its parser replaces it.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "compiler/symbol_reader.h"

// A call of the function entered at index (level 1 or deeper).
void FactorCallHook(const TSymbolSet& fsys, uint16_t index);
// A predeclared function by its number.
void FactorStandardFunctionHook(const TSymbolSet& fsys, uint16_t number, TItem& x);
// A field of an open WITH record as a factor.
void FactorWithFieldHook(const TSymbolSet& fsys, uint16_t fieldIndex, int withLevel, TItem& x);
