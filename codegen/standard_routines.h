#pragma once
// Code of the predeclared routines that work on strings, convert numbers to and from text,
// copy and fill memory and manage the heap, with the small helpers that enter literals and
// remove unused function results. The arguments lie on the operand stack in argument order, the
// last at depth 1. Most emitters load their operands into the fixed registers of the runtime
// routine they call (R16 and R20 bytes, WA = R17:R16 and WB = R21:R20 words, LA = R19..R16
// longs, X and Z addresses), call it, and enter its result as a new operand. A string argument
// or result lies on the run-time stack with its length byte on top.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "codegen/registers.h"

// Strings and conversions.
void EmitCharToString();   // the CHAR at depth 1 as a one-character string
void EmitPos(TTypeCode startTyp); // POS/POSN: 1 start, 2 searched string's address, 3 pattern string
void RepushStringResult(); // the string a returned pointer addresses, onto the run-time stack
void EmitStrToInt();       // the string at depth 1 as a LONGINT (0 when it is no number)
void EmitStrToIntDef(TTypeCode defaultTyp); // 2 the string, 1 the default used when it is no number
void EmitLo();
void EmitHi();
void EmitLoWord();
void EmitHiWord();
void EmitUpCase();
// COPY, INSERT and DELETE take their positions and counts of any accepted type (given by the
// parser) with the meaning of the value, not of its low byte.
void EmitCopy(TTypeCode indexTyp, TTypeCode countTyp); // 1 count, 2 index, 3 the string's address
void EmitIntToStr(const TItem& x); // x: the argument's type
void EmitIntToHex(const TItem& x);
void EmitInsert(int32_t maxLen, TTypeCode positionTyp); // 1 position, 2 destination, 3 the string
void EmitDelete(TTypeCode indexTyp, TTypeCode countTyp); // 1 count, 2 index, 3 the string's address
void EmitStrAdd(int32_t maxLen); // 2 destination address, 1 the string appended

// Memory and heap.
// MOVE: 1 count, 2 destination, 3 source (in program memory: inFlash). FILLCHAR: 1 value, 2 count,
// 3 address.
void EmitMove(bool inFlash, TTypeCode countTyp);
void EmitFillChar(TTypeCode countTyp);
// A byte count below 0 copies or fills nothing. Before the count at depth is loaded, a literal
// below 0 becomes 0; once it is in pair, a SHORTINT or INTEGER count below 0 is made 0 there.
void ZeroNegativeLiteralCount(uint8_t depth);
void ZeroNegativeCount(uint8_t depth, TTypeCode typ, TRegisterPair pair);
void PushByteAt();           // the byte at the address at depth 1
void EmitMark();             // the heap pointer as a word result
void EmitRelease(uint16_t id);         // the heap pointer := the pointer variable id
void EmitReleaseTop();                 // the heap pointer := the word on top of the operand stack
void EmitMalloc();                     // 1 size; the block's address as a word result
void StoreWordThroughVar(uint16_t id); // the word at depth 1 into the pointer variable id

// Literals, debugging and unused results.
void PushLiteral(int32_t value); // an untyped literal (SIZEOF, NEW sizes)
void PushLiteralOne();
void EmitBreaker();
void DiscardResult(uint16_t id); // the result of function id, called as a statement
