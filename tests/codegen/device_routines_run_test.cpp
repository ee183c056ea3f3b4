// The ordinal functions, NOT, INC and DEC, the casts and swaps, the EEPROM routines and the I/O
// and memory bits run on the simulated ATmega328P with the runtime library: results are checked
// against the host's arithmetic, the EEPROM against the simulator's EEPROM and the I/O bits
// against the simulator's registers.
#include "codegen/device_routines.h"
#include "codegen/not_operators.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/ordinal_functions.h"
#include "codegen_fixture.h"
#include "codegen_run.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Each value case uses two slots from here, one computed and one literal. The test asserts that
// the slots stay below VariableBase.
constexpr uint16_t SlotBase = 0x0300; // results, 4 bytes a case
constexpr uint16_t VariableBase = 0x0600; // variables addressed by number
constexpr uint16_t DataBase = 0x0100;     // the DATA segment's first label

// Both sides of every comparison go through this, so a failure prints eight hex digits with a
// dollar sign.
std::string Hex32(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "$%08X", value);
  return buffer;
}

// One to three bytes give $FF, $FFFF or $FFFFFF. Four or more give all ones, because shifting a
// 32-bit 1 by 32 would be undefined.
uint32_t Mask(int bytes) { return bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1; }

// Reads little-endian, so bytes 11 22 33 44 read back as $44332211. The top byte is widened before
// its 24-bit shift.
uint32_t ReadLong(const TSimulatedAvr& avr, uint32_t address) {
  return avr.Data(address) | avr.Data(address + 1) << 8 | avr.Data(address + 2) << 16 |
         static_cast<uint32_t>(avr.Data(address + 3)) << 24;
}

class DeviceRoutineRun : public CodeGenTest {
protected:
  // Outside a routine there is no register-usage block for the RegAdd lines to name.
  void SetUp() override {
    CodeGenTest::SetUp();
    // No register tracking, so the routines write no RegAdd lines.
    Directives.RegTrack = false;
    // Written before the fixture's stack set-up lines, so every emitted routine runs after them.
    EmitRawLine("\tLink 0,0100H");
    for (const std::string& line : StackSetupLines())
      EmitRawLine(line);
  }

  // The value enters on the run-time stack (computed) or as a literal.
  static void EnterValue(uint32_t value, TOperandClass cls, bool literal) {
    // A literal enters as a Number-class operand with no code written. The Integer class is
    // sign-extended from 16 bits, so 0xFFFF enters as -1, not 65535.
    if (literal) {
      int32_t v = static_cast<int32_t>(value);
      if (cls == OperandClass::Integer)
        v = static_cast<int16_t>(value);
      PushOperand(v, 0, OperandClass::Number, OperandKind::Literal, 0);
      return;
    }
    // A computed value loads all 32 bits into WA. Then only the class's width is pushed: BA for
    // Byte, LA for Long, WA for Word and Integer.
    EmitLine(".LDLI WA," + Hex32(value));
    if (cls == OperandClass::Byte)
      EmitTagged(LineTag::PushBA, ".PushBA");
    else if (cls == OperandClass::Long)
      EmitTagged(LineTag::PushLA, ".PushLA");
    else
      EmitTagged(LineTag::PushWA, ".PushWA");
    // Registers the pushed value as the operand-stack entry of its class, so the routine under
    // test pops it.
    PushOperand(0, 0, cls, OperandKind::OnStack, 0);
  }
  // The top operand's four bytes into the slot.
  static void StoreTop(uint32_t address) {
    // The result is loaded as a long, whatever its class. R16 is stored first, at the lowest
    // address, where ReadLong takes the low byte.
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    for (int i = 0; i < 4; ++i)
      EmitLine("sts " + std::to_string(address + i) + ",R" + std::to_string(16 + i));
  }
  // Stores the bytes at a data address.
  static void Poke(uint32_t address, const std::vector<uint8_t>& bytes) {
    // Each byte goes through R24 at run time, in program order. Later emitted code therefore sees
    // these values.
    for (size_t i = 0; i < bytes.size(); ++i) {
      EmitLine("ldi R24," + std::to_string(bytes[i]));
      EmitLine("sts " + std::to_string(address + i) + ",R24");
    }
  }
  // The address on the run-time stack, as PushAddressInZ leaves it.
  static void EnterComputedAddress(uint32_t address) {
    // Leaves the address in Z and pushes it as a Word operand on the stack. The INC, DEC and
    // EEPROM routines take their address from there.
    EmitLine(".ldwi Z," + std::to_string(address));
    EmitTagged(LineTag::PushZ, ".PushZ");
    PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
  }
  // Level 1 variables get labels of the form M|name. Those labels are the ones defined in Run's
  // data lines.
  uint16_t Variable(const std::string& name, TTypeCode typ) {
    Add(name, ikVariable, typ).Lev = 1;
    return Last();
  }
  // The operand names the variable itself, so the routine loads its address as a constant.
  static void EnterAddressOf(uint16_t id) { PushOperand(id, 0, OperandClass::Address, OperandKind::Variable, 0); }

