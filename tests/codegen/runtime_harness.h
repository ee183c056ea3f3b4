#pragma once
// Runs generated code with the runtime library on the simavr ATmega328P: a main module made of
// the given body lines between a stack set-up and a final CLI; SLEEP, linked with Runtime.Asm
// (copies of the shipped Lib modules) through the real assembler and linker.

#include "support/simavr_harness.h"

#include <memory>
#include <string>
#include <vector>

struct TRuntimeRun {
  bool Built = false;
  std::string Messages; // the message panel, for failure output
  std::unique_ptr<TSimulatedAvr> Avr;
  bool Finished = false;
};

// The first lines of the main module (EXTERN lines and the like) come before the CODE line;
// body is the code run after the stack pointer is set to the end of RAM.
TRuntimeRun RunOnSimulator(const std::vector<std::string>& head, const std::vector<std::string>& body);

// Lines that store R16 to R19 and SREG at the data address and the four bytes after it.
std::vector<std::string> StoreResultLines(uint32_t address);
