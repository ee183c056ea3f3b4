#include "codegen/not_operators.h"

#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"

void EmitNotBoolean() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitTagged(LineTag::BooleanCall, std::string(".call ") + Runtime::NotBool);
  UseExternName(Runtime::NotBool);
  RegAddLastRoutine();
  EmitTagged(LineTag::PushBA, ".PushBA");
  PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
}

void EmitNotInteger() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::NotIntLower);
  EmitTagged(LineTag::PushWA, ".PushWA");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
}

void EmitNotLongint() {
  LoadOperandLong(1, TRegisterGroup::LA);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::NotLintLower);
  EmitTagged(LineTag::PushLA, ".PushLA");
  PushOperand(0, 0, OperandClass::Long, OperandKind::OnStack, 0);
}

void EmitNotShortint() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitLine("neg R16");
  EmitTagged(LineTag::PushBA, ".PushBA");
  PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
}
