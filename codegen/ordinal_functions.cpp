#include "codegen/ordinal_functions.h"

#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"

namespace {

enum class TSize { Byte, Word, Long };

void LoadAndDrop(TSize size) {
  switch (size) {
  case TSize::Byte:
    LoadOperandByte(1, TByteRegister::R16);
    break;
  case TSize::Word:
    LoadOperandWord(1, TRegisterPair::WA);
    break;
  case TSize::Long:
    LoadOperandLong(1, TRegisterGroup::LA);
    break;
  }
  DropOperands(1);
}

// One runtime routine applied to the loaded operand.
void ApplyRoutine(TSize size, const char* routine, TOperandClass cls, const char* pushText = nullptr) {
  LoadAndDrop(size);
  EmitRuntimeDotCall(routine);
  PushResult(cls, 0, pushText);
}

void EmitAbs(TTypeCode typ) {
  switch (typ) {
  case tyShortInt:
    // Widened first, so ABS(-128) is 128 and stays a word on the stack.
    LoadAndDrop(TSize::Byte);
    EmitRuntimeDotCall(Runtime::ExtendSint);
    EmitRuntimeDotCall(Runtime::IntABS);
    PushResult(OperandClass::Integer);
    return;
  case tyInteger:
    ApplyRoutine(TSize::Word, Runtime::IntABS, OperandClass::Integer);
    return;
  case tyLongInt:
    ApplyRoutine(TSize::Long, Runtime::LintABS, OperandClass::Long);
    return;
  case tyReal:
    ApplyRoutine(TSize::Long, Runtime::SingleABS, OperandClass::Long);
    return;
  default:
    return; // unsigned values are their own absolute value
  }
}

bool IsOrdinalArgument(TTypeCode typ) {
  return (typ >= tyByte && typ <= tyLongInt) || typ == tyChar;
}

void EmitSuccPred(TTypeCode typ, bool succ) {
  switch (typ) {
  case tyByte:
  case tyChar:
  case tyBoolean:
    ApplyRoutine(TSize::Byte, succ ? Runtime::Succ8 : Runtime::Pred8, OperandClass::Byte);
    return;
  case tyShortInt:
    ApplyRoutine(TSize::Byte, succ ? Runtime::SIntsucc : Runtime::SINTpred, OperandClass::Byte,
                 succ ? ".pushBA" : ".PushBA");
    return;
  case tyWord:
    ApplyRoutine(TSize::Word, succ ? Runtime::Succ16w : Runtime::Pred16w, OperandClass::Word);
    return;
  case tyInteger:
    ApplyRoutine(TSize::Word, succ ? Runtime::Succ16 : Runtime::Pred16, OperandClass::Integer);
    return;
  case tyTriplet:
  case tyLongInt:
    // A TRIPLET is held in four bytes like a LONGINT; its store keeps the low three.
    ApplyRoutine(TSize::Long, succ ? Runtime::Succ32 : Runtime::Pred32, OperandClass::Long);
    return;
  default:
    return;
  }
}

} // namespace

void EmitOrdinalFunction(TTypeCode typ, uint16_t number) {
  switch (number) {
  case OrdinalFunction::Abs:
    EmitAbs(typ);
    return;
  case OrdinalFunction::Odd:
    // The lowest byte decides, whatever the width.
    if (IsOrdinalArgument(typ))
      ApplyRoutine(TSize::Byte, Runtime::LintODD, OperandClass::Byte);
    return;
  case OrdinalFunction::Chr:
    if (IsOrdinalArgument(typ)) {
      LoadAndDrop(TSize::Byte);
      PushResult(OperandClass::Byte);
    }
    return;
  case OrdinalFunction::Succ:
  case OrdinalFunction::Pred:
    EmitSuccPred(typ, number == OrdinalFunction::Succ);
    return;
  default:
    return; // ORD changes only the type, which the front end records
  }
}

void EmitIncDec(TTypeCode typ, bool isDec, int32_t /*index*/) {
  const std::string op = isDec ? "dec" : "inc";
  EmitPopZ();
  // The address was entered by PushAddressInZ; leaving it would fill the operand stack after a
  // few statements.
  DropOperands(1);
  switch (typ) {
  case tyByte:
  case tyShortInt:
  case tyBoolean:
  case tyChar:
    EmitLine("ld R16,Z");
    EmitLine(op + " R16");
    EmitLine("st Z,R16");
    return;
  case tyWord:
  case tyInteger:
    EmitRuntimeCall(isDec ? Runtime::Dec16Z : Runtime::Inc16Z);
    return;
  case tyTriplet:
    EmitRuntimeCall(isDec ? Runtime::Dec24Z : Runtime::Inc24Z);
    return;
  case tyLongInt:
    EmitRuntimeCall(isDec ? Runtime::Dec32Z : Runtime::Inc32Z);
    return;
  default:
    return; // SINGLE and untyped: nothing to count
  }
}
