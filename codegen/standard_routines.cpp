#include "codegen/standard_routines.h"

#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/relational_operators.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_interface.h"
#include "codegen/variable_stores.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/device_state.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

// A string the runtime routine left on the run-time stack: neither empty nor in program memory
// as far as the string stores' shortcuts are concerned.
void EnterStringResult() {
  StringPush.LastStringEmpty = false;
  StringPush.LastStringInFlash = false;
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
}

// Whether the operand lies in program memory: an operand that names an identifier asks the
// identifier, any other its own flag. A pointer's identifier tells where the pointer lies, not
// what it designates.
bool OperandInFlash(const TOperandEntry& entry) {
  const bool namesIdentifier = entry.Class == OperandClass::Address || entry.Kind == OperandKind::Variable ||
                               entry.Kind == OperandKind::Indirect;
  if (namesIdentifier && entry.Value >= 0 && entry.Value <= MaxIdentifier) {
    const TIdentifierEntry& named = Entry(static_cast<uint16_t>(entry.Value));
    const bool designated = entry.Class == OperandClass::Address || !named.IsPointer;
    if (named.InFlash && designated)
      return true;
  }
  return entry.InFlash != 0;
}

// The characters a string variable of maxLen bytes takes: one byte holds its length, so never
// more than 255, however large an array of CHAR is.
int32_t StringRoom(int32_t maxLen) {
  return std::clamp(maxLen - 1, 0, 255);
}

std::string LabelLine(const std::string& label) {
  return label + ":";
}

std::string NewLocalLabel() {
  uint16_t n = 0;
  std::string text;
  NewLabel(n, text);
  return text;
}

// Positions and counts. The string routines take each position and count as one byte; a value
// of a wider or signed type must reach them as the byte that means what the value means (below
// 1 or beyond 255 included), never as its low byte. A BYTE or CHAR argument keeps its plain load.
enum class TArgForm { Byte, SignedByte, Word, SignedWord, Triplet, Literal };

bool IsLiteralEntry(const TOperandEntry& entry) {
  return (entry.Kind == OperandKind::Literal || entry.Kind == OperandKind::Constant) && entry.Class != OperandClass::Address;
}

TArgForm ArgForm(uint8_t depth, TTypeCode typ) {
  if (IsLiteralEntry(OperandAt(depth)))
    return TArgForm::Literal;
  switch (typ) {
  case tyShortInt: return TArgForm::SignedByte;
  case tyWord: return TArgForm::Word;
  case tyInteger: return TArgForm::SignedWord;
  case tyTriplet: return TArgForm::Triplet;
  default: return TArgForm::Byte;
  }
}

int32_t LiteralValue(uint8_t depth) {
  return OperandAt(depth).Value;
}

void SetLiteralValue(uint8_t depth, int32_t value) {
  OperandAt(depth).Value = value;
}

// The argument at depth into R16 (depth 1) or R20 (depth 2), a word's high byte into the register
// above, and a triplet's two high bytes folded into that register, so that it is 0 exactly when
// the value fits a byte. A byte-sized value on the run-time stack at depth 2 reaches R20 by a pop;
// a wider one would reach it through R16 and overwrite the first argument, so it is popped into
// WB, whose high byte the routines ignore.
void LoadArgument(uint8_t depth, TArgForm form) {
  const bool second = depth == 2;
  switch (form) {
  case TArgForm::Word:
  case TArgForm::SignedWord:
    LoadOperandWord(depth, second ? TRegisterPair::WB : TRegisterPair::WA);
    return;
  case TArgForm::Triplet:
    LoadOperandLong(depth, second ? TRegisterGroup::LB : TRegisterGroup::LA);
    EmitLine(second ? "or R21,R22" : "or R17,R18");
    return;
  default:
    break;
  }
  if (!second) {
    LoadOperandByte(1, TByteRegister::R16);
    return;
  }
  const TOperandEntry& entry = OperandAt(2);
  if (entry.Kind == OperandKind::OnStack && entry.Class != OperandClass::Byte && entry.Class != OperandClass::Address)
    LoadOperandWord(2, TRegisterPair::WB);
  else
    LoadOperandByte(2, TByteRegister::R20);
}

using TOutsideBody = std::function<void(const std::string& done)>;

// Code that runs only for a value outside 0..255: "tst <high>", "breq <done>", the lines that
// body writes (they may branch to done themselves), "<done>:".
void OutsideByte(const std::string& high, const TOutsideBody& body) {
  const std::string done = NewLocalLabel();
  EmitLine("tst " + high);
  EmitLine("breq " + done);
  body(done);
  EmitRawLine(LabelLine(done));
}

