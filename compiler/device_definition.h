#pragma once
// The device definition file: the target's I/O registers, register bits, interrupt vectors and
// CPU constants as ".EQU" lines under section heads. The compiler makes each definition a
// predeclared identifier "_" + name (and "__" + name for a bit's mask).

#include <string>
#include <vector>

#include "front/device_state.h"

// The device definition file of the project: ExeDir + "Lib/" + the file name of its
// ProjectDeviceFile(); "" when the project names none.
std::string DeviceDefinitionPath();

// Reads the project's device definition file and appends its entries to block 1 (level 0).
// InvalidDeviceFile when the file does not exist. Sets Globals.DeviceName ("Unknown" until a
// ".DEVICE" line), DeviceDefinition.AdvancedLpm and DeviceDefinition.DeviceDefBase.
void ReadDeviceDefinition();
// The same for the lines of a file already loaded.
void ReadDeviceDefinitionLines(const std::vector<std::string>& lines);
