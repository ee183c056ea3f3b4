#pragma once
// What the compiler took from the device definition file, for the code generator.

#include <cstdint>
#include <string>

struct TDeviceDefinitionState {
  std::string DeviceDefinitionFile; // the file read by the last compile
  bool AdvancedLpm = false;         // the device has LPM Rd,Z+ (".CODEDEF" ADVANCEDLPM > 0)
  uint16_t DeviceDefBase = 0;       // LastIdentifier before the first device entry
  // Definitions read without making an entry (a value out of its section's range or one that
  // cannot be evaluated); not shown to the user.
  int DroppedDefinitions = 0;
};

extern TDeviceDefinitionState DeviceDefinition;
