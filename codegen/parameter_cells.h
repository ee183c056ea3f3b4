#pragma once
// The static cells of a routine's parameters (those not in a frame) are filled one argument
// after the other before the call. A call made while a later argument is computed may run the
// routine, or reuse its cells, before that call: the cells filled so far are then kept on the
// run-time stack around the argument's code and filled again after it.

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes a parameter's static cell holds: an address for a VAR parameter, else its value.
uint16_t ParameterCellBytes(uint16_t formal);

// Inserts, at line `at` of the assembly text (where the argument's code begins), the code that
// pushes the cells of `formals`. It changes R0, R22, R24 and R25 only, so that the code after
// it finds every other register as that code was written for. Line numbers held on the text
// after `at` move with their lines.
void InsertParameterCellSave(size_t at, const std::vector<uint16_t>& formals);
// Pops what InsertParameterCellSave pushed back into the cells, once the argument is passed.
void EmitParameterCellRestore(const std::vector<uint16_t>& formals);