// A position or count loaded into reg (a wider value's high byte in the register above): a
// negative SHORTINT becomes 0, a WORD or TRIPLET outside 0..255 runs outside, an INTEGER outside
// 0..255 runs signedOutside.
void LimitArgument(TArgForm form, int reg, const TOutsideBody& outside, const TOutsideBody& signedOutside) {
  const std::string low = "R" + std::to_string(reg);
  const std::string high = "R" + std::to_string(reg + 1);
  switch (form) {
  case TArgForm::SignedByte:
    EmitLine("sbrc " + low + ",7");
    EmitLine("clr " + low);
    return;
  case TArgForm::Word:
  case TArgForm::Triplet:
    OutsideByte(high, outside);
    return;
  case TArgForm::SignedWord:
    OutsideByte(high, signedOutside);
    return;
  default:
    return;
  }
}

// A count in R16 (COPY, DELETE): below 0 it is 0, beyond 255 it is 255, as many characters as any
// string holds. ser leaves the flags of the test, so a negative word goes on to 0.
void ClampCount(TArgForm form) {
  LimitArgument(
      form, 16, [](const std::string&) { EmitLine("ser R16"); },
      [](const std::string& done) {
        EmitLine("ser R16");
        EmitLine("brpl " + done);
        EmitLine("clr R16");
      });
}

// A COPY index in R20 (high byte R21): below 1 it counts as 1 (R20 := 0); beyond 255 it lies past
// the end of any string, and the count becomes 0 (R16 := 0). ldi leaves the flags of the test.
void CopyIndex(TArgForm form) {
  LimitArgument(
      form, 20, [](const std::string&) { EmitLine("clr R16"); },
      [](const std::string& done) {
        EmitLine("ldi R20,0");
        EmitLine("brmi " + done);
        EmitLine("clr R16");
      });
}

// A DELETE index in R20 (high byte R21) below 1 or beyond 255 deletes nothing: R20 := 0.
void DeleteIndex(TArgForm form) {
  const auto deleteNothing = [](const std::string&) { EmitLine("clr R20"); };
  LimitArgument(form, 20, deleteNothing, deleteNothing);
}

} // namespace

void EmitCharToString() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::CharToString);
  EnterStringResult();
}

void EmitPos(TTypeCode startTyp) {
  // A start that is no byte (R17 not 0) finds nothing; a BYTE start keeps the byte entry.
  TArgForm form = ArgForm(1, startTyp);
  if (form == TArgForm::Literal) {
    const int32_t start = LiteralValue(1);
    if (start < 0 || start > 255) {
      SetLiteralValue(1, 256);
      form = TArgForm::Word;
    }
  }
  switch (form) {
  case TArgForm::Word:
  case TArgForm::SignedWord:
  case TArgForm::Triplet:
    LoadArgument(1, form);
    break;
  case TArgForm::SignedByte:
    LoadOperandByte(1, TByteRegister::R16);
    EmitLine("clr R17");
    EmitLine("sbrc R16,7");
    EmitLine("ser R17");
    break;
  default:
    LoadOperandByte(1, TByteRegister::R16);
    break;
  }
  const bool wide = form != TArgForm::Byte && form != TArgForm::Literal;
  LoadOperandPair(2, TRegisterPair::Z, false);
  EmitLine(OperandStack.ExprInFlash ? "SET" : "CLT");
  EmitRuntimeCall(wide ? Runtime::POSNW : Runtime::POSN);
  DropOperands(2);
  DropOperands(1);
  PushResult(OperandClass::Byte);
}

void RepushStringResult() {
  EmitLine("pop 30");
  EmitLine("pop 31");
  EmitRuntimeCall(Runtime::PushString);
  StringPush.LastStringEmpty = false;
  StringPush.LastStringInFlash = false;
  DropOperands(1);
  PushOperand(0, 0, OperandClass::Array, OperandKind::OnStack, 0);
}

void EmitStrToInt() {
  EmitRuntimeDotCall(Runtime::StrToInt);
  uint16_t n = 0;
  std::string valid;
  NewLabel(n, valid);
  EmitLine("brtc " + valid);
  for (const char* reg : {"R16", "R17", "R18", "R19"})
    EmitLine(std::string("clr ") + reg);
  EmitRawLine(LabelLine(valid));
  DropOperands(1);
  PushResult(OperandClass::Long);
}

