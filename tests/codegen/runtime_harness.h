#pragma once
// Runs generated code with the runtime library on a simavr device (the ATmega328P unless told
// otherwise): a main module made of the given body lines between a stack set-up and a final
// CLI; SLEEP, linked with Runtime.Asm (copies of the shipped Lib modules) through the real
// assembler and linker.

#include "support/simavr_harness.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct TRuntimeRun {
  bool Built = false;
  std::string Messages; // the message panel, for failure output
  std::unique_ptr<TSimulatedAvr> Avr;
  bool Finished = false;
};

// The device the code runs on: simavr's name, the shipped device file, the end of its RAM (where
// the stack starts) and whether the project has the far-call option.
struct TRuntimeDevice {
  const char* Mcu;
  const char* DeviceFile;
  uint16_t RamEnd;
  bool FarCall;
};

inline void PrintTo(const TRuntimeDevice& device, std::ostream* os) { *os << device.Mcu; }

inline constexpr TRuntimeDevice Atmega328P{"atmega328p", "ATmega328P.inc", 0x08FF, true};
// No SPH, no CALL or JMP, 64 bytes of RAM from $60.
inline constexpr TRuntimeDevice Attiny13{"attiny13", "ATtiny13.inc", 0x009F, false};

// The first lines of the main module (EXTERN lines and the like) come before the CODE line;
// body is the code run after the stack pointer is set to the end of RAM.
TRuntimeRun RunOnSimulator(const std::vector<std::string>& head, const std::vector<std::string>& body,
                           const TRuntimeDevice& device = Atmega328P);

// Lines that store R16 to R19 and SREG at the data address and the four bytes after it.
std::vector<std::string> StoreResultLines(uint32_t address);