  // cli and sleep end execution after the emitted code. The data and segment lines follow, then
  // END. Returns whatever BuildAndRun reports.
  bool Run(TSimulatedAvr& avr, const std::vector<std::string>& data = {}) {
    EmitRawLine("\tcli");
    EmitRawLine("\tsleep");
    for (const std::string& line : data)
      EmitRawLine(line);
    EmitRawLine("\tEND");
    return BuildAndRun(avr);
  }
};

// Value holds the argument's raw bits in its class's width. Emit applies the routine to the top
// operand. Only the low ResultBytes of the stored result are compared with Expected.
struct TValueCase {
  std::string Name;
  std::function<void()> Emit;
  TOperandClass Class;
  uint32_t Value;
  uint32_t Expected;
  int ResultBytes;
};

const TOperandClass B = OperandClass::Byte, W = OperandClass::Word, I = OperandClass::Integer,
                    L = OperandClass::Long;

// Captures the type and the function number by value, so each case's callable stays valid after
// this returns.
std::function<void()> Ordinal(TTypeCode typ, uint16_t number) {
  return [=] { EmitOrdinalFunction(typ, number); };
}

// Every case runs twice: its argument computed on the run-time stack and as a literal.
TEST_F(DeviceRoutineRun, OrdinalFunctionsNotCastsAndSwapsAtTheBoundaries) {
  using O = TValueCase;
  namespace F = OrdinalFunction;
  // The cases sit at the edges of each type. ABS of shortint -128 gives 128, which needs two
  // result bytes. ABS of integer -32768 stays $8000. -300 enters as $FED4, since 65536 - 300 =
  // 65236 = $FED4. The ASBYTE, ASWORD and ASLONGINT cases check all four bytes, so the upper bytes
  // must be zero: ASWORD of $F0 must store $000000F0.
  const std::vector<O> cases = {
      O{"ABS shortint -128", Ordinal(tyShortInt, F::Abs), B, 0x80, 128, 2},
      O{"ABS shortint -1", Ordinal(tyShortInt, F::Abs), B, 0xFF, 1, 2},
      O{"ABS shortint 127", Ordinal(tyShortInt, F::Abs), B, 0x7F, 127, 2},
      O{"ABS shortint 0", Ordinal(tyShortInt, F::Abs), B, 0, 0, 2},
      O{"ABS integer -32768", Ordinal(tyInteger, F::Abs), I, 0x8000, 0x8000, 2},
      O{"ABS integer -300", Ordinal(tyInteger, F::Abs), I, 0xFED4, 300, 2},
      O{"ABS integer 32767", Ordinal(tyInteger, F::Abs), I, 0x7FFF, 0x7FFF, 2},
      O{"ABS longint min", Ordinal(tyLongInt, F::Abs), L, 0x80000000, 0x80000000, 4},
      O{"ABS longint -70000", Ordinal(tyLongInt, F::Abs), L, static_cast<uint32_t>(-70000), 70000, 4},
      O{"ABS longint max", Ordinal(tyLongInt, F::Abs), L, 0x7FFFFFFF, 0x7FFFFFFF, 4},
      O{"ABS single -4.0", Ordinal(tyReal, F::Abs), L, 0xC3800000, 0x43800000, 4},
      O{"ABS byte 255", Ordinal(tyByte, F::Abs), B, 255, 255, 1},
      O{"ABS word max", Ordinal(tyWord, F::Abs), W, 0xFFFF, 0xFFFF, 2},
      O{"ODD byte 0", Ordinal(tyByte, F::Odd), B, 0, 0, 1},
      O{"ODD byte 255", Ordinal(tyByte, F::Odd), B, 255, 1, 1},
      O{"ODD shortint -128", Ordinal(tyShortInt, F::Odd), B, 0x80, 0, 1},
      O{"ODD word 256", Ordinal(tyWord, F::Odd), W, 0x0100, 0, 1},
      O{"ODD integer -1", Ordinal(tyInteger, F::Odd), I, 0xFFFF, 1, 1},
      O{"ODD longint", Ordinal(tyLongInt, F::Odd), L, 0x80000001, 1, 1},
      O{"ODD char", Ordinal(tyChar, F::Odd), B, 'A', 1, 1},
      O{"CHR word", Ordinal(tyWord, F::Chr), W, 0x0141, 0x41, 1},
      O{"CHR longint", Ordinal(tyLongInt, F::Chr), L, 0x12345678, 0x78, 1},
      O{"SUCC byte 255", Ordinal(tyByte, F::Succ), B, 255, 0, 1},
      O{"SUCC char", Ordinal(tyChar, F::Succ), B, 'A', 'B', 1},
      O{"SUCC shortint 127", Ordinal(tyShortInt, F::Succ), B, 0x7F, 0x80, 1},
      O{"SUCC shortint -1", Ordinal(tyShortInt, F::Succ), B, 0xFF, 0, 1},
      O{"SUCC word max", Ordinal(tyWord, F::Succ), W, 0xFFFF, 0, 2},
      O{"SUCC word 255", Ordinal(tyWord, F::Succ), W, 0x00FF, 0x0100, 2},
      O{"SUCC integer max", Ordinal(tyInteger, F::Succ), I, 0x7FFF, 0x8000, 2},
      O{"SUCC integer -1", Ordinal(tyInteger, F::Succ), I, 0xFFFF, 0, 2},
      O{"SUCC longint max", Ordinal(tyLongInt, F::Succ), L, 0x7FFFFFFF, 0x80000000, 4},
      O{"SUCC longint -1", Ordinal(tyLongInt, F::Succ), L, 0xFFFFFFFF, 0, 4},
      O{"PRED byte 0", Ordinal(tyByte, F::Pred), B, 0, 255, 1},
      O{"PRED shortint -128", Ordinal(tyShortInt, F::Pred), B, 0x80, 0x7F, 1},
      O{"PRED shortint 0", Ordinal(tyShortInt, F::Pred), B, 0, 0xFF, 1},
      O{"PRED word 0", Ordinal(tyWord, F::Pred), W, 0, 0xFFFF, 2},
      O{"PRED word 256", Ordinal(tyWord, F::Pred), W, 0x0100, 0x00FF, 2},
      O{"PRED integer min", Ordinal(tyInteger, F::Pred), I, 0x8000, 0x7FFF, 2},
      O{"PRED longint 0", Ordinal(tyLongInt, F::Pred), L, 0, 0xFFFFFFFF, 4},
      O{"PRED longint 65536", Ordinal(tyLongInt, F::Pred), L, 0x10000, 0xFFFF, 4},
      O{"NOT boolean false", EmitNotBoolean, B, 0, 1, 1},
      O{"NOT boolean true", EmitNotBoolean, B, 1, 0, 1},
      O{"NOT shortint 1", EmitNotShortint, B, 1, 0xFF, 1},
      O{"NOT shortint -128", EmitNotShortint, B, 0x80, 0x80, 1},
      O{"NOT integer 1", EmitNotInteger, I, 1, 0xFFFF, 2},
      O{"NOT word 0", EmitNotInteger, W, 0, 0, 2},
      O{"NOT longint 1", EmitNotLongint, L, 1, 0xFFFFFFFF, 4},
      O{"NOT longint min", EmitNotLongint, L, 0x80000000, 0x80000000, 4},
      O{"SWAP", EmitSwap, B, 0x1F, 0xF1, 1},
      O{"SWAP_WORD", EmitSwapWord, W, 0x1234, 0x3412, 2},
      O{"SWAP_LONGINT", EmitSwapLongint, L, 0x12345678, 0x78563412, 4},
      O{"EXTENDTOINTEGER -1", EmitExtendToInteger, B, 0xFF, 0xFFFF, 2},
      O{"EXTENDTOINTEGER -128", EmitExtendToInteger, B, 0x80, 0xFF80, 2},
      O{"EXTENDTOINTEGER 127", EmitExtendToInteger, B, 0x7F, 0x007F, 2},
      O{"EXTENDTOLONGINT shortint -128", [] { EmitExtendToLongint(1); }, B, 0x80, 0xFFFFFF80, 4},
      O{"EXTENDTOLONGINT shortint 127", [] { EmitExtendToLongint(1); }, B, 0x7F, 0x7F, 4},
      O{"EXTENDTOLONGINT integer min", [] { EmitExtendToLongint(0); }, I, 0x8000, 0xFFFF8000, 4},
      O{"EXTENDTOLONGINT integer max", [] { EmitExtendToLongint(0); }, I, 0x7FFF, 0x7FFF, 4},
      O{"ASBYTE of a word", EmitAsByte, W, 0x1234, 0x34, 4},
      O{"ASWORD of a longint", EmitAsWord, L, 0x12345678, 0x5678, 4},
      O{"ASWORD of a byte", EmitAsWord, B, 0xF0, 0x00F0, 4},
      O{"ASLONGINT of a byte", EmitAsLongint, B, 0x80, 0x80, 4},
  };
  uint32_t slot = SlotBase;
  for (const O& c : cases)
    for (bool literal : {false, true}) {
      EnterValue(c.Value, c.Class, literal);
      c.Emit();
      // Exactly one operand, the result, must remain. Otherwise StoreTop would store the wrong
      // entry.
      ASSERT_EQ(OperandStack.Count, 1) << c.Name;
      StoreTop(slot);
      slot += 4;
    }
  // The result slots must not run into the variables at VariableBase.
  ASSERT_LT(slot, VariableBase);
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr));
  slot = SlotBase;
  for (const O& c : cases)
    for (bool literal : {false, true}) {
      // Masking discards the slot bytes above the result's width. For a byte result, only bits 0
      // to 7 of the stored long count.
      EXPECT_EQ(Hex32(ReadLong(avr, slot) & Mask(c.ResultBytes)), Hex32(c.Expected))
          << c.Name << (literal ? ", literal" : ", computed");
      slot += 4;
    }
}

