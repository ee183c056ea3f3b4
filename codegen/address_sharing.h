#pragma once
// Sharing of repeated address computations. The front end marks where the address code of a
// designator starts and hands the finished designator over. Code of four or more instructions
// is kept in a store of sequences: when the same sequence is written again it is replaced by a
// call of the stored one, and at the module end every stored sequence becomes a small routine
// "@@S<n>" that computes the address, keeps it in the run-time cell "_ADRCache_" and returns it
// in Z. Within one statement a repeated designator reloads the cached address instead of
// calling again. Sequences too short for a routine are copied back in line at the module end.

#include <cstdint>
#include <string>

#include "platform/text_file.h"

// What the run-time cell "_ADRCache_" holds. Valid: the address computed by sequence Index;
// Fresh: the cache has just been declared not valid.
struct TAddressCache {
  bool Valid = false;
  bool Fresh = true;
  uint16_t Index = 0;
  // Line of the assembly text where the cell was last filled: labels written after it make
  // the cell unusable, as the code there may be reached from elsewhere.
  size_t Line = 0;
  // Times the cache was declared not valid: a routine called since the mark.
  uint32_t Invalidations = 0;
};

extern TAddressCache AddressCache;

struct TAddressMark {
  uint32_t Lines = 0;       // line count of the assembly text at the mark
  int32_t InstrCount = 0;   // instruction count at the mark
  bool AddressMarkLocked = false; // a WITH field set the mark; it stays until cleared
  // The cache as it was at the mark. A designator that is replaced whole by a call or a reload
  // takes the code of the designators in its indexes with it, and their fills of the cell
  // with it: what the cell holds is then what it held at the mark.
  TAddressCache Cache;
};

extern TAddressMark AddressMark;

// One stored sequence: the indexes of its first and last line in AddressCodeList; First
// EmptySequence marks a slot spent on code that stayed in line.
struct TAddressSequence {
  int32_t First = 0;
  int32_t Last = 0;
};

inline constexpr int32_t EmptySequence = 0xFFFFFF;
inline constexpr uint16_t MaxAddressSequences = 1999;

struct TAddressSharingState {
  TAddressSequence Sequences[MaxAddressSequences + 2] = {};
  uint16_t SequenceCount = 0;
};

extern TAddressSharingState AddressSharing;

// The stored sequences, one line after the other with their leading TAB. It is the assembler's
// macro store as well, so it is emptied only at the start of a compile.
TTextLines& AddressCodeList();

// Empties the mark, the cache, the sequence table and the stored lines (start of a compile).
void ResetAddressMark();
// Unless locked, remembers where the address code of the current designator starts.
void MarkAddressCode();
// The designator is complete: its address code since the mark is shared with an earlier equal
// sequence or stored as a new one, and the address ends up on the run-time stack. force stores
// even short sequences.
void ShareAddressCode(bool force);
// The cell no longer holds a known address: the start of a statement, after a function call.
void InvalidateAddressCache();
// Module end: the stored sequences of four or more lines as routines, the short ones copied
// back in line; true when at least one routine was made, which then needs EmitAdrcExit.
bool EmitSharedAddressRoutines();
// The common exit of the routines: the address into Z and into "_ADRCache_", then return.
void EmitAdrcExit();
