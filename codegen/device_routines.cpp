#include "codegen/device_routines.h"

#include "base/string_conversion.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/runtime_interface.h"
#include "codegen/standard_routines.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"

#include <string>

TDeviceRoutineState DeviceRoutines;

const uint8_t BitMaskTable[8] = {1, 2, 4, 8, 16, 32, 64, 128};

namespace {

// SBI, CBI, SBIC and SBIS reach only the first 32 I/O registers.
constexpr uint8_t LastBitAddressable = 31;

std::string Hex2(uint8_t value) { return HexDigits(value, 2); }

uint8_t InFlashOfExpr() { return OperandStack.ExprInFlash ? 1 : 0; }

// A boolean routine whose flags a following conditional jump may use instead of the result.
void BooleanCall(const std::string& routine, bool keepZ) {
  EmitTagged(LineTag::BooleanCall, (keepZ ? ".callz " : ".call ") + routine);
  UseExternName(routine);
  RegAddLastRoutine();
}

// The masked register in R16, as IOBITHIGH and IOBITLOW test it.
void ReadMaskedPort() {
  EmitLine("in R16,$" + Hex2(DeviceRoutines.IoPort));
  EmitLine("andi R16,$" + Hex2(DeviceRoutines.IoBit));
}

// Sets or clears one bit of the kept I/O register. Registers above 31 are out of reach of
// SBI and CBI and are changed through R16 instead.
void ChangeIoBit(bool set) {
  const uint8_t port = DeviceRoutines.IoPort;
  const uint8_t bit = DeviceRoutines.IoBit;
  if (port <= LastBitAddressable) {
    EmitLine(std::string(set ? "sbi $" : "cbi $") + Hex2(port) + "," + std::to_string(bit));
    return;
  }
  const uint8_t mask = BitMaskTable[bit & 7];
  EmitLine("in R16,$" + Hex2(port));
  EmitLine(set ? "ori R16,$" + Hex2(mask) : "andi R16,$" + Hex2(static_cast<uint8_t>(~mask)));
  EmitLine("out $" + Hex2(port) + ",R16");
}

// Loads the EEPROM routines' operands: depth `first` into X, the next into Z and, when
// withCount, depth 1 into WB. The loaders of X and WB may use Z, and operands on the run-time
// stack must be popped from the top down, so: loads of X and WB from elsewhere first, then the
// pops in stack order, then the load of Z.
void LoadBlockOperands(bool withCount) {
  struct TTarget {
    uint8_t Depth;
    TRegisterPair Pair;
  };
  const uint8_t count = withCount ? 3 : 2;
  const TTarget targets[3] = {
      {count, TRegisterPair::X}, {static_cast<uint8_t>(count - 1), TRegisterPair::Z}, {1, TRegisterPair::WB}};
  auto load = [](const TTarget& t) {
    if (t.Pair == TRegisterPair::WB)
      LoadOperandWord(t.Depth, TRegisterPair::WB);
    else
      LoadOperandPair(t.Depth, t.Pair, false);
  };
  auto onStack = [](const TTarget& t) { return OperandAt(t.Depth).Kind == OperandKind::OnStack; };
  for (int i = count - 1; i >= 0; --i)
    if (targets[i].Pair != TRegisterPair::Z && !onStack(targets[i]))
      load(targets[i]);
  for (int depth = 1; depth <= count; ++depth)
    for (int i = 0; i < count; ++i)
      if (targets[i].Depth == depth && onStack(targets[i]))
        load(targets[i]);
  if (!onStack(targets[1]))
    load(targets[1]);
}

// A bit number of a type wider than a byte is taken whole, by the routines' word entries.
bool WideBitNumber(TTypeCode numberTyp) {
  return numberTyp == tyWord || numberTyp == tyInteger || numberTyp == tyTriplet || numberTyp == tyLongInt;
}

// The bit number into R20 (a wide one into WB) and the address into Z for the memory-bit
// routines.
void LoadBitOperands(TTypeCode numberTyp) {
  if (WideBitNumber(numberTyp))
    LoadOperandWord(1, TRegisterPair::WB);
  else
    LoadOperandByte(1, TByteRegister::R20);
  LoadOperandPair(2, TRegisterPair::Z, false);
  DropOperands(2);
}

void LoadSize(int32_t size) {
  EmitLine("ldi R20," + std::to_string(size % 256));
  EmitLine("ldi R21," + std::to_string(size / 256));
}

} // namespace

void SetIoPort(int32_t address) {
  if (address < 0x20 || address > 0x5F)
    ReportError(Err::InvalidIoAddress);
  DeviceRoutines.IoPort = static_cast<uint8_t>(address - 32);
}

void SetIoBit(int32_t bit) {
  if (bit < 0 || bit > 7)
    ReportError(Err::ExpectedBitAddress);
  DeviceRoutines.IoBit = static_cast<uint8_t>(bit);
}

