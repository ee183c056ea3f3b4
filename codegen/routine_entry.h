#pragma once
// Routine frames, run-time stack reservations, interrupt vectors and interrupt entry and exit,
// and the numbers of the local "@@<n>" labels.

#include <cstdint>
#include <string>

// How a vector slot leads to its handler: a data word, an rjmp or a jmp.
enum TVectorKind : uint8_t { vkNoJmp = 0, vkShortJmp = 1, vkLongJmp = 2 };

void EmitProcEntry(uint16_t frameSize);
void EmitProcExit(uint16_t paramSize, uint16_t id);
// A function whose record or array result (not a string) is built in its frame: its exit copies
// the result into the function's static cell and hands the caller the cell's address in WA, as a
// function without a frame does, so that the module reserves that cell for it as well.
bool ReturnsStructureThroughCell(uint16_t id);
void EmitSubStack(uint16_t size, const std::string& comment);
// Before the arguments of a call of a nested routine with a frame: pushes the top of the frame
// `levelsOut` levels out from the caller (0: the caller's own), the routine's link.
void EmitPushFrameLink(int levelsOut);
// The place of a link for a callee that never reads it.
void EmitPushNoFrameLink();

// Where a routine declared ABSOLUTE stands in the code: its label takes the address or the
// label of the routine it names, and its register-usage block that routine's registers (every
// register for an address), so that its calls, a GLOBAL export and a unit's users find both.
void EmitAbsoluteRoutine(uint16_t id);

void NewLabel(uint16_t& n, std::string& text);
void PeekLabel(uint16_t& n, std::string& text);

void EmitVectorByName(const std::string& vector, const std::string& target, uint8_t kind);
void EmitVector(const std::string& vector, uint16_t id, uint8_t kind);

void EmitInterruptEntry(const std::string& block);
void EmitInterruptExit(const std::string& block);
// The register save and restore of an interrupt routine whose body runs in a frame, placed at
// line `at` of the assembly text, where the frame entry begins (see the definition).
void EmitFramedInterruptEntry(const std::string& block, size_t at);
void EmitEi();
void EmitDi();
