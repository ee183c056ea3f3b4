#pragma once
// Every byte the assembler produces goes through here: the five segments with their location
// counters (state in AsmSegments, assembler_state.h), the code and EEPROM images filled in the
// final pass, the pairing of data bytes into program words, the object-file record per program
// word, relative branch offsets, and the segment directives.

#include <cstddef>
#include <cstdint>

// Stores one byte in the current segment (final pass only) and advances the counter.
void EmitByte(uint8_t b);
// One program word, low byte first, at an even address; completes a pending data byte first.
void EmitWord(uint16_t w);
// The second word of CALL, JMP, LDS and STS; the same as EmitWord.
void EmitSecondWord(uint16_t w);
// How many words from here on EmitWord places by its plain steps alone: in the code segment at
// an even address inside the code image, with no data byte pending, no line skipped or watched
// and no object records written. 0 when the next word needs more.
size_t PlainWordRoom();
// Places `count` words as that many EmitWord calls would, where PlainWordRoom() allows them.
void EmitPlainWords(const uint16_t* words, size_t count);
// A data byte: directly in DATA and E2DATA, paired into words in CODE, ABS and CONST.
void EmitDataByte(uint8_t b);
// Completes a pending data byte with a zero byte (segment switches, end of module).
void FlushPendingDataByte();
// Called before an instruction's handler: behind a pending data byte the instruction starts
// after the pad byte that completes it, so the line's address (its label, its branch offsets)
// is taken from there.
void StartInstructionLine();
// Where the next instruction will start: behind a pending data byte and its pad byte, at an
// even address in program memory (the line's address elsewhere).
int32_t NextInstructionAddress();

// The final pass records which module placed each byte of program memory, data memory and
// EEPROM (AsmSegments.CodeOwners and the like): a module that places a byte where another
// module placed one would overwrite its code or share its variables, and is an error naming
// both modules and the address. StartPlacementRecord begins the record with the final pass,
// EndPlacementRecord frees it when the build ends.
void StartPlacementRecord();
void EndPlacementRecord();
// Program memory from code-image position `position` on, written by the current module
// (LOAD), and data memory from `address` on, reserved by it (DS in DATA).
void PlaceCodeBytes(int64_t position, int64_t count);
void PlaceDataBytes(int32_t address, int64_t count);
// A line inside a false conditional block (or a dropped IFREF block) occupies no space and acts
// on nothing: no segment, counter, setting, definition, register set or module of the link.
// Its handler reads its operands as always and then asks this: true, with the line accepted,
// when the line is in such a block and the handler is to stop there.
bool AcceptedInFalseBlock();
// False, with the error reported, for a variable in DATA whose start nothing gives in a build: no
// LINK data part, no ORG and no RAMSTART in the device file.
bool DataStartKnown();

// The 7-bit (conditional branches) and 12-bit (RJMP/RCALL) word offsets from the byte address
// of the word after the branch to the target's byte address, left in AsmSegments.BranchOffset.
// False when the target is out of reach (BranchOffset12 wraps instead when ROM4K is set).
bool BranchOffset7(int32_t from, int32_t to);
bool BranchOffset12(int32_t from, int32_t to);

// Sets End of the current segment's current range to that segment's counter.
void CloseSegmentRange();
// Closes the current range of every segment with its own counter (end of a module, final pass).
void CloseAllSegmentRanges();

// A segment switch in two steps, as every segment directive makes it: LeaveSegment closes the
// range being left (final pass) and completes a pending data byte while the old segment is
// current; EnterSegment sets LocationCounter and the segment and opens or continues the new
// segment's range (final pass). The new location is taken between the two.
void LeaveSegment();
void EnterSegment(uint8_t segment, int32_t location);

// While AssemblerPass.ObjActive is set, EmitWord appends the 9-byte object record of every
// program word (CODE, ABS, CONST) to AssemblerPass.ObjFileBytes before the word's bytes:
// word address (24 bits, big-endian), the word (big-endian), SourceFileNumber - 1,
// SourceLineNumber + 1 (16 bits, big-endian), 0.

// The segment directives' handlers.
void AsmDirectiveCODE();
void AsmDirectiveCODESP();
void AsmDirectiveCONST();
void AsmDirectiveDATA();
void AsmDirectiveE2DATA();
void AsmDirectiveABS();
void AsmDirectiveORG();
void AsmDirectiveEND();
