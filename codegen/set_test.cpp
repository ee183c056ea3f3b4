/*
 * Emits an IN test against a constant set: the element byte goes to R16, Z gets the table label's
 * address, and the runtime routine's byte result is entered.
 */
#include "codegen/set_test.h"

#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"

void EmitInConstSet(uint16_t& n) {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  std::string label;
  // n comes back holding the new label's number, so the caller can place the range table under
  // that label.
  NewLabel(n, label);
  EmitLine(".ldwi Z," + label);
  EmitLine(std::string(".callz ") + Runtime::Constset);
  UseExternName(Runtime::Constset);
  RegAddLastRoutine();
  PushResult(OperandClass::Byte);
}
