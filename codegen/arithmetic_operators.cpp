#include "codegen/arithmetic_operators.h"

#include "base/string_conversion.h"
#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/relational_operators.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"
#include "platform/globals.h"

#include <cmath>

namespace {

constexpr TSymbolCode syAdd = syPlus;
constexpr TSymbolCode sySub = syMinus;

// A value in the target's real format as a host float (zero for any zero magnitude).
float TargetToFloat(int32_t bits) {
  const uint32_t u = static_cast<uint32_t>(bits);
  if ((u & 0x7FFFFFFF) == 0)
    return 0.0f;
  const float mantissa = static_cast<float>(u & 0xFFFFFF) / 16777216.0f;
  const float magnitude = std::ldexp(mantissa, static_cast<int>(u >> 24 & 0x7F) - 64);
  return (u & 0x80000000u) ? -magnitude : magnitude;
}

// A result in the target's real format as the runtime routines leave it: beyond the largest
// magnitude (2^63 and above) the largest one with the result's sign, below the smallest (2^-65)
// zero.
int32_t TargetRealOfResult(float r) {
  if (!(std::fabs(r) < 0x1p63f))
    return static_cast<int32_t>(std::signbit(r) ? 0xFFFFFFFFu : 0x7FFFFFFFu);
  if (std::fabs(r) < 0x1p-65f)
    return 0;
  int32_t bits = 0;
  SingleToTargetFloat(bits, r);
  return bits;
}

bool FoldReal(TSymbolCode op, int32_t left, int32_t right, int32_t& result) {
  const float a = TargetToFloat(left);
  const float b = TargetToFloat(right);
  float r = 0;
  switch (op) {
  case syAdd: r = a + b; break;
  case sySub: r = a - b; break;
  case syTimes: r = a * b; break;
  case sySlash:
    // A zero divisor overflows, to the dividend's sign; 0 / 0 gives 0.
    if (b == 0.0f) {
      result = a == 0.0f ? 0 : TargetRealOfResult(std::copysign(INFINITY, a));
      return true;
    }
    r = a / b;
    break;
  default: return false;
  }
  result = TargetRealOfResult(r);
  return true;
}

// Signed division truncated toward zero, with the runtime's answer for a zero divisor.
int32_t FoldDiv(int64_t a, int64_t b) {
  if (b == 0)
    return a < 0 ? 1 : -1;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a / b)));
}

int32_t FoldMod(int64_t a, int64_t b) {
  if (b == 0)
    return static_cast<int32_t>(a);
  return static_cast<int32_t>(a % b);
}

// Folds the two literal operands on top into the left one; false when they are not both
// literals (or the operator is a rotation).
bool TryFold(TSymbolCode op, bool real = false) {
  if (!IsLiteralOperand(1) || !IsLiteralOperand(2))
    return false;
  int32_t result = 0;
  if (!FoldLiteralOperator(op, real, OperandAt(2).Value, OperandAt(1).Value, result))
    return false;
  OperandAt(2).Value = result;
  DropOperands(1);
  return true;
}

void Call(const std::string& routine) { EmitRuntimeDotCall(routine); }

void LoadBytes() {
  LoadOperandByte(1, TByteRegister::R20);
  LoadOperandByte(2, TByteRegister::R16);
  DropOperands(2);
}

void LoadWords(TRegisterPair first, TRegisterPair second) {
  LoadOperandWord(1, first);
  LoadOperandWord(2, second);
  DropOperands(2);
}

void LoadLongs(TRegisterGroup first, TRegisterGroup second) {
  LoadOperandLong(1, first);
  LoadOperandLong(2, second);
  DropOperands(2);
}

void LongRoutine(TSymbolCode op, const char* routine, bool real = false, TTypeCode leftTyp = tyNone,
                 TTypeCode rightTyp = tyNone) {
  if (TryFold(op, real))
    return;
  LoadLongs(TRegisterGroup::LB, TRegisterGroup::LA);
  SignExtendToLong(leftTyp, rightTyp);
  Call(routine);
  PushResult(OperandClass::Long);
}

