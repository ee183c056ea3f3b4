#pragma once
// The end of a module's assembly text: the CONST section with the string constants, the DATA
// section with storage, DEF and EQU lines for every variable, the WITH pointer cells and
// "END"; and the data-line writers the typed constants use.

#include <cstdint>
#include <string>

void FinishModule();
void EmitConstSection();
void EmitVariableStorage(uint16_t id, uint16_t size, bool isE2);
void EmitWithPointers();

// One data line of the given size: "DB", a three-byte "DB", "DW" or "DL"; other sizes nothing.
void EmitDataConst(uint16_t size, int32_t value);
// "DCA @<asmname>" for a routine, "DW <asmname>" for anything else.
void EmitAddressData(uint16_t id);
// The characters of s, at most max of them, as "DB" lines; padded with "DS" to max when max is
// below 256.
void EmitStringData(const std::string& s, uint16_t max);
// The first `declared` characters of s, then "DS" up to `declared`.
void EmitStringDataPadded(const std::string& s, uint16_t declared);
