#pragma once
// Runs built images on the simavr AVR simulator: a program ends by sleeping with interrupts
// disabled (CLI then SLEEP); the test then reads SRAM, registers, EEPROM and what UART0 sent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct avr_t;

class TSimulatedAvr {
public:
  enum class TRunResult { Finished, Crashed, BudgetExhausted };

  // mcu as simavr names it ("atmega328p"); frequency in Hz.
  explicit TSimulatedAvr(const std::string& mcu, uint32_t frequency = 16000000);
  ~TSimulatedAvr();
  TSimulatedAvr(const TSimulatedAvr&) = delete;
  TSimulatedAvr& operator=(const TSimulatedAvr&) = delete;

  bool Valid() const { return avr_ != nullptr; }
  // Loads an Intel HEX file into flash (addresses as in the file) or into the EEPROM. False
  // with Error() set when the file cannot be read or does not fit.
  bool LoadFlashHex(const std::string& fileName);
  bool LoadEepromHex(const std::string& fileName);
  // Fills the SRAM (every data address after the I/O space) with value, as a chip's RAM holds
  // anything at power-up, before a run that must not rely on zeroed memory.
  void FillSram(uint8_t value);
  // Runs from the current state until the program sleeps with interrupts off, the core
  // crashes, or cycleBudget more cycles have passed.
  TRunResult Run(uint64_t cycleBudget);

  uint8_t Register(int r) const;
  // A byte of the data space (registers, I/O, then SRAM) at its data address.
  uint8_t Data(uint32_t address) const;
  uint16_t DataWord(uint32_t address) const; // low byte first
  uint16_t StackPointer() const;
  uint32_t ProgramCounter() const;
  uint64_t Cycles() const;
  std::vector<uint8_t> Eeprom() const;
  const std::string& UartOutput() const { return uart_; }
  const std::string& Error() const { return error_; }

private:
  uint8_t* EepromMemory() const;
  static void OnUartByte(struct avr_irq_t* irq, uint32_t value, void* param);
  avr_t* avr_ = nullptr;
  std::string uart_;
  std::string error_;
};
