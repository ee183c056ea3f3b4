#pragma once
// The block parser: the main program or unit (level 1) and every routine (level 2 and deeper):
// the rest of a routine heading, the clauses after it (VECTOR, ABSOLUTE, GLOBAL, EXTERNAL,
// FORWARD), the unit keywords INTERFACE, USES and IMPLEMENTATION, the declaration sections and
// the statement body with its entry label and exit. Also the parser's error convention: the
// first error ends the compile, so nothing is ever skipped.

#include <array>
#include <cstdint>

#include "front/compile_errors.h"
#include "front/symbol_reader.h"

// The state of one Block invocation; the declaration and statement parsers receive it by
// reference.
struct TBlockContext {
  TSymbolSet Fsys;               // follow symbols given by the caller
  bool IsFunction = false;
  int Level = 1;                 // 1 for the program or unit, at most 7
  uint16_t ExitLabel = 0;        // label number of the routine; 0 at level 1
  uint16_t RoutineIndex = 0;     // identifier entry of the routine
  uint16_t BlockNumber = 0;      // BlockTable entry of the block
  uint16_t FirstHeadingEntry = 0;// the routine's own entry
  uint16_t HeadingEntryCount = 0;// identifiers the heading entered (parameters, RESULT)
  int32_t OffsetCounter = 5;     // next offset handed to a parameter or variable
  uint16_t FrameBytes = 0;       // run-time stack bytes of parameters and frame variables
  uint16_t LocalBytes = 0;       // bytes of the block's own variables
  uint16_t ResultSize = 0;       // size of the function result; 0 for a procedure
  uint16_t OwnStackNeed = 0;     // FrameBytes + ResultSize under {#K+}, else 0
  bool NoBody = false;           // the routine has no body here
  uint16_t ExitFrameBytes = 0;   // FrameBytes at the body under {#K+}, for the exit code
};

struct TBlockParserState {
  uint16_t ShareAreaSize = 0; // bytes the function results of a level-2 routine share
  // The last routine body began with a frame on the run-time stack, so its exit must remove it
  // whatever {#K} says by the end of the body.
  bool FrameOpened = false;
  // The block whose statements are being compiled, for the calls in them: the caller's frame
  // size and stack estimate. Null outside a body.
  TBlockContext* Context = nullptr;
  // Line of the assembly text where the frame entry of the routine body being compiled begins,
  // and whether an INTERRUPT_ENTRY has put the register save there already: the handler's
  // INTERRUPT_EXIT then leaves through the frame's exit.
  size_t FrameEntryLine = 0;
  bool InterruptFrameWrapped = false;
};

extern TBlockParserState BlockState;

void ResetBlockParser();

// Parses one block from the symbol after the routine's name (at level 1 from the ";" of the
// module heading) to its end.
void Block(const TSymbolSet& fsys, bool isFunction, int level, uint16_t exitLabel, bool& noBody,
           uint16_t& exitFrameBytes);

// Reports `error` unless the current symbol is in `accepted`.
void TestSymbol(const TSymbolSet& accepted, const TSymbolSet& follow, Err error);
// Reports `error`; the compile ends there.
[[noreturn]] void SkipTo(const TSymbolSet& symbols, Err error);
// ";" (ExpectedSemicolon), then a symbol that may start the next declaration (IncorrectlyUsedSymbol).
void TestSemicolon(const TBlockContext& context);
// What may follow a declaration: another name, a section word, a routine, BEGIN, IMPLEMENTATION
// and, at the level of a unit, the END of the unit.
TSymbolSet DeclarationFollowers(const TBlockContext& context);
