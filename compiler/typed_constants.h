#pragma once
// Typed constants: initialised data in program memory (CONST) or the EEPROM (E2CONST), and the
// value-less EXTERNAL form that unit interfaces carry.

#include <cstdint>

#include "compiler/block_parser.h"

// Reads the type and value of the typed constant entered as `id`; CurrentSymbol is the ":".
// The caller has opened the segment and written the label.
void ParseTypedConstant(uint16_t id, TBlockContext& context);
