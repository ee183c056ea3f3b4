#pragma once
// The GNU binutils for AVR as an independent oracle for instruction words.

#include <cstdint>
#include <string>
#include <vector>

// True when avr-as, avr-ld and avr-objcopy can be run.
bool GnuAvrToolsAvailable();

// Assembles GNU-syntax lines for the ATmega2560 family (-mmcu=avr6), links them with the text
// section at `textBase` (so relative branches are resolved) and returns the words of the text
// section, low byte first. On failure returns false and leaves the tools' messages in
// `diagnostics`.
bool AssembleWithGnu(const std::vector<std::string>& lines, uint32_t textBase,
                     std::vector<uint16_t>& words, std::string& diagnostics);

// "0x" and four upper-case hexadecimal digits, for readable failure messages.
std::string HexWord(uint16_t word);
