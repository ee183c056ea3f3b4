/*
 * Emits the code of CASE and WITH statements. A CASE selector is loaded into R16, or into WA for a
 * word, and dropped from the operand stack. A dispatch call then passes a fresh table label in Z,
 * and the caller writes the table under that label. A WITH record address is stored once in a data
 * cell. Each field access reloads the cell and pushes the field address as an operand. Calls that
 * may recurse save the open cells before the call and restore them after it.
 */
#include "codegen/case_dispatch_and_with_cells.h"

#include "codegen/address_arithmetic.h"
#include "codegen/asm_names.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_interface.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"

namespace {

// The new label goes into Z as the table address and comes back through n, so the caller writes
// the table there. The routine is recorded as an external name and in the register-usage block.
void EmitDispatchCall(const char* routine, uint16_t& n) {
  std::string label;
  NewLabel(n, label);
  EmitLine(".ldwi Z," + label);
  EmitLine(std::string(".callz ") + routine);
  UseExternName(routine);
  RegAddLastRoutine();
}

// The address on top into Z. An 8-bit address was pushed as one byte: only a pop that finds
// that push right before may take two bytes for it.
void PopRecordAddressIntoZ() {
  const TAsmText& text = CodeGen.AsmOutput;
  const bool byteAddress = OperandStack.Count > 0 && OperandAt(1).Class == OperandClass::Byte;
  const size_t last = text.LastCodeLine();
  // When the last line of code is that byte push, EmitPopZ is used. Otherwise only R30 is popped
  // and R31 cleared, and the clear is skipped when EmitPopR30 returns false.
  if (byteAddress && (last == std::string::npos || text.Tag(last) != LineTag::PushR30)) {
    if (EmitPopR30())
      EmitLine("clr R31");
    return;
  }
  EmitPopZ();
}

} // namespace

void LoadCaseSelector(TTypeCode selectorType) {
  if (OperandStack.Count == 0)
    return;
  // Only WORD and INTEGER selectors go into WA (R16:R17). EmitSelectorHighByteTest then tests R17.
  if (selectorType == tyWord || selectorType == tyInteger)
    LoadOperandWord(1, TRegisterPair::WA);
  else
    LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
}

void EmitSelectorHighByteTest(uint16_t noMatchLabel) {
  // R17 is WA's high byte after LoadCaseSelector.
  EmitLine("tst R17");
  EmitLine("brne @@" + std::to_string(noMatchLabel));
}

void EmitSwitchByte(uint16_t& n) {
  EmitDispatchCall(Runtime::Switchbyte, n);
}

void EmitJumpTable(uint16_t& n) {
  EmitDispatchCall(Runtime::JpTable, n);
}

std::string WithCellName(uint16_t n) {
  return GetUnitPrefix() + "WITHPTR" + std::to_string(n);
}

void StoreWithPointer(uint16_t n) {
  PopRecordAddressIntoZ();
  if (OperandStack.Count > 0)
    DropOperands(1);
  EmitLine(".stw " + WithCellName(n) + ",Z");
}

void LoadWithPointer(uint16_t n, uint16_t offset) {
  EmitLine(".ldw Z," + WithCellName(n));
  const bool shortAddress = IsShortAddress();
  if (shortAddress) {
    // Structures in the first 256 bytes: adding the offset to the low byte is enough.
    if ((offset & 0xFF) != 0)
      EmitLine("subi R30," + std::to_string(256 - (offset & 0xFF)));
    EmitTagged(LineTag::PushR30, "Push R30");
    // The Byte class is what tells PopRecordAddressIntoZ that only one byte was pushed.
    PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
    return;
  }
  if (offset != 0) {
    // WB (R20:R21) carries the offset for the 16-bit add. Offset 300 adds 44 to R30 and 1 plus
    // carry to R31.
    EmitLine(".ldwi WB," + std::to_string(offset));
    EmitLine("add R30,R20");
    EmitLine("adc R31,R21");
  }
  EmitTagged(LineTag::PushZ, ".PushZ");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, OperandStack.ExprInFlash ? 1 : 0);
}

void SaveWithCells(const std::vector<uint16_t>& cells) {
  for (const uint16_t cell : cells) {
    EmitLine(".ldw Z," + WithCellName(cell));
    EmitLine("push R30");
    EmitLine("push R31");
  }
}

void RestoreWithCells(const std::vector<uint16_t>& cells, uint16_t resultBytes) {
  // A string result, of any length, moves up over the saved cells, which then lie on top.
  if (resultBytes > 4) {
    // R20 gets the bytes of the saved cells, two per cell.
    EmitLine("ldi R20," + std::to_string(2 * cells.size()));
    EmitRuntimeDotCall(Runtime::LiftString);
    resultBytes = 0;
  }
  // Up to four result bytes are popped into R16 upward to reach the cells. They are pushed back
  // from the highest register down, so R16, which was on top, ends on top again.
  for (uint16_t i = 0; i < resultBytes; ++i)
    EmitLine("pop R" + std::to_string(16 + i));
  // Cells come off in the reverse of SaveWithCells' order, and R31 comes first because it was
  // pushed last.
  for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
    EmitLine("pop R31");
    EmitLine("pop R30");
    EmitLine(".stw " + WithCellName(*cell) + ",Z");
  }
  for (uint16_t i = resultBytes; i > 0; --i)
    EmitLine("push R" + std::to_string(16 + i - 1));
}
