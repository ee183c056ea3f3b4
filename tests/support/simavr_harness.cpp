#include "support/simavr_harness.h"

#include <simavr/avr_eeprom.h>
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_hex.h>
#include <simavr/sim_io.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace {

// Keeps simavr's console chatter out of the test output; errors still reach stderr.
void QuietLogger(avr_t*, const int level, const char* format, va_list ap) {
  if (level <= LOG_ERROR) std::vfprintf(stderr, format, ap);
}

struct TChunks {
  ihex_chunk_p chunks = nullptr;
  int count = -1;
  ~TChunks() {
    if (chunks) free_ihex_chunks(chunks);
  }
};

} // namespace

TSimulatedAvr::TSimulatedAvr(const std::string& mcu, uint32_t frequency) {
  avr_global_logger_set(QuietLogger);
  avr_ = avr_make_mcu_by_name(mcu.c_str());
  if (!avr_) {
    error_ = "simavr has no model " + mcu;
    return;
  }
  avr_init(avr_);
  avr_->frequency = frequency;
  avr_->log = LOG_ERROR;

  // Take UART0's bytes as they are sent, and keep them off the console.
  uint32_t flags = 0;
  avr_ioctl(avr_, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
  flags &= ~AVR_UART_FLAG_STDIO;
  avr_ioctl(avr_, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
  if (avr_irq_t* out = avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT))
    avr_irq_register_notify(out, OnUartByte, this);
}

TSimulatedAvr::~TSimulatedAvr() {
  if (!avr_) return;
  avr_terminate(avr_);
  // avr_terminate releases the core's buffers but not the instance itself.
  std::free(avr_);
}

void TSimulatedAvr::OnUartByte(avr_irq_t*, uint32_t value, void* param) {
  static_cast<TSimulatedAvr*>(param)->uart_ += static_cast<char>(value & 0xFF);
}

bool TSimulatedAvr::LoadFlashHex(const std::string& fileName) {
  if (!avr_) return false;
  TChunks chunks;
  chunks.count = read_ihex_chunks(fileName.c_str(), &chunks.chunks);
  if (chunks.count < 0) {
    error_ = "cannot read " + fileName;
    return false;
  }
  for (int i = 0; i < chunks.count; ++i) {
    const ihex_chunk_t& chunk = chunks.chunks[i];
    if (uint64_t{chunk.baseaddr} + chunk.size > uint64_t{avr_->flashend} + 1) {
      error_ = fileName + " does not fit the flash";
      return false;
    }
    avr_loadcode(avr_, chunk.data, chunk.size, chunk.baseaddr);
  }
  return true;
}

bool TSimulatedAvr::LoadEepromHex(const std::string& fileName) {
  uint8_t* eeprom = EepromMemory();
  if (!eeprom) {
    error_ = "the model has no EEPROM";
    return false;
  }
  TChunks chunks;
  chunks.count = read_ihex_chunks(fileName.c_str(), &chunks.chunks);
  if (chunks.count < 0) {
    error_ = "cannot read " + fileName;
    return false;
  }
  for (int i = 0; i < chunks.count; ++i) {
    const ihex_chunk_t& chunk = chunks.chunks[i];
    if (uint64_t{chunk.baseaddr} + chunk.size > uint64_t{avr_->e2end} + 1) {
      error_ = fileName + " does not fit the EEPROM";
      return false;
    }
    std::copy(chunk.data, chunk.data + chunk.size, eeprom + chunk.baseaddr);
  }
  return true;
}

// simavr's own EEPROM ioctls refuse a transfer that reaches the last byte, so the harness works
// on the model's memory, which the read ioctl hands out when asked for no copy.
uint8_t* TSimulatedAvr::EepromMemory() const {
  if (!avr_) return nullptr;
  avr_eeprom_desc_t desc{nullptr, 0, 0};
  avr_ioctl(avr_, AVR_IOCTL_EEPROM_GET, &desc);
  return desc.ee;
}

TSimulatedAvr::TRunResult TSimulatedAvr::Run(uint64_t cycleBudget) {
  if (!avr_) return TRunResult::Crashed;
  const uint64_t limit = avr_->cycle + cycleBudget;
  for (;;) {
    const int state = avr_run(avr_);
    if (state == cpu_Done) return TRunResult::Finished;
    if (state == cpu_Crashed) return TRunResult::Crashed;
    if (avr_->cycle >= limit) return TRunResult::BudgetExhausted;
  }
}

void TSimulatedAvr::FillSram(uint8_t value) {
  if (avr_ == nullptr)
    return;
  for (uint32_t address = uint32_t{avr_->ioend} + 1; address <= avr_->ramend; ++address)
    avr_->data[address] = value;
}

uint8_t TSimulatedAvr::Register(int r) const { return avr_ && r >= 0 && r < 32 ? avr_->data[r] : 0; }

uint8_t TSimulatedAvr::Data(uint32_t address) const {
  return avr_ && address <= avr_->ramend ? avr_->data[address] : 0;
}

uint16_t TSimulatedAvr::DataWord(uint32_t address) const {
  return static_cast<uint16_t>(Data(address) | Data(address + 1) << 8);
}

uint16_t TSimulatedAvr::StackPointer() const { return static_cast<uint16_t>(Data(0x5D) | Data(0x5E) << 8); }

uint32_t TSimulatedAvr::ProgramCounter() const { return avr_ ? avr_->pc : 0; }

uint64_t TSimulatedAvr::Cycles() const { return avr_ ? avr_->cycle : 0; }

std::vector<uint8_t> TSimulatedAvr::Eeprom() const {
  const uint8_t* eeprom = EepromMemory();
  if (!eeprom) return {};
  return std::vector<uint8_t>(eeprom, eeprom + avr_->e2end + 1);
}

// simavr keeps its interrupt lines and some loader buffers until the process ends; those are its
// own and not what the sanitizer runs are looking for.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsimavr.so\n"; }