void SetIoBitMask(int32_t bit) {
  if (bit < 0 || bit > 7)
    ReportError(Err::ExpectedBitAddress);
  DeviceRoutines.IoBit = BitMaskTable[bit];
}

void EmitInp(int32_t address) {
  SetIoPort(address);
  EmitLine("in R16," + std::to_string(address - 32));
  PushResult(OperandClass::Byte);
}

void EmitOut() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitLine("out " + std::to_string(DeviceRoutines.IoPort) + ",R16");
}

void EmitSetIoBit() { ChangeIoBit(true); }

void EmitClrIoBit() { ChangeIoBit(false); }

void EmitIoBitHigh() {
  ReadMaskedPort();
  BooleanCall(Runtime::MakeBool, false);
  PushResult(OperandClass::Byte);
}

void EmitIoBitLow() {
  ReadMaskedPort();
  BooleanCall(Runtime::NotBoolUpper, false);
  PushResult(OperandClass::Byte);
}

void EmitBitLow(TTypeCode numberTyp) {
  LoadBitOperands(numberTyp);
  BooleanCall(WideBitNumber(numberTyp) ? Runtime::BitIsResetW : Runtime::BitIsReset, true);
  PushResult(OperandClass::Byte);
}

void EmitBitHi(TTypeCode numberTyp) {
  LoadBitOperands(numberTyp);
  BooleanCall(WideBitNumber(numberTyp) ? Runtime::BitIsSetW : Runtime::BitIsSet, true);
  PushResult(OperandClass::Byte);
}

void EmitToggleBit(TTypeCode numberTyp) {
  LoadBitOperands(numberTyp);
  EmitRuntimeCall(WideBitNumber(numberTyp) ? Runtime::ToggleBitW : Runtime::ToggleBit);
}

void EmitWdr() { EmitLine("wdr"); }

void EmitSleep() { EmitLine("sleep"); }

void EmitE2Write(int32_t size) {
  LoadBlockOperands(false);
  DropOperands(2);
  LoadSize(size);
  EmitRuntimeCall(Runtime::E2Write);
}

void EmitE2BlockRead(TTypeCode countTyp) {
  ZeroNegativeLiteralCount(1);
  LoadBlockOperands(true);
  ZeroNegativeCount(1, countTyp, TRegisterPair::WB);
  DropOperands(3);
  EmitRuntimeCall(Runtime::E2BlockRead);
}

void EmitE2BlockWrite(TTypeCode countTyp) {
  ZeroNegativeLiteralCount(1);
  LoadBlockOperands(true);
  ZeroNegativeCount(1, countTyp, TRegisterPair::WB);
  DropOperands(3);
  EmitRuntimeCall(Runtime::E2Write);
}

void EmitE2Read(int32_t size, TTypeCode typ) {
  LoadOperandPair(1, TRegisterPair::X, false);
  DropOperands(1);
  LoadSize(size);
  EmitRuntimeCall(Runtime::E2Read);
  // The routine leaves the value on the run-time stack: no push line.
  if (TypeSize(typ) != 0)
    PushOperand(0, 0, TypeToOperandClass(typ), OperandKind::OnStack, 0);
}

void EmitE2ReadString(uint8_t maxLength) {
  LoadOperandPair(1, TRegisterPair::X, false);
  DropOperands(1);
  EmitLine("ldi R20," + std::to_string(maxLength));
  EmitRuntimeCall(Runtime::E2ReadString);
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
}

void EmitAsInt() {
  LoadOperandPair(1, TRegisterPair::WA, false);
  DropOperands(1);
  PushResult(OperandClass::Word);
}

void EmitAsWord() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  PushResult(OperandClass::Word, InFlashOfExpr());
}

void EmitAsByte() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  PushResult(OperandClass::Byte, InFlashOfExpr());
}

void EmitAsLongint() {
  LoadOperandLong(1, TRegisterGroup::LA);
  DropOperands(1);
  PushResult(OperandClass::Long, InFlashOfExpr());
}

void EmitSwap() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitLine("swap R16");
  PushResult(OperandClass::Byte, InFlashOfExpr());
}

void EmitSwapWord() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitLine("mov R0,R16");
  EmitLine("mov R16,R17");
  EmitLine("mov R17,R0");
  PushResult(OperandClass::Word, InFlashOfExpr());
}

void EmitSwapLongint() {
  LoadOperandLong(1, TRegisterGroup::LA);
  DropOperands(1);
  EmitLine("mov R0,R16");
  EmitLine("mov R16,R19");
  EmitLine("mov R19,R0");
  EmitLine("mov R0,R17");
  EmitLine("mov R17,R18");
  EmitLine("mov R18,R0");
  PushResult(OperandClass::Long, InFlashOfExpr());
}

void EmitExtendToInteger() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::ExtendSint);
  PushResult(OperandClass::Integer, 0, ".pushWA");
}

void EmitExtendToLongint(int size) {
  if (size == 1) {
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::ExtendSintToLint);
  } else {
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::ExtendInt);
  }
  PushResult(OperandClass::Long, 0, ".pushLA");
}
