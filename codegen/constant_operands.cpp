/*
 * Turns constants into operands. Numbers become literal entries with no code. Each distinct string
 * text gets one label in the constant list and is copied to the run-time stack by a runtime call,
 * which is recorded in the register-usage block. StringPush keeps the details of the last string
 * push for later stores and pushes.
 */
#include "codegen/constant_operands.h"

#include "codegen/operand_stack.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"
#include "front/symbol_reader.h"

TStringPushState StringPush;

void ResetStringPush() { StringPush = TStringPushState{}; }

void PushConstant(int32_t value, TTypeCode typ) {
  if (typ != tyStringConst) {
    PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0);
    return;
  }
  const std::string& text = Scanner.CurrentString;
  StringPush.LastStringEmpty = text.empty();
  uint16_t label = 0;
  // Equal texts share one label. A label still 0 means none was found, so a new one is made and
  // recorded.
  for (const TConstEntry& entry : CodeGen.ConstList)
    if (entry.Text == text) {
      label = entry.Label;
      break;
    }
  if (label == 0) {
    std::string labelText;
    NewLabel(label, labelText);
    CodeGen.ConstList.push_back({text, label});
  }
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
  const std::string labelText = "@@" + std::to_string(label);
  EmitLine(".ldwi Z," + labelText);
  // The load line is kept only for the empty string.
  StringPush.LastStringLoadLine = text.empty() ? "\t.ldwi Z," + labelText : std::string();
  StringPush.LastStringInFlash = true;
  StringPush.LastStringLabel = labelText;
  EmitLine(std::string(".callz ") + Runtime::PushCString);
  UseExternName(Runtime::PushCString);
  RegAddLastRoutine();
}