void LongDivision(TSymbolCode op, const char* routine, TTypeCode leftTyp, TTypeCode rightTyp) {
  if (TryFold(op))
    return;
  LoadLongs(TRegisterGroup::LB, TRegisterGroup::LA);
  SignExtendToLong(leftTyp, rightTyp);
  Call(routine);
  PushResult(OperandClass::Long);
}

bool IsSignedWord(TTypeCode typ) { return typ == tyShortInt || typ == tyInteger; }

// A WORD against a SHORTINT or INTEGER: neither 16-bit division reads both operands right
// (40000 is negative to the signed one, -2 is 65534 to the unsigned one).
bool MixesSigns(TTypeCode leftTyp, TTypeCode rightTyp) {
  return (leftTyp == tyWord && IsSignedWord(rightTyp)) || (rightTyp == tyWord && IsSignedWord(leftTyp));
}

// A SHORTINT operand is sign-extended whatever the result's signedness, as "+" and "-" do: the
// low 16 bits of a product do not depend on it, and a quotient or remainder of mixed signs is
// taken from the operands as 32-bit signed numbers (longRoutine) and cut to 16 bits.
void WordRoutine(TSymbolCode op, bool isSigned, TTypeCode leftTyp, TTypeCode rightTyp, const char* unsignedRoutine,
                 const char* signedRoutine, const char* longRoutine = nullptr) {
  if (TryFold(op))
    return;
  if (longRoutine != nullptr && MixesSigns(leftTyp, rightTyp)) {
    LoadLongs(TRegisterGroup::LB, TRegisterGroup::LA);
    SignExtendToLong(leftTyp, rightTyp);
    Call(longRoutine);
    PushResult(OperandClass::Word);
    return;
  }
  LoadWords(TRegisterPair::WB, TRegisterPair::WA);
  SignExtendShortintToWord(leftTyp, rightTyp);
  Call(isSigned ? signedRoutine : unsignedRoutine);
  PushResult(OperandClass::Word);
}

std::string HexByteText(int32_t value) { return "0" + HexDigits(static_cast<uint32_t>(value) & 0xFF, 2) + "H"; }

bool IsShift(TSymbolCode op) { return op == syShl || op == syShr || op == syRl || op == syRr; }

const char* ShiftRoutine(TSymbolCode op, int bits) {
  switch (op) {
  case syShl: return bits == 8 ? Runtime::Shl8 : bits == 16 ? Runtime::Shl16 : Runtime::Shl32;
  case syShr: return bits == 8 ? Runtime::Shr8 : bits == 16 ? Runtime::Shr16 : Runtime::Shr32;
  case syRl: return bits == 8 ? Runtime::Rl8 : bits == 16 ? Runtime::Rl16 : Runtime::Rl32;
  default: return bits == 8 ? Runtime::Rr8 : bits == 16 ? Runtime::Rr16 : Runtime::Rr32;
  }
}

const char* LogicMnemonic(TSymbolCode op) {
  switch (op) {
  case syAnd: return "and";
  case syOr: return "or";
  default: return "eor";
  }
}

// The count (depth 1) into R20, whole: a count that a byte does not hold (a negative one too,
// as folding reads it) becomes 255, which shifts every bit out as any count from the width on
// does, where its low byte alone would shift a WORD count of 256 by nothing.
void LoadShiftCount(TTypeCode countTyp) {
  if (IsLiteralOperand(1)) {
    TOperandEntry& count = OperandAt(1);
    if (static_cast<uint32_t>(count.Value) > 255)
      count.Value = 255;
    LoadOperandByte(1, TByteRegister::R20);
    return;
  }
  if (IsWordGroup(countTyp)) {
    LoadOperandWord(1, TRegisterPair::WB);
  } else if (IsLongGroup(countTyp) || countTyp == tyTriplet) {
    LoadOperandLong(1, TRegisterGroup::LB);
    EmitLine("or R21,R22");
    EmitLine("or R21,R23");
  } else {
    LoadOperandByte(1, TByteRegister::R20);
    return;
  }
  EmitLine("neg R21"); // carry set when a high byte is not 0
  EmitLine("sbc R21,R21");
  EmitLine("or R20,R21");
}