TEST_F(DeviceRoutineRun, IncAndDecChangeOnlyTheVariableAndWrapAround) {
  struct TCase {
    TTypeCode Typ;
    bool IsDec;
    uint32_t Value;
    uint32_t Expected;
    int Bytes;
  };
  // The tyReal case expects its four bytes unchanged by INC.
  const TCase cases[] = {
      {tyByte, false, 255, 0, 1},          {tyByte, true, 0, 255, 1},
      {tyShortInt, false, 0x7F, 0x80, 1},  {tyShortInt, true, 0x80, 0x7F, 1},
      {tyChar, false, 'z', '{', 1},        {tyBoolean, true, 1, 0, 1},
      {tyWord, false, 0xFFFF, 0, 2},       {tyWord, false, 0x00FF, 0x0100, 2},
      {tyWord, true, 0, 0xFFFF, 2},        {tyInteger, false, 0x7FFF, 0x8000, 2},
      {tyInteger, true, 0x8000, 0x7FFF, 2}, {tyTriplet, false, 0xFFFFFF, 0, 3},
      {tyTriplet, false, 0x00FFFF, 0x010000, 3}, {tyTriplet, true, 0x010000, 0x00FFFF, 3},
      {tyLongInt, false, 0xFFFFFFFF, 0, 4}, {tyLongInt, false, 0x7FFFFFFF, 0x80000000, 4},
      {tyLongInt, true, 0, 0xFFFFFFFF, 4}, {tyLongInt, true, 0x01000000, 0x00FFFFFF, 4},
      {tyReal, false, 0x3F800000, 0x3F800000, 4},
  };
  // Each variable has guard bytes $A5 around it: 8 bytes a case, the variable at +2.
  uint32_t address = VariableBase;
  // The variable's bytes go in little-endian from +2. Triplet $00FFFF gives FF FF 00 there, and
  // the guards keep $A5.
  for (const TCase& c : cases) {
    std::vector<uint8_t> bytes(8, 0xA5);
    for (int i = 0; i < c.Bytes; ++i)
      bytes[2 + i] = static_cast<uint8_t>(c.Value >> (8 * i));
    Poke(address, bytes);
    EnterComputedAddress(address + 2);
    // The variable's address is the only operand. EmitIncDec must consume it, which the next check
    // confirms.
    EmitIncDec(c.Typ, c.IsDec, 0);
    EXPECT_EQ(OperandStack.Count, 0);
    address += 8;
  }
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr));
  address = VariableBase;
  for (const TCase& c : cases) {
    // The type appears as its numeric code in the failure message.
    const std::string name = std::to_string(c.Typ) + (c.IsDec ? " DEC " : " INC ") + Hex32(c.Value);
    EXPECT_EQ(Hex32(ReadLong(avr, address + 2) & Mask(c.Bytes)), Hex32(c.Expected)) << name;
    // Checks the two guard bytes before the variable and the first byte after it.
    for (uint32_t guard : {address, address + 1, address + 2 + c.Bytes})
      EXPECT_EQ(avr.Data(guard), 0xA5) << name << " at " << guard;
    address += 8;
  }
}