namespace {

// A SHORTINT or INTEGER default loaded into group widens with its sign: the result is a LONGINT.
// A literal is loaded as the number it holds, and an operand already held wider than its type
// (ABS of a SHORTINT) has its sign in its upper bytes.
void ExtendDefault(TTypeCode defaultTyp, bool literal, TOperandClass cls, TRegisterGroup group) {
  const int width = defaultTyp == tyShortInt ? 1 : defaultTyp == tyInteger ? 2 : 0;
  if (width == 0 || literal || ClassWidth(cls) != width)
    return;
  if (group == TRegisterGroup::LA)
    SignExtendToLong(defaultTyp, tyNone);
  else
    SignExtendToLong(tyNone, defaultTyp);
}

} // namespace

void EmitStrToIntDef(TTypeCode defaultTyp) {
  uint16_t n = 0;
  std::string valid;
  const TOperandEntry defaultEntry = OperandAt(1);
  const bool literal = IsLiteralEntry(defaultEntry) || defaultEntry.Class == OperandClass::Number;
  // A default computed onto the run-time stack lies above the string: it is taken off into LB
  // first, which the conversion keeps, and replaces an invalid result.
  if (defaultEntry.Kind == OperandKind::OnStack) {
    LoadOperandLong(1, TRegisterGroup::LB);
    ExtendDefault(defaultTyp, literal, defaultEntry.Class, TRegisterGroup::LB);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::StrToInt);
    NewLabel(n, valid);
    EmitLine("brtc " + valid);
    for (int i = 0; i < 4; ++i)
      EmitLine("mov R" + std::to_string(16 + i) + ",R" + std::to_string(20 + i));
    EmitRawLine(LabelLine(valid));
    DropOperands(1);
    PushResult(OperandClass::Long);
    return;
  }
  EmitRuntimeDotCall(Runtime::StrToInt);
  NewLabel(n, valid);
  EmitLine("brtc " + valid);
  LoadOperandLong(1, TRegisterGroup::LA);
  ExtendDefault(defaultTyp, literal, defaultEntry.Class, TRegisterGroup::LA);
  DropOperands(1);
  std::string done;
  NewLabel(n, done);
  EmitLine("rjmp " + done);
  EmitRawLine(LabelLine(valid));
  // The string operand needs no load: the conversion has taken it off the run-time stack.
  DropOperands(1);
  EmitRawLine(LabelLine(done));
  PushResult(OperandClass::Long);
}

void EmitLo() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  PushResult(OperandClass::Byte);
}

void EmitHi() {
  LoadOperandWord(1, TRegisterPair::WA);
  EmitLine("mov R16,R17");
  DropOperands(1);
  PushResult(OperandClass::Byte);
}

void EmitLoWord() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  PushResult(OperandClass::Word);
}

void EmitHiWord() {
  LoadOperandLong(1, TRegisterGroup::LA);
  EmitLine("mov R16,R18");
  EmitLine("mov R17,R19");
  DropOperands(1);
  PushResult(OperandClass::Word);
}

void EmitUpCase() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::UpCase);
  PushResult(OperandClass::Byte);
}

void EmitCopy(TTypeCode indexTyp, TTypeCode countTyp) {
  const bool fromFlash = OperandInFlash(OperandAt(3));
  const TArgForm count = ArgForm(1, countTyp);
  const TArgForm index = ArgForm(2, indexTyp);
  // A literal index beyond 255 lies past the end of any string: the count becomes 0.
  bool pastEnd = false;
  if (index == TArgForm::Literal) {
    const int32_t value = LiteralValue(2);
    pastEnd = value > 255;
    SetLiteralValue(2, value < 0 || pastEnd ? 0 : value);
  }
  if (count == TArgForm::Literal) {
    SetLiteralValue(1, pastEnd ? 0 : std::clamp(LiteralValue(1), 0, 255));
    pastEnd = false;
  }
  LoadArgument(1, count);
  LoadArgument(2, index);
  ClampCount(count);
  CopyIndex(index);
  if (pastEnd)
    EmitLine("clr R16");
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(fromFlash ? Runtime::CopyCString : Runtime::CopyString);
  DropOperands(3);
  EnterStringResult();
}

void EmitIntToStr(const TItem& x) {
  switch (x.Typ) {
  case tyByte:
  case tyChar:
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::ByteToStr);
    break;
  case tyWord:
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::WordToStr);
    break;
  case tyShortInt:
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitLine("ldi R17,0 ;sign extend");
    EmitLine("sbrc R16,7");
    EmitLine("ldi R17,0FFH");
    EmitRuntimeDotCall(Runtime::IntToStr);
    break;
  case tyInteger:
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::IntToStr);
    break;
  case tyTriplet:
  case tyLongInt:
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::LIntToStr);
    break;
  default:
    break;
  }
  EnterStringResult();
}

