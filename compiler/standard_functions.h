#pragma once
// The predeclared functions: each reads its arguments by its own rules (expressions, designators
// whose address is wanted, I/O registers and bits), has the code generator compute it and gives
// the factor its result type. The I/O register and bit arguments are shared with the
// predeclared procedures.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "front/symbol_reader.h"

// A call of the predeclared function with that number, from the symbol after its name. x is the
// factor's item: the arguments are parsed into it, and on exit it holds the result's type, whose
// operand is then on the operand stack.
void StandardFunction(const TSymbolSet& fsys, uint16_t number, TItem& x);

// The data address of a variable declared at a fixed address, following ABSOLUTE aliases; false
// for any other entry, and for an alias chain that comes back on itself.
bool ResolveAbsolute(uint16_t index, uint16_t& address);

// An I/O register argument from the current symbol on: a variable at a fixed address or a BYTE
// number, whose data address must lie in $20..$5F (AddressUncertain, InvalidIoAddress). Reads
// the symbol after it and returns the data address.
int32_t ParseIoRegister();
// A bit argument: a device bit constant or a BYTE number 0..7 (AddressUncertain,
// ExpectedBitAddress). Reads the symbol after it and returns the bit number.
int32_t ParseIoBitNumber();

// The bit number of BITHI, BITLOW and TOGGLEBIT, on top of the operand stack, when it is a
// constant must name a bit of the designated object, so that no byte beside the object is read
// or changed (ConstantOutOfRange). object and sizeIdent: what the designator selected.
void CheckConstantBitNumber(const TItem& object, uint16_t sizeIdent);

// The value of OUT or the argument of SWAP, on top of the operand stack, when it is a constant
// must be a byte, -128 to 255 (ConstantOutOfRange), not cut to its low byte. (FILLCHAR and CHR
// cut theirs, as Free Pascal does.)
void CheckByteConstant();

// The argument punctuation both kinds of predeclared routine share: "(" opens the list
// (ExpectedOpeningParenthesis) and is read; "," between arguments (ExpectedComma) is read; the ")"
// after the last argument (ExpectedClosingParenthesis) is only checked, so that the routine's code
// stands before anything the next symbol brings, and the caller reads it afterwards.
void OpenArguments();
void ExpectComma();
void ExpectClosing();
// Codes 1 to 6 and CHAR: the integer types and characters.
bool IsOrdinalOrChar(TTypeCode typ);
