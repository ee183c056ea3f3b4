// The simulator harness itself, checked on a program built by the GNU AVR tools alone.
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Writes the source as p.s, then assembles, links and converts it to p.hex with avr-as, avr-ld and
// avr-objcopy. The steps are joined with &&, so a failing step skips the rest, and the result is
// true only when the whole chain exits with status 0.
bool BuildWithGnuTools(const TTempDir& dir, const std::string& source) {
  dir.Write("p.s", source);
  // Each file name is appended directly to this path, so the path must end in a separator.
  const std::string d = dir.Path();
  const std::string command = "avr-as -mmcu=atmega328p -o '" + d + "p.o' '" + d + "p.s' && avr-ld -o '" + d +
                              "p.elf' '" + d + "p.o' && avr-objcopy -O ihex '" + d + "p.elf' '" + d + "p.hex'";
  return std::system(command.c_str()) == 0;
}

// Sets SP to $08FF, stores $5A at $0100, copies EEPROM byte 1 to $0101, sends "OK" through UART0
// and ends with CLI; SLEEP.
const char* const kProgram = R"(
  ; SRAM, EEPROM and UART0 of an ATmega328P at 16 MHz
  ldi r16, 0x08
  out 0x3E, r16        ; SPH
  ldi r16, 0xFF
  out 0x3D, r16        ; SPL
  ldi r16, 0x5A
  sts 0x0100, r16
  ldi r16, 1
  out 0x21, r16        ; EEARL
  clr r16
  out 0x22, r16        ; EEARH
  sbi 0x1F, 0          ; EECR.EERE
  in r17, 0x20         ; EEDR
  sts 0x0101, r17
  ldi r16, 8
  sts 0xC4, r16        ; UBRR0L
  ldi r16, 0x08
  sts 0xC1, r16        ; UCSR0B.TXEN0
  ldi r18, 'O'
  rcall send
  ldi r18, 'K'
  rcall send
  ldi r20, 0x77
  cli
  sleep
send:
  lds r16, 0xC0        ; UCSR0A
  sbrs r16, 5          ; UDRE0
  rjmp send
  sts 0xC6, r18        ; UDR0
  ret
)";

} // namespace

TEST(SimavrHarness, RunsAProgramAndShowsItsEffects) {
  TTempDir dir;
  ASSERT_TRUE(BuildWithGnuTools(dir, kProgram));
  // The expectations below show what this image holds: 0x11 at EEPROM address 0 and 0xA7 at
  // address 1, which the program copies to $0101.
  dir.Write("e.hex", ":0200000011A746\r\n:00000001FF\r\n");

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(avr.Valid()) << avr.Error();
  ASSERT_TRUE(avr.LoadFlashHex(dir / "p.hex")) << avr.Error();
  ASSERT_TRUE(avr.LoadEepromHex(dir / "e.hex")) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished);
  EXPECT_EQ(avr.Data(0x100), 0x5A);
  EXPECT_EQ(avr.Data(0x101), 0xA7);
  EXPECT_EQ(avr.Register(20), 0x77);
  // Back at $08FF only if both RCALLs returned.
  EXPECT_EQ(avr.StackPointer(), 0x08FF);
  EXPECT_EQ(avr.UartOutput(), "OK");
  const std::vector<uint8_t> eeprom = avr.Eeprom();
  ASSERT_EQ(eeprom.size(), 1024u);
  EXPECT_EQ(eeprom[0], 0x11);
  // Address 2 lies outside the loaded image and keeps the erased value.
  EXPECT_EQ(eeprom[2], 0xFF);
}

TEST(SimavrHarness, EndlessLoopExhaustsTheBudget) {
  TTempDir dir;
  ASSERT_TRUE(BuildWithGnuTools(dir, "loop: rjmp loop\n"));
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(avr.LoadFlashHex(dir / "p.hex"));
  EXPECT_EQ(avr.Run(10000), TSimulatedAvr::TRunResult::BudgetExhausted);
  // The count may pass the budget, so only a lower bound is checked.
  EXPECT_GE(avr.Cycles(), 10000u);
  // A missing file yields false instead of stopping the test.
  EXPECT_FALSE(avr.LoadFlashHex(dir / "missing.hex"));
}
