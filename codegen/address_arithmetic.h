#pragma once
// Address arithmetic of designators such as R.A[I].B or P^.X: each selector works on the
// address on top of the operand stack. While the address is known at compile time (a variable
// plus constant field offsets and constant indexes) nothing is written and the offsets are
// folded into the class-9 operand; once a run-time index or pointer takes part, the address is
// computed in registers and pushed. Also the read of a value through such an address.

#include <cstdint>

#include "front/compiler_tables.h"

// The type of an expression or designator as the parsers pass it along.
struct TItem {
  TTypeCode Typ = tyNone;  // for a pointer: the type pointed to
  uint8_t IsPointer = 0;   // a pointer not yet dereferenced; its target is Typ/Ref
  uint16_t Ref = 0;        // ArrayTable index (1 the string type), BlockTable index of a record
  // An INTEGER that an operator gave from SHORTINT values (a product, a quotient, a negation):
  // it holds the whole 16-bit result, and a WORD meets it as it meets a SHORTINT.
  uint8_t FromShortint = 0;
};

// Addresses are single bytes in R16: all structures lie in the first 256 bytes of RAM and the
// current expression is not in program memory.
bool IsShortAddress();

// Adds a record field's offset to the address on top.
void AddFieldOffset(uint16_t offset);
// The array's address at depth 2 and the index at depth 1 become the element's address on top.
void IndexArray(uint16_t arrayRef, TTypeCode indexTyp);
// The top operand is the address of a pointer: the pointer it holds becomes the address on top.
void PushDerefWord();
// The value of type x.Typ at the address on top; y.IsPointer: the address came from a pointer.
void PushIndirectValue(const TItem& x, const TItem& y);
// Deletes the last line of code of the assembly text (the instruction count stays).
void DropLastLine();
