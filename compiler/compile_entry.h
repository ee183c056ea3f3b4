#pragma once
// The compiler's one entry point: compiles a Pascal program or unit into its ".ASM" file (plus
// the ".TBL" dump and, for a unit, the ".QBI" interface file), and the module heading.

#include <cstdint>
#include <string>

// The module being compiled, as the heading gives it.
struct TModuleState {
  std::string ProgramName;       // identifier of the heading, upper case
  bool CompilingUnit = false;
  int32_t LinkCodeAddress = 0x10000000;     // LINK code value; $10000001 CODEADD; none $10000000
  int32_t LinkDataAddress = 0x10000000;     // LINK data value; $10000001 DATAADD
  int32_t ConstSectionAddress = 0xFFFFFF;   // PLACECONST or _CONSTSECTIONADDR; $FFFFFF none
  // Statistics the IDE prints after a compile (with CodeGen's counters).
  int32_t DynamicStackSize = 0;  // largest run-time stack need of a routine body
  bool StringsConcatenated = false; // the module concatenates strings
};

extern TModuleState Module;

// Compiles one source file. Raises ECompileError after the first compile error has been
// reported; other exceptions (a file that cannot be read) pass out unchanged. CodeSize and
// DataSize are set only after a successful compile.
void CompileFile(const std::string& fileName, int32_t& codeSize, int32_t& dataSize);
// The resets made before the source is loaded.
void ResetCompiler();
// Parses the module heading and the whole module.
void CompileProgram();
