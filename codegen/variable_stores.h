#pragma once
// Stores of the value on top of the operand stack: into a variable (also a static routine's
// value parameter), through a VAR parameter or pointer, or through an address computed by
// selectors. Strings are stored from the run-time stack, with shortcuts for constants; arrays
// and records are copied by the runtime.

#include <cstdint>

#include "front/compiler_tables.h"

// The value at depth 1 through the address at depth 2. The caller drops both.
void StoreIndirect(TTypeCode typ);
// The same through the B registers, for a designator with selectors; ref is the target's
// ArrayTable entry, id its size identifier. A destination in program memory is
// DestinationInProgramMemory.
void StoreIndirectFromB(TTypeCode typ, uint16_t ref, uint16_t id);
// A SHORTINT or INTEGER value on top that goes into a wider number keeps its sign: the loaders
// widen with zeros, so it is extended here and left on the run-time stack at the target's
// width (true then). Anything else is left alone.
bool WidenSignedValue(TTypeCode sourceTyp, TTypeCode targetTyp);
// A SHORTINT or INTEGER object read by a typecast to a wider integer type: the top operand is
// widened with the object's sign (cut to three bytes for a TRIPLET), so that it holds the value
// of the cast's type. Other objects and casts leave it as it is.
void WidenCastValue(TTypeCode objectTyp, TTypeCode castTyp);
// An 8-bit destination address on top (LowStructures) pushed again as 16 bits: a string pushed
// above it is stored (or appended) by routines that take the address from beneath the string
// as two bytes. Anything else is left alone.
void WidenShortAddress();
// Assignment to a variable or to a static value parameter.
void StoreVariable(TTypeCode targetTyp, TTypeCode sourceTyp, uint16_t id);
// Assignment through a VAR parameter or a dereferenced pointer.
void StoreVarParam(TTypeCode typ, uint16_t id);
// The end of every string store: the string lies on the run-time stack, Z holds the destination
// and R16 its maximum length, both set by the caller's last lines.
void StoreString(uint16_t id);
