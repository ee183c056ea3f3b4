#pragma once
// What the module heading says about the module being compiled, and the statistics of its
// compile; read by the scanner's error report, the unit interface and the code generator.

#include <cstdint>
#include <string>

#include "base/compile_record.h"

// The module being compiled, as the heading gives it.
struct TModuleState {
  std::string ProgramName;       // identifier of the heading, upper case
  bool CompilingUnit = false;
  bool CompilingProgram = false; // the heading was PROGRAM: a build compiles it every time
  // The files the compile read, kept in a unit's or procedure module's assembly text.
  TCompileRecord Record;
  int32_t LinkCodeAddress = 0x10000000;     // LINK code value; $10000001 CODEADD; none $10000000
  int32_t LinkDataAddress = 0x10000000;     // LINK data value; $10000001 DATAADD
  int32_t ConstSectionAddress = 0xFFFFFF;   // PLACECONST or _CONSTSECTIONADDR; $FFFFFF none
  // Statistics the IDE prints after a compile (with CodeGen's counters).
  int32_t DynamicStackSize = 0;  // largest run-time stack need of a routine body
  bool StringsConcatenated = false; // the module concatenates strings
};

extern TModuleState Module;