void EmitIntToHex(const TItem& x) {
  switch (x.Typ) {
  case tyByte:
  case tyShortInt:
  case tyChar:
    LoadOperandByte(1, TByteRegister::R16);
    EmitRuntimeDotCall(Runtime::ByteToHexStr);
    break;
  case tyWord:
  case tyInteger:
    LoadOperandWord(1, TRegisterPair::WA);
    EmitRuntimeDotCall(Runtime::WordToHexStr);
    break;
  case tyTriplet:
  case tyLongInt:
    LoadOperandLong(1, TRegisterGroup::LA);
    // The library's name differs in case only; the assembler upper-cases both.
    EmitLine(std::string(".call ") + Runtime::LIntToHexStr);
    UseExternName(Runtime::LIntToHexStrLower);
    RegAddLastRoutine();
    break;
  default:
    break;
  }
  DropOperands(1);
  EnterStringResult();
}

void EmitInsert(int32_t maxLen, TTypeCode positionTyp) {
  // The word entry takes the position as a signed word, so a WORD beyond 32767 is made a
  // positive one first; a BYTE position keeps the byte entry.
  TArgForm form = ArgForm(1, positionTyp);
  if (form == TArgForm::Literal) {
    const int32_t position = LiteralValue(1);
    SetLiteralValue(1, position < 0 ? 0 : std::min(position, 256));
    if (position > 255)
      form = TArgForm::SignedWord;
  }
  switch (form) {
  case TArgForm::Word:
  case TArgForm::Triplet:
    LoadArgument(1, form);
    EmitLine("sbrc R17,7");
    EmitLine("ldi R17,1");
    break;
  case TArgForm::SignedWord:
    LoadArgument(1, form);
    break;
  case TArgForm::SignedByte:
    LoadOperandByte(1, TByteRegister::R16);
    EmitLine("sbrc R16,7");
    EmitLine("clr R16");
    break;
  default:
    LoadOperandByte(1, TByteRegister::R16);
    break;
  }
  const bool wide = form == TArgForm::Word || form == TArgForm::SignedWord || form == TArgForm::Triplet;
  LoadOperandPair(2, TRegisterPair::Z, false);
  EmitLine("ldi R20," + std::to_string(StringRoom(maxLen)));
  EmitRuntimeCall(wide ? Runtime::InsertW : Runtime::Insert);
  // The inserted string (depth 3) is taken off the run-time stack by the routine.
  DropOperands(3);
}

void EmitDelete(TTypeCode indexTyp, TTypeCode countTyp) {
  const TArgForm count = ArgForm(1, countTyp);
  const TArgForm index = ArgForm(2, indexTyp);
  if (index == TArgForm::Literal) {
    const int32_t value = LiteralValue(2);
    SetLiteralValue(2, value < 0 || value > 255 ? 0 : value);
  }
  if (count == TArgForm::Literal)
    SetLiteralValue(1, std::clamp(LiteralValue(1), 0, 255));
  LoadArgument(1, count);
  LoadArgument(2, index);
  ClampCount(count);
  DeleteIndex(index);
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(Runtime::Delete);
  DropOperands(3);
}

void EmitStrAdd(int32_t maxLen) {
  if (maxLen <= 1) {
    // Nothing fits; the appended string, and a computed destination address below it, still
    // have to leave the run-time stack.
    if (OperandAt(1).Kind == OperandKind::OnStack && OperandAt(1).Class == OperandClass::String)
      EmitRuntimeDotCall(Runtime::Dumpstring);
    if (OperandAt(2).Kind == OperandKind::OnStack && OperandAt(2).Class != OperandClass::Address) {
      EmitLine("pop R30");
      EmitLine("pop R31");
    }
    DropOperands(2);
    return;
  }
  if (OperandAt(2).InFlash)
    ReportError(Err::DestinationInProgramMemory);
  const std::string maxLine = "ldi R16," + std::to_string(StringRoom(maxLen));
  const TOperandEntry& dest = OperandAt(2);
  if (dest.Kind == OperandKind::OnStack && dest.Class != OperandClass::Address) {
    // A computed destination address was pushed before the string and lies below it.
    EmitLine(maxLine);
    EmitRuntimeCall(Runtime::AddStringToStringWA);
    DropOperands(2);
    return;
  }
  LoadOperandPair(2, TRegisterPair::Z, false);
  EmitLine(maxLine);
  EmitRuntimeCall(Runtime::AddStringToString);
  DropOperands(2);
}