// Writes to the EEPROM, reads back by value, into RAM and as a string; the simulator's EEPROM
// holds what was written. The second write follows the first at once, so it must wait for it.
TEST_F(DeviceRoutineRun, EepromWritesAndReadsBack) {
  // The E2 variables are defined in the E2DATA segment and SRC, TXT and CPY in DATA by Run's
  // lines. In that order SRC lies at $0100, TXT at $0104 and CPY at $0108.
  const uint16_t e2Long = Variable("E2L", tyLongInt);
  const uint16_t e2Block = Variable("E2B", tyByte);
  const uint16_t e2Text = Variable("E2S", tyArray);
  const uint16_t source = Variable("SRC", tyLongInt);
  const uint16_t text = Variable("TXT", tyArray);
  const uint16_t copy = Variable("CPY", tyLongInt);
  // SRC is set to 11 22 33 44 and TXT to the string 3 'A' 'V' 'R'. All four CPY bytes start as
  // $FF, so a read past its count shows.
  Poke(DataBase, {0x11, 0x22, 0x33, 0x44});
  Poke(DataBase + 4, {3, 'A', 'V', 'R'});
  EmitLine("ldi R24,0FFH");
  for (int i = 0; i < 4; ++i)
    EmitLine("sts " + std::to_string(DataBase + 8 + i) + ",R24");

  // E2WRITE(E2L, SRC); E2BLOCKWRITE(E2B, SRC+1, 300-byte count cut to 2) with a computed count.
  EnterAddressOf(e2Long);
  EnterAddressOf(source);
  // Copies SRC's four bytes to E2L, which is EEPROM 0 to 3.
  EmitE2Write(4);
  EnterAddressOf(e2Block);
  EnterComputedAddress(DataBase + 1);
  EnterValue(2, W, false);
  EmitE2BlockWrite(tyWord);
  // TXT's four bytes go to E2S, EEPROM 6 to 9, with a literal count.
  EnterAddressOf(e2Text);
  EnterAddressOf(text);
  EnterValue(4, W, true);
  EmitE2BlockWrite(tyWord);
  // Counts below 0 transfer nothing: a computed SHORTINT -128, a literal -1, a computed INTEGER -1.
  EnterAddressOf(e2Block);
  EnterComputedAddress(DataBase);
  EnterValue(0x80, B, false);
  EmitE2BlockWrite(tyShortInt);
  EnterAddressOf(e2Block);
  EnterComputedAddress(DataBase);
  EnterValue(0xFFFF, I, true);
  EmitE2BlockWrite(tyInteger);
  EnterAddressOf(e2Block);
  EnterComputedAddress(DataBase + 10);
  EnterValue(0xFFFF, I, false);
  EmitE2BlockRead(tyInteger);
  // Reads: the long by value, two bytes back into RAM, the string onto the stack.
  EnterAddressOf(e2Long);
  // The first four EEPROM bytes are read as a longint, and StoreTop stores $44332211.
  EmitE2Read(4, tyLongInt);
  StoreTop(SlotBase);
  EnterAddressOf(e2Long);
  // A two-byte integer read of the same place stores $2211.
  EmitE2Read(2, tyInteger);
  StoreTop(SlotBase + 4);
  // Reads E2B's two bytes, 22 and 33 from the earlier block write, into CPY at $0108 and $0109.
  // $010A keeps its $FF.
  EnterAddressOf(e2Block);
  EnterAddressOf(copy);
  EnterValue(2, W, true);
  EmitE2BlockRead(tyWord);
  EnterAddressOf(e2Text);
  // A string read leaves one operand, with its bytes on the run-time stack. Four pops take the
  // length and three characters.
  EmitE2ReadString(255);
  ASSERT_EQ(OperandStack.Count, 1);
  // The string's length byte is on top, its characters below.
  for (int i = 0; i < 4; ++i) {
    EmitLine("pop R24");
    EmitLine("sts " + std::to_string(SlotBase + 8 + i) + ",R24");
  }
  EXPECT_EQ(CodeGen.ExternList.Contains("__E2Write"), true);
  TSimulatedAvr avr("atmega328p");
  // The E2DATA labels fix the EEPROM layout: E2L at 0, E2B at 4 and E2S at 6, as the expected
  // image assumes.
  ASSERT_TRUE(Run(avr, {"\tDATA", "M|SRC:\tDS 4", "M|TXT:\tDS 4", "M|CPY:\tDS 4", "\tE2DATA", "M|E2L:\tDS 4",
                        "M|E2B:\tDS 2", "M|E2S:\tDS 4"}));
  // The DATA labels must lie where the test poked the bytes.
  EXPECT_EQ(avr.Data(DataBase), 0x11);

  EXPECT_EQ(Hex32(ReadLong(avr, SlotBase)), "$44332211");
  EXPECT_EQ(Hex32(ReadLong(avr, SlotBase + 4) & 0xFFFF), "$00002211");
  EXPECT_EQ(avr.Data(DataBase + 8), 0x22);
  EXPECT_EQ(avr.Data(DataBase + 9), 0x33);
  EXPECT_EQ(avr.Data(DataBase + 10), 0xFF) << "the block read wrote past its count";
  // The length byte 3 is the low byte, followed by 'A', 'V' and 'R'.
  EXPECT_EQ(Hex32(ReadLong(avr, SlotBase + 8)), Hex32(3 | 'A' << 8 | 'V' << 16 | static_cast<uint32_t>('R') << 24));
  // Only the first bytes are compared. The failure message shows EEPROM 0 to 3 as a long.
  const std::vector<uint8_t> eeprom = avr.Eeprom();
  const std::vector<uint8_t> expected = {0x11, 0x22, 0x33, 0x44, 0x22, 0x33, 3, 'A', 'V', 'R'};
  ASSERT_GE(eeprom.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), eeprom.begin()))
      << "EEPROM " << Hex32(eeprom[0] | eeprom[1] << 8 | eeprom[2] << 16 | static_cast<uint32_t>(eeprom[3]) << 24);
}