// Loads the count into R20 and the value (depth 2) into its accumulator. A rotation takes its
// count modulo the width, which the low byte gives.
void LoadShiftOperands(TSymbolCode op, int bits, TTypeCode countTyp = tyByte) {
  if (op == syShl || op == syShr)
    LoadShiftCount(countTyp);
  else
    LoadOperandByte(1, TByteRegister::R20);
  if (bits == 8)
    LoadOperandByte(2, TByteRegister::R16);
  else if (bits == 16)
    LoadOperandWord(2, TRegisterPair::WA);
  else
    LoadOperandLong(2, TRegisterGroup::LA);
  DropOperands(2);
}

void StringResult(const char* routine) {
  Call(routine);
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
}

} // namespace

bool FoldLiteralOperator(TSymbolCode op, bool real, int32_t left, int32_t right, int32_t& result) {
  if (real)
    return FoldReal(op, left, right, result);
  const uint32_t a = static_cast<uint32_t>(left);
  const uint32_t b = static_cast<uint32_t>(right);
  switch (op) {
  case syAdd: result = static_cast<int32_t>(a + b); return true;
  case sySub: result = static_cast<int32_t>(a - b); return true;
  case syTimes: result = static_cast<int32_t>(a * b); return true;
  case syDiv: result = FoldDiv(left, right); return true;
  case syMod: result = FoldMod(left, right); return true;
  case syAnd: result = static_cast<int32_t>(a & b); return true;
  case syOr: result = static_cast<int32_t>(a | b); return true;
  case syXor: result = static_cast<int32_t>(a ^ b); return true;
  // A count of 32 or more shifts every bit out, as in a constant declaration.
  case syShl: result = b < 32 ? static_cast<int32_t>(a << b) : 0; return true;
  case syShr: result = b < 32 ? static_cast<int32_t>(a >> b) : 0; return true;
  default: return false;
  }
}

bool EmitAddByte() {
  if (TryFold(syAdd))
    return true;
  const bool rightLiteral = IsLiteralOperand(1);
  if (rightLiteral || IsLiteralOperand(2)) {
    // A literal addend becomes an immediate: adding k is subtracting 256 - k.
    const int32_t k = OperandAt(rightLiteral ? 1 : 2).Value & 0xFF;
    LoadOperandByte(rightLiteral ? 2 : 1, TByteRegister::R16);
    DropOperands(2);
    if (k != 0)
      EmitLine("subi R16," + std::to_string(256 - k));
  } else {
    LoadBytes();
    EmitLine("add R16,R20");
  }
  PushResult(OperandClass::Byte);
  return true;
}

bool EmitSubByte() {
  if (TryFold(sySub))
    return true;
  if (IsLiteralOperand(1)) {
    const int32_t k = OperandAt(1).Value & 0xFF;
    LoadOperandByte(2, TByteRegister::R16);
    DropOperands(2);
    EmitLine("subi R16," + std::to_string(k));
  } else {
    LoadBytes();
    EmitLine("sub R16,R20");
  }
  PushResult(OperandClass::Byte);
  return true;
}

// The right operand goes to WA and the left one to WB: their sign extensions swap places.
void EmitAddWord(TTypeCode leftTyp, TTypeCode rightTyp) {
  if (TryFold(syAdd))
    return;
  LoadWords(TRegisterPair::WA, TRegisterPair::WB);
  SignExtendShortintToWord(rightTyp, leftTyp);
  EmitLine("add R16,R20");
  EmitLine("adc R17,R21");
  PushResult(OperandClass::Word);
}

void EmitSubWord(TTypeCode leftTyp, TTypeCode rightTyp) {
  if (TryFold(sySub))
    return;
  LoadWords(TRegisterPair::WB, TRegisterPair::WA);
  SignExtendShortintToWord(leftTyp, rightTyp);
  EmitLine("sub R16,R20");
  EmitLine("sbc R17,R21");
  PushResult(OperandClass::Word);
}

