#pragma once
// Code of the predeclared routines that touch the target's hardware (EEPROM, I/O registers and
// their bits, bits in memory, the watchdog and sleep instructions) and of the predeclared casts,
// byte swaps and sign extensions. The arguments are on the operand stack in argument order, the
// last at depth 1; the I/O register and bit are constants that the parser checks first through
// SetIoPort, SetIoBit or SetIoBitMask, which keep them for the emitter that follows.

#include <cstdint>

#include "front/compiler_tables.h"

struct TDeviceRoutineState {
  uint8_t IoPort = 0; // the I/O register number: the data-space address minus 32
  uint8_t IoBit = 0;  // a bit number 0..7, or its mask after SetIoBitMask
};

extern TDeviceRoutineState DeviceRoutines;

// The mask of each bit number.
extern const uint8_t BitMaskTable[8];

// Checks; they write no lines and stop the compile on a bad value (InvalidIoAddress,
// ExpectedBitAddress).
void SetIoPort(int32_t address); // a data-space address $20..$5F
void SetIoBit(int32_t bit);      // 0..7, kept as the number
void SetIoBitMask(int32_t bit);  // 0..7, kept as its mask

// I/O registers, bits and control.
void EmitInp(int32_t address);
void EmitOut();
void EmitSetIoBit();
void EmitClrIoBit();
void EmitIoBitHigh();
void EmitIoBitLow();
// The bits of a variable in memory; numberTyp: the bit number's type. A WORD, INTEGER, TRIPLET
// or LONGINT bit number counts by its low 16 bits, any other by its low byte.
void EmitBitLow(TTypeCode numberTyp);
void EmitBitHi(TTypeCode numberTyp);
void EmitToggleBit(TTypeCode numberTyp);
void EmitWdr();
void EmitSleep();

// EEPROM.
void EmitE2Write(int32_t size);
// The block routines: a count below 0 moves nothing. countTyp: the count's type.
void EmitE2BlockRead(TTypeCode countTyp);
void EmitE2BlockWrite(TTypeCode countTyp);
void EmitE2Read(int32_t size, TTypeCode typ);
// maxLength: the most characters the string variable holds, so that an erased EEPROM (a
// length byte of 255) cannot fill the run-time stack with more than the string's size.
void EmitE2ReadString(uint8_t maxLength);

// Casts, swaps and sign extensions.
void EmitAsInt();
void EmitAsWord();
void EmitAsByte();
void EmitAsLongint();
void EmitSwap();
void EmitSwapWord();
void EmitSwapLongint();
void EmitExtendToInteger();
void EmitExtendToLongint(int size); // 1 from a SHORTINT, otherwise from an INTEGER
