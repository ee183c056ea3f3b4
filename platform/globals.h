#pragma once
// State shared by the compiler, the assembler and the IDE. One instance, reset by its owners.

#include <stdexcept>
#include <string>
#include <vector>

// The project's options, one flag per project-file key; copied from the project at every
// compile and build.
struct TOptionFlags {
  bool IncludePAS = false;   // Pascal source as comments in the assembly text
  bool WriteSym = false;     // symbol file
  bool Tiny = false;         // structures under 256 bytes
  bool LowStructures = false;// structures in the first 256 bytes of RAM
  bool SmallStack = false;   // 8-bit stack pointer
  bool HasMult = false;      // hardware multiplier
  bool HasFarCall = false;   // call/jmp instructions
  bool ROM4K = false;        // 8K ROM with a 12-bit program counter
  bool SwapBytes = false;    // byte-swapped binary output
  bool NoConst = false;      // no CONST section
  bool COFFEnabled = false;  // COFF file
  bool OBJEnabled = false;   // object file
};

struct TSharedGlobals {
  // Name on the ".DEVICE" line of the device definition file.
  std::string DeviceName;
  // Base name of the ROM and HEX files.
  std::string OutputFileName;
  // 0 project name, 1 project folder with trailing separator, 2 target label,
  // 3 device definition file, 4.. sources in link order.
  std::vector<std::string> ProjectList;
  TOptionFlags Options;
};

extern TSharedGlobals Globals;

// Raised by the compiler after it has reported its first error.
class ECompileError : public std::runtime_error {
public:
  ECompileError() : std::runtime_error("Error Occured") {}
};
