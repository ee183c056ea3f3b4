#pragma once
// IN with a constant set: the element on top of the operand stack is tested against the table
// of ranges that the parser writes under the returned local label.

#include <cstdint>

// Writes the test and enters its BOOLEAN result; n: the label number of the table.
void EmitInConstSet(uint16_t& n);
