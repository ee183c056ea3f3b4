/*
 * Each routine loads the top operand into the register its operation uses (R16, WA or LA), drops
 * that operand, emits the operation, and pushes a stack result of the same class.
 */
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
  PushResult(OperandClass::Byte);
}

void EmitNotInteger() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::NotIntLower);
  PushResult(OperandClass::Word);
}

void EmitNotLongint() {
  LoadOperandLong(1, TRegisterGroup::LA);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::NotLintLower);
  PushResult(OperandClass::Long);
}

void EmitNotShortint() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  // Two's-complement negation in place: 5 in R16 becomes 0FBH.
  EmitLine("neg R16");
  PushResult(OperandClass::Byte);
}
