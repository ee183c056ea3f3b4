#pragma once
// The marks around the address code of a designator. The front end marks where an address
// computation starts and hands the finished designator over; the address is then on the
// run-time stack. For now every address computation stays in line where it was written:
// repeated sequences are not yet gathered into shared routines.

#include <cstdint>

struct TAddressMark {
  uint32_t Lines = 0;       // line count of the assembly text at the mark
  int32_t InstrCount = 0;   // instruction count at the mark
  bool AddressMarkLocked = false; // a WITH field set the mark; it stays until cleared
};

extern TAddressMark AddressMark;

void ResetAddressMark();
// Unless locked, remembers where the address code of the current designator starts.
void MarkAddressCode();
// The designator is complete: its address ends up on the run-time stack. An address that no
// instruction computed yet is loaded into Z and pushed.
void ShareAddressCode(bool force);
