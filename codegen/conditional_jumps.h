#pragma once
// The jumps of the control statements: the jump taken when a condition is false, the plain jump
// to a local "@@<n>" label and the return line of procedures.
//
// A condition that ends in a comparison (a boolean-call line, its RegAdd line and its push) is
// not pushed and tested again: the jump drops the push and branches on the flags the routine
// leaves, and a byte comparison becomes an inline compare, with an immediate operand when the
// right side was a literal.

#include <cstdint>
#include <string>

// The jump to label (its text, "@@<n>") taken when the condition on top of the operand stack is
// false. The operand stays; the caller drops it.
void EmitJumpIfFalse(const std::string& label);
// Deletes the last line of code of the assembly text n times (the line count is left as it is);
// the lines without code after it stay.
void DropTrailingLines(int n);
// Turns the "ldi R20,<k>" load of a byte comparison's right operand into "cpi R16,<k>" after the
// load of the left operand. False when it did; true when the caller must write "cp R16,R20".
bool FuseCompareImmediate();
// ".jmp @@<n>".
void EmitJumpToLabel(uint16_t n);
// "ret" and an empty line after it.
void EmitReturn();
