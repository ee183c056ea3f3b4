#pragma once
// Routine frames, run-time stack reservations, interrupt vectors and interrupt entry and exit,
// and the numbers of the local "@@<n>" labels.

#include <cstdint>
#include <string>

// How a vector slot leads to its handler: a data word, an rjmp or a jmp.
enum TVectorKind : uint8_t { vkNoJmp = 0, vkShortJmp = 1, vkLongJmp = 2 };

void EmitProcEntry(uint16_t frameSize);
void EmitProcExit(uint16_t paramSize, uint16_t id);
void EmitSubStack(uint16_t size, const std::string& comment);
// Before the arguments of a call of a nested routine with a frame: pushes the top of the frame
// `levelsOut` levels out from the caller (0: the caller's own), the routine's link.
void EmitPushFrameLink(int levelsOut);

void NewLabel(uint16_t& n, std::string& text);
void PeekLabel(uint16_t& n, std::string& text);

void EmitVectorByName(const std::string& vector, const std::string& target, uint8_t kind);
void EmitVector(const std::string& vector, uint16_t id, uint8_t kind);

void EmitInterruptEntry(const std::string& block);
void EmitInterruptExit(const std::string& block);
void EmitEi();
void EmitDi();