// GPIOR0 (data $3E) is within reach of SBI and CBI, GPIOR1 (data $4A) is not; PORTB and DDRB
// are real port registers.
TEST_F(DeviceRoutineRun, IoRegistersAndTheirBits) {
  // These are data-space addresses, so PortB at $25 and DdrB at $24 are the ATmega328P's PORTB and
  // DDRB.
  constexpr int32_t Gpior0 = 0x3E, Gpior1 = 0x4A, PortB = 0x25, DdrB = 0x24;
  // The value is computed on the stack, so EmitOut must pop it.
  auto out = [](int32_t address, uint32_t value) {
    EnterValue(value, B, false);
    SetIoPort(address);
    EmitOut();
  };
  auto bit = [](int32_t address, int32_t number, bool set) {
    SetIoPort(address);
    SetIoBit(number);
    set ? EmitSetIoBit() : EmitClrIoBit();
  };
  // GPIOR0 becomes $5A | $01 = $5B, then $5B & ~$40 = $1B. GPIOR1 goes $00, $80, $81, $01.
  out(Gpior0, 0x5A);
  bit(Gpior0, 0, true);  // $5B
  bit(Gpior0, 6, false); // $1B
  out(Gpior1, 0x00);
  bit(Gpior1, 7, true);  // $80
  bit(Gpior1, 0, true);  // $81
  bit(Gpior1, 7, false); // $01
  out(DdrB, 0x00);
  bit(DdrB, 5, true);
  bit(PortB, 5, true);
  // Reads: INP and the bit tests, each stored with the Z flag of its call.
  uint32_t slot = SlotBase;
  // INP of GPIOR0 stores $1B in the first slot.
  EmitInp(Gpior0);
  StoreTop(slot);
  slot += 4;
  struct TTest {
    int32_t Address;
    int32_t Bit;
    bool High;
  };
  const TTest tests[] = {{Gpior0, 0, true}, {Gpior0, 2, true}, {Gpior1, 0, false}, {Gpior1, 1, false}, {PortB, 5, true}};
  for (const TTest& t : tests) {
    SetIoPort(t.Address);
    SetIoBitMask(t.Bit);
    t.High ? EmitIoBitHigh() : EmitIoBitLow();
    // SREG is read straight after the bit routine, before the boolean is loaded, so bit 1 holds
    // the Z flag that routine left.
    EmitLine("in R17,$3F");
    EmitLine("sts " + std::to_string(slot + 1) + ",R17");
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitLine("sts " + std::to_string(slot) + ",R16");
    slot += 4;
  }
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr));
  EXPECT_EQ(avr.Data(Gpior0), 0x1B);
  EXPECT_EQ(avr.Data(Gpior1), 0x01);
  EXPECT_EQ(avr.Data(DdrB), 0x20);
  EXPECT_EQ(avr.Data(PortB), 0x20);
  EXPECT_EQ(avr.Data(SlotBase), 0x1B);
  // With GPIOR0 = $1B, bit 0 is set (high is true) and bit 2 is clear (high is false). With GPIOR1
  // = $01, bit 0 is set (low is false) and bit 1 is clear (low is true). PORTB bit 5 is set (high
  // is true).
  const uint8_t results[] = {1, 0, 0, 1, 1};
  for (size_t i = 0; i < std::size(results); ++i) {
    const uint32_t at = SlotBase + 4 + 4 * static_cast<uint32_t>(i);
    EXPECT_EQ(avr.Data(at), results[i]) << "test " << i;
    // Z must be set exactly when the boolean is 0.
    EXPECT_EQ((avr.Data(at + 1) & 2) != 0, results[i] == 0) << "Z flag of test " << i;
  }
}