void EmitMove(bool inFlash, TTypeCode countTyp) {
  ZeroNegativeLiteralCount(1);
  LoadOperandWord(1, TRegisterPair::WA);
  ZeroNegativeCount(1, countTyp, TRegisterPair::WA);
  LoadOperandPair(2, TRegisterPair::X, false);
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(inFlash ? Runtime::CMove : Runtime::Move);
  DropOperands(3);
}

void EmitFillChar(TTypeCode countTyp) {
  ZeroNegativeLiteralCount(2);
  LoadOperandByte(1, TByteRegister::R16);
  LoadOperandWord(2, TRegisterPair::WB);
  ZeroNegativeCount(2, countTyp, TRegisterPair::WB);
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(Runtime::FillChar);
  DropOperands(3);
}

void ZeroNegativeLiteralCount(uint8_t depth) {
  TOperandEntry& entry = OperandAt(depth);
  if (IsLiteralEntry(entry) && entry.Value < 0)
    entry.Value = 0;
}

void ZeroNegativeCount(uint8_t depth, TTypeCode typ, TRegisterPair pair) {
  const TOperandEntry& entry = OperandAt(depth);
  if (IsLiteralEntry(entry))
    return;
  const std::string lo = "R" + std::to_string(LowRegister(pair));
  const std::string hi = "R" + std::to_string(HighRegister(pair));
  if (typ == tyShortInt) {
    // A SHORTINT is its low byte; a word-sized copy of it may hold anything above.
    if (entry.Class != OperandClass::Byte)
      EmitLine("clr " + hi);
    EmitLine("sbrc " + lo + ",7");
    EmitLine("clr " + lo);
    return;
  }
  if (typ != tyInteger)
    return;
  EmitLine("sbrc " + hi + ",7");
  EmitLine("clr " + lo);
  EmitLine("sbrc " + hi + ",7");
  EmitLine("clr " + hi);
}

void PushByteAt() {
  const bool fromFlash = OperandInFlash(OperandAt(1));
  LoadOperandPair(1, TRegisterPair::Z, false);
  if (fromFlash) {
    if (DeviceDefinition.AdvancedLpm) {
      EmitLine(".lpm R16,Z");
    } else {
      EmitLine(".lpm");
      EmitLine("mov R16,R0");
    }
  } else {
    EmitLine("ld R16,Z");
  }
  DropOperands(1);
  PushResult(OperandClass::Byte);
}

void EmitMark() {
  EmitRuntimeDotCall(Runtime::GetHeapPtr);
  PushResult(OperandClass::Word);
}

void EmitRelease(uint16_t id) {
  // The pointer's value, wherever the variable lives: a global, a frame slot or the variable a
  // VAR parameter designates.
  const TOperandKind kind = Entry(id).HoldsValue ? OperandKind::Variable : OperandKind::Indirect;
  PushOperand(id, 0, OperandClass::Word, kind, 0);
  EmitReleaseTop();
}

void EmitReleaseTop() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::SetHeapPtr);
}

void EmitMalloc() {
  LoadOperandWord(1, TRegisterPair::WB);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::Malloc);
  PushResult(OperandClass::Word);
}

void StoreWordThroughVar(uint16_t id) {
  // The pointer variable itself receives the word (NEW, GETMEM, MARK), not what it points to.
  if (Entry(id).HoldsValue)
    StoreVariable(tyWord, tyWord, id);
  else
    StoreVarParam(tyWord, id);
}

void PushLiteral(int32_t value) {
  PushOperand(value & 0xFFFF, 0, OperandClass::Number, OperandKind::Literal, 0);
}

void PushLiteralOne() {
  PushOperand(1, 0, OperandClass::Number, OperandKind::Literal, 0);
}

void EmitBreaker() {
  EmitLine("; Break");
}

void DiscardResult(uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  if (entry.IsPointer) {
    EmitPopWA();
    return;
  }
  switch (entry.Typ) {
  case tyByte:
  case tyShortInt:
  case tyBoolean:
  case tyChar:
    EmitPopBA();
    return;
  case tyNone:
  case tyWord:
  case tyInteger:
    EmitPopWA();
    return;
  case tyTriplet:
  case tyLongInt:
  case tyReal:
    EmitPopLA();
    return;
  case tyArray:
    if (IsStringType(entry.Typ, entry.Ref))
      EmitRuntimeDotCall(Runtime::Dumpstring);
    else
      EmitPopWA();
    return;
  case tyRecord:
    EmitPopWA();
    return;
  default:
    return;
  }
}
