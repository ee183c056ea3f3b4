#pragma once
// Designators: the selectors after a variable (field, index, and "^" after a pointer field or
// element), turned into address arithmetic on the operand stack as they are read, and the
// complete designator whose address a predeclared routine or WITH needs.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "front/symbol_reader.h"

struct TVariableRefState {
  // The object of the last ParseVariableRef lies in program memory.
  uint8_t VarRefInFlash = 0;
  // The entry the last ParseVariableRef started from: the variable, routine or field of an open
  // WITH record named first.
  uint16_t NamedEntry = 0;
};

extern TVariableRefState VariableRefs;

// Whether the variable's own storage lies in program memory: a typed constant, or what a VAR
// parameter declared under {#X CODE} refers to.
bool DesignatesProgramMemory(uint16_t variable);
// What the last ParseVariableRef designated is to be written: an object in program memory stops
// the compile with "Destination cannot be code memory".
void CheckWritableVariableRef();
// What the last ParseVariableRef designated is read by a routine that reads data memory only:
// an object in program memory stops the compile with "Expected a variable", since the routine
// would read whatever lies at its address in data memory.
void CheckDataMemoryVariableRef();

// The bytes of the object the last ParseVariableRef designated, from the item and size identifier
// it left; 0 where no table holds it.
int32_t DesignatedSize(const TItem& x, uint16_t sizeIdent);

// The selectors that follow a variable whose address (or, for a VAR parameter or a dereferenced
// pointer, whose value) is the operand on top. x: the type selected so far, then the selected
// object's; sizeIdent: the identifier whose Size is the selected object's.
void ParseSelector(const TSymbolSet& fsys, TItem& x, uint16_t& sizeIdent);
// A whole designator whose address is wanted, from its identifier on. A field of an open WITH
// record is found before any other name, as everywhere inside the statement.
void ParseVariableRef(bool allowSelectors, bool forceShare, bool allowRoutine, bool allowE2, TItem& x,
                      uint16_t& sizeIdent);