void EmitAddLongint(TTypeCode leftTyp, TTypeCode rightTyp) { LongRoutine(syAdd, Runtime::Add32, false, leftTyp, rightTyp); }
void EmitSubLongint(TTypeCode leftTyp, TTypeCode rightTyp) { LongRoutine(sySub, Runtime::Sub32, false, leftTyp, rightTyp); }
void EmitAddSingle() { LongRoutine(syAdd, Runtime::AddSingle, true); }
void EmitSubSingle() { LongRoutine(sySub, Runtime::SubSingle, true); }
void EmitMulSingle() { LongRoutine(syTimes, Runtime::MultSingle, true); }
void EmitDivSingle() { LongRoutine(sySlash, Runtime::DivSingle, true); }

void EmitMulByte() {
  if (TryFold(syTimes))
    return;
  LoadBytes();
  if (Globals.Options.HasMult) {
    EmitLine("mul R16,R20");
    EmitLine("mov R16,R0");
    EmitLine("mov R17,R1");
    PushResult(OperandClass::Word);
    return;
  }
  Call(Runtime::Mult8);
  PushResult(OperandClass::Byte);
}

void EmitDivByte() {
  if (TryFold(syDiv))
    return;
  LoadBytes();
  Call(Runtime::Div8);
  PushResult(OperandClass::Byte);
}

void EmitMulWord(bool isSigned, TTypeCode leftTyp, TTypeCode rightTyp) {
  WordRoutine(syTimes, isSigned, leftTyp, rightTyp, Runtime::Mult16, Runtime::Smult16);
}

void EmitDivWord(bool isSigned, TTypeCode leftTyp, TTypeCode rightTyp) {
  WordRoutine(syDiv, isSigned, leftTyp, rightTyp, Runtime::Div16, Runtime::Sdiv16, Runtime::Sdiv32);
}

// The unsigned routine alone would give a negative INTEGER's remainder from its 16-bit pattern
// (-7 MOD 3 = 65529 MOD 3); signed operands go to the signed routine.
void EmitModWord(bool isSigned, TTypeCode leftTyp, TTypeCode rightTyp) {
  WordRoutine(syMod, isSigned, leftTyp, rightTyp, Runtime::Mod16, Runtime::Smod16, Runtime::Mod32);
}

void EmitMulLongint(TTypeCode leftTyp, TTypeCode rightTyp) { LongDivision(syTimes, Runtime::Smult32, leftTyp, rightTyp); }
void EmitDivLongint(TTypeCode leftTyp, TTypeCode rightTyp) { LongDivision(syDiv, Runtime::Sdiv32, leftTyp, rightTyp); }
void EmitModLongint(TTypeCode leftTyp, TTypeCode rightTyp) { LongDivision(syMod, Runtime::Mod32, leftTyp, rightTyp); }

void EmitLogicByte(TSymbolCode op) {
  if (TryFold(op))
    return;
  const bool rightLiteral = IsLiteralOperand(1);
  if (!IsShift(op)) {
    if (rightLiteral) {
      const std::string k = HexByteText(OperandAt(1).Value);
      LoadOperandByte(2, TByteRegister::R16);
      DropOperands(2);
      if (op == syAnd)
        EmitLine("andi R16," + k);
      else if (op == syOr)
        EmitLine("ori R16," + k);
      else {
        EmitLine("ldi R20," + k);
        EmitLine("eor R16,R20");
      }
    } else {
      LoadBytes();
      EmitLine(std::string(LogicMnemonic(op)) + " R16,R20");
    }
  } else if (rightLiteral && (op == syShl || op == syShr) &&
             (OperandAt(1).Value == 1 || OperandAt(1).Value == 2)) {
    const int32_t count = OperandAt(1).Value;
    LoadOperandByte(2, TByteRegister::R16);
    DropOperands(2);
    for (int i = 0; i < count; ++i)
      EmitLine(op == syShl ? "lsl R16" : "lsr R16");
  } else {
    LoadShiftOperands(op, 8);
    Call(ShiftRoutine(op, 8));
  }
  PushResult(OperandClass::Byte);
}

