#pragma once
// The target device's names (I/O registers, bits, vectors, CPU constants) as labels of every
// module assembled from source: each ".EQU" line of the project's device definition file,
// whatever section it stands in, and the device name of its ".DEVICE" line.

#include <cstddef>

#include "base/line_text.h"

// Reads ExeDir + "lib/" + the project's device definition file into labels of the current
// module; a missing file only shows a message box.
void ReadDeviceEquates();
// Whether the project names a device definition file that ReadDeviceEquates finds.
bool DeviceEquatesFileExists();
// The next token of LineText.CurrentLine from pos (1-based) into AsmLine.CurrentToken: blanks and
// TABs separate tokens, ";" ends one, "=" is a token by itself. False when none is left.
bool DeviceEquateToken(size_t& pos);
