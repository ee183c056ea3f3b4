#pragma once
// The compiler's one entry point: compiles a Pascal program or unit into its ".ASM" file (plus
// the ".TBL" dump and, for a unit, the ".QBI" interface file), and the module heading.

#include <cstdint>
#include <string>

#include "front/module_state.h"

// Compiles one source file. Raises ECompileError after the first compile error has been
// reported; other exceptions (a file that cannot be read) pass out unchanged. CodeSize and
// DataSize are set only after a successful compile.
void CompileFile(const std::string& fileName, int32_t& codeSize, int32_t& dataSize);
// The resets made before the source is loaded.
void ResetCompiler();
// Parses the module heading and the whole module.
void CompileProgram();