void EmitLogicWord(TSymbolCode op, TTypeCode leftTyp, TTypeCode rightTyp) {
  if (TryFold(op))
    return;
  if (IsShift(op)) {
    // The value shifted is the one assigning it would give: a SHORTINT -1 is 65535, not 255.
    LoadShiftOperands(op, 16, rightTyp);
    SignExtendShortintToWord(leftTyp, tyNone);
    Call(ShiftRoutine(op, 16));
  } else {
    LoadWords(TRegisterPair::WA, TRegisterPair::WB);
    SignExtendShortintToWord(rightTyp, leftTyp);
    const std::string mnemonic = LogicMnemonic(op);
    EmitLine(mnemonic + " R16,R20");
    EmitLine(mnemonic + " R17,R21");
  }
  PushResult(OperandClass::Word);
}

void EmitLogicLongint(TSymbolCode op, TTypeCode leftTyp, TTypeCode rightTyp) {
  if (TryFold(op))
    return;
  if (IsShift(op)) {
    // The count goes to R20 alone; only the value shifted is widened with its sign.
    LoadShiftOperands(op, 32, rightTyp);
    SignExtendToLong(leftTyp, tyNone);
    Call(ShiftRoutine(op, 32));
  } else {
    LoadLongs(TRegisterGroup::LA, TRegisterGroup::LB);
    SignExtendToLong(rightTyp, leftTyp);
    Call(op == syAnd ? Runtime::And32 : op == syOr ? Runtime::Or32 : Runtime::Xor32);
  }
  PushResult(OperandClass::Long);
}

void EmitAddStringString() {
  CodeGen.StringsConcatenated = true;
  StringPush.LastStringInFlash = false;
  DropOperands(2);
  StringResult(Runtime::AddStrings);
}

void EmitAddStringChar() {
  StringPush.LastStringInFlash = false;
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(2);
  StringResult(Runtime::AddCharToString);
}

void EmitAddCharString() {
  StringPush.LastStringInFlash = false;
  if (OperandAt(2).Kind == OperandKind::OnStack) {
    DropOperands(2);
    StringResult(Runtime::AddStrToCharOnStack);
    return;
  }
  LoadOperandByte(2, TByteRegister::R16);
  DropOperands(2);
  StringResult(Runtime::AddStringToChar);
}

void EmitAddCharChar() {
  LoadBytes();
  StringResult(Runtime::TwoCharsToString);
}

void EmitNegate(TTypeCode& typ) {
  switch (typ) {
  case tyByte:
  case tyShortInt:
  case tyWord:
  case tyInteger:
  case tyChar:
    if (IsLiteralOperand(1)) {
      TOperandEntry& literal = OperandAt(1);
      literal.Value = static_cast<int32_t>(0u - static_cast<uint32_t>(literal.Value));
      literal.Class = OperandClass::Integer;
    } else {
      LoadOperandWord(1, TRegisterPair::WA);
      // A SHORTINT arrives zero-extended; without its sign -(-5) would come out as -251.
      SignExtendShortintToWord(typ, tyNone);
      DropOperands(1);
      Call(Runtime::NotInt);
      PushResult(OperandClass::Integer);
    }
    typ = tyInteger;
    return;
  case tyTriplet:
  case tyLongInt:
    if (IsLiteralOperand(1)) {
      OperandAt(1).Value = static_cast<int32_t>(0u - static_cast<uint32_t>(OperandAt(1).Value));
      return;
    }
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    Call(Runtime::NotLint);
    PushResult(OperandClass::Long);
    return;
  case tyReal:
    if (IsLiteralOperand(1)) {
      OperandAt(1).Value = static_cast<int32_t>(static_cast<uint32_t>(OperandAt(1).Value) ^ 0x80000000u);
      return;
    }
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    Call(Runtime::NotSingle);
    PushResult(OperandClass::Long);
    return;
  default:
    return;
  }
}
