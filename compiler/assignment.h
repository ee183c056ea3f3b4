#pragma once
// Assignments: the rest of the designator after the target's name, ":=", the expression, the
// type check and the store, converting between the numeric types and CHAR where allowed.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "front/symbol_reader.h"

// The target is the identifier at index (a variable, or the function whose result is assigned);
// the current symbol is the one after its name. indirect: the target's address is already on
// the operand stack (a field of an open WITH record). typecastType: the type identifier of a
// typecast written around the target, 0 for none.
void ParseAssignment(uint16_t index, const TSymbolSet& fsys, bool indirect, uint16_t typecastType = 0);
