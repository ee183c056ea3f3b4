#pragma once
// The runtime-library routines that generated code calls, and the forms of those calls. The
// routines live in the library modules the linker adds; the assembler upper-cases every line,
// so names that differ only in case are one routine.

#include "codegen/runtime_names.h"

#include <string>

// ".call <name>", its EXTERN entry and, with register tracking on, its RegAdd line.
void EmitRuntimeDotCall(const std::string& name);
// ".jmp <name>" and its EXTERN entry; withRegAdd adds the RegAdd line as a call would.
void EmitRuntimeJump(const std::string& name, bool withRegAdd);