// Bit numbers from 8 on reach into the following bytes of the variable.
TEST_F(DeviceRoutineRun, MemoryBitsAreTestedAndToggled) {
  const uint16_t flags = Variable("FLAGS", tyWord);
  // FLAGS is the word $0180: bits 7 and 8 are set, bits 0 and 15 are clear.
  Poke(DataBase, {0x80, 0x01});
  struct TTest {
    uint32_t Bit;
    bool High;
    bool BitSet;
  };
  const TTest tests[] = {{0, true, false}, {7, true, true}, {8, true, true}, {15, true, false},
                         {0, false, false}, {8, false, true}};
  uint32_t slot = SlotBase;
  for (const TTest& t : tests) {
    EnterAddressOf(flags);
    // Numbers 8 and 15 are computed. With the word at $0180, bit 8 reaches the second byte's bit
    // 0.
    EnterValue(t.Bit, B, t.Bit < 8); // a literal bit number, or one computed on the stack
    t.High ? EmitBitHi(tyByte) : EmitBitLow(tyByte);
    EmitLine("in R17,$3F");
    EmitLine("sts " + std::to_string(slot + 1) + ",R17");
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitLine("sts " + std::to_string(slot) + ",R16");
    slot += 4;
  }
  // The toggles trace $0180 ^ $0200 = $0380, then ^ $0001 = $0381, then ^ $0080 = $0301. Only
  // number 0 is a literal.
  for (uint32_t number : {9u, 0u, 7u}) {
    EnterAddressOf(flags);
    EnterValue(number, B, number == 0);
    EmitToggleBit(tyByte);
  }
  EXPECT_EQ(OperandStack.Count, 0);
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr, {"\tDATA", "M|FLAGS:\tDS 2"}));
  slot = SlotBase;
  for (const TTest& t : tests) {
    // A test is true when the bit's state matches the one asked for. Z is checked as the inverse.
    const bool result = t.High == t.BitSet;
    EXPECT_EQ(avr.Data(slot), result ? 1 : 0) << "bit " << t.Bit;
    EXPECT_EQ((avr.Data(slot + 1) & 2) != 0, !result) << "Z flag, bit " << t.Bit;
    slot += 4;
  }
  EXPECT_EQ(avr.DataWord(DataBase), 0x0301);
}

} // namespace
