#pragma once
// Assembler errors by number. Only the first error of a run is shown; it sets the stop flag
// (AssemblerPass.AsmErrorRaised) that ends every loop of the assembler. Nothing is raised.

#include <cstdint>
#include <string>

// The text of error `code` (0..34, 100, 101); errors 100 and 101 take their detail from
// Globals.AsmErrorText, 2 and 15 the last term read, 3 the line's label.
std::string AsmErrorMessage(uint16_t code);
// Reports error `code` unless one was already reported in this run.
void AsmError(uint16_t code);
