#pragma once
// The target device's names (I/O registers, bits, vectors, CPU constants) as labels of every
// module assembled from source: each ".EQU" line of the project's device definition file,
// whatever section it stands in, and the device name of its ".DEVICE" line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/line_text.h"

// Reads ExeDir + "lib/" + the project's device definition file into labels of the current
// module; a missing file only shows a message box.
void ReadDeviceEquates();
// ExeDir + "lib/" + the project's device definition file; "" when the project names none.
std::string DeviceEquatesFile();
// Whether the project names a device definition file that ReadDeviceEquates finds.
bool DeviceEquatesFileExists();
// The next token of LineText.CurrentLine from pos (1-based) into AsmLine.CurrentToken: blanks and
// TABs separate tokens, ";" ends one, "=" is a token by itself. False when none is left.
bool DeviceEquateToken(size_t& pos);

// Compiled Pascal code and the runtime library push return addresses of 2 bytes and never set
// EIND: they run only on devices whose flash ends at or below this address (128 KB). A device
// with more flash takes 3-byte return addresses, and such a program fails at its first call.
constexpr int64_t MaxCompiledFlashEnd = 0x1FFFF;
// The refusal of compiled code for `device`, whose flash ends at `flashEnd` (above the limit).
std::string FlashTooLargeText(const std::string& device, int64_t flashEnd);

// The device file's names whose values are end addresses of its memories.
inline constexpr const char* DeviceEndNames[] = {"FLASHEND", "E2END", "RAMEND", "XRAMEND"};
// An end address is never negative (as a 32-bit number: its top bit is clear): "" when `value`
// can be the value of `name`, else why the device file (`fileName`) cannot be used.
std::string DeviceEndRefusal(const std::string& name, int32_t value, const std::string& fileName);
