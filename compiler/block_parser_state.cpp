#include "compiler/block_parser.h"

TBlockParserState BlockState;

void ResetBlockParser() {
  BlockState = TBlockParserState{};
}
