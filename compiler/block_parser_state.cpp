/*
 * Defines the block parser's shared state, and a reset that returns it and FrameLevels to their
 * default values.
 */
#include "compiler/block_parser.h"

#include "codegen/asm_names.h"

TBlockParserState BlockState;

void ResetBlockParser() {
  BlockState = TBlockParserState{};
  FrameLevels = TFrameLevels{};
}
