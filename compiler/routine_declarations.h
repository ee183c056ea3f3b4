#pragma once
// Routine declarations: PROCEDURE and FUNCTION with an optional SHARE clause, the formal
// parameter list of a new heading, and the forward machinery that lets a heading declared
// FORWARD, or a routine heading of a unit interface, be completed by a later declaration of the
// same name (the completion keeps the heading's label, entries and exported names).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/block_parser.h"

constexpr int MaxForward = 500;

// What a heading left behind for its completion.
struct TForwardRecord {
  uint16_t BlockNumber = 0;       // the heading's BlockTable entry
  uint16_t FirstHeadingEntry = 0; // the routine's own entry; its parameters follow it
  uint16_t HeadingEntryCount = 0;
  uint16_t CurrentProcedure = 0;  // the routine that owned the heading's entries
  uint8_t Level = 0;              // the routine's block level
  bool ScopedNames = false;       // {#L} at the heading: the callers named the routine so
  bool Completed = false;
};

struct TForwardName {
  std::string Name;
  uint16_t Routine = 0; // identifier index
};

struct TRoutineDeclarationState {
  std::vector<TForwardName> ForwardNames;           // parallel to ForwardTable
  std::array<TForwardRecord, MaxForward> ForwardTable{};
};

extern TRoutineDeclarationState RoutineDeclarations;

// Forgets every forward heading (at the start of each compile).
void ResetRoutineDeclarations();

// PROCEDURE or FUNCTION in the declaration part of the block `context` describes; the current
// symbol is the keyword. Parses the routine one level deeper and writes its end code.
void ProcDeclaration(TBlockContext& context);
// The formal parameters of a new heading; the current symbol is "(". Returns their count.
uint8_t ParseParameterList(TBlockContext& context);
// The repeated parameter list of a forward completion, compared with the stored heading
// (DifferentFromForward on any difference); the current symbol is "(". Nothing is entered.
void ParseForwardParameterList(uint16_t firstHeadingEntry, uint16_t headingEntryCount,
                               TBlockContext& context);

// The COFF lines of a new heading's value parameters, once its end has shown whether the
// routine is EXTERNAL (another module holds the cells then, under other names).
void DescribeParameters(uint16_t routine);

// Records a heading to be completed later; TooManyForwards when 500 are recorded already.
void AddForward(const std::string& name, uint16_t routine, const TBlockContext& context);
// True with the routine's identifier index when a heading of that name (any case) for a block
// at `level` waits for its completion: one in the declaration part being read, since every
// heading of a block's declarations is completed before its body (a routine of the same name
// nested deeper is a routine of its own).
bool FindForward(const std::string& name, int level, uint16_t& routine);
// The same with the stored heading; `Block` restores its context from it and marks the
// heading completed.
bool FindForwardInfo(const std::string& name, int level, uint16_t& routine, TForwardRecord& record);
void MarkForwardCompleted(const std::string& name, int level);
// Stops the compile when a heading for a block at `level` was never completed; called where
// the declaration part that holds the headings ends.
void CheckForwardsCompleted(int level);
