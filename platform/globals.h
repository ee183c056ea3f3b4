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
  // The project's fixed entries (TProjectEntry), then its sources in link order.
  std::vector<std::string> ProjectList;
  TOptionFlags Options;
};

extern TSharedGlobals Globals;

// The fixed entries of ProjectList and of the linker's working copy of it; the sources follow
// in link order from FirstSourceEntry on.
enum TProjectEntry : size_t {
  ProjectNameEntry,   // the project's name, the project file's name without its extension
  ProjectFolderEntry, // the project folder, with a trailing separator
  TargetLabelEntry,   // shown on the project tab, read by nothing else
  DeviceFileEntry,    // the device definition file's name
  FirstSourceEntry,
};

// An entry of a project list; empty when the list does not reach it.
const std::string& ProjectEntry(const std::vector<std::string>& list, TProjectEntry entry);

// The entries of Globals.ProjectList by name.
inline const std::string& ProjectName() { return ProjectEntry(Globals.ProjectList, ProjectNameEntry); }
inline const std::string& ProjectFolder() { return ProjectEntry(Globals.ProjectList, ProjectFolderEntry); }
inline const std::string& ProjectDeviceFile() { return ProjectEntry(Globals.ProjectList, DeviceFileEntry); }

// Raised by the compiler after it has reported its first error.
class ECompileError : public std::runtime_error {
public:
  ECompileError() : std::runtime_error("Error Occured") {}
};
