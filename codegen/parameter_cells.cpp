#include "codegen/parameter_cells.h"

#include "codegen/address_sharing.h"
#include "codegen/asm_names.h"
#include "codegen/routine_entry.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"

#include <string>

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

std::string Plus(const std::string& name, uint16_t offset) {
  return name + "+" + std::to_string(offset);
}

std::string NewLoopLabel() {
  uint16_t n = 0;
  std::string label;
  NewLabel(n, label);
  return label;
}

// A cell of up to two bytes is moved byte by byte; a longer one by a loop over Z, counted in
// R22. Bytes go on the stack from the lowest address up and come back from the highest down.
bool MovedByLoop(uint16_t bytes) {
  return bytes > 2;
}

// Z is parked in R24:R25 while it walks the cell, so that a load of Z that the argument's code
// left out as already done still holds. A cell holds at most 256 bytes: a count of 0 runs 256
// times.
void AppendSave(std::vector<std::string>& lines, int& instructions, uint16_t formal) {
  const std::string name = SymbolAsmName(formal);
  const uint16_t bytes = ParameterCellBytes(formal);
  const auto add = [&](const std::string& text) {
    lines.push_back("\t" + text);
    ++instructions;
  };
  if (!MovedByLoop(bytes)) {
    for (uint16_t i = 0; i < bytes; ++i) {
      add("lds R0," + Plus(name, i));
      add("push R0");
    }
    return;
  }
  const std::string loop = NewLoopLabel();
  add("mov R24,R30");
  add("mov R25,R31");
  add(".ldwi Z," + name);
  add("ldi R22," + std::to_string(bytes & 0xFF));
  lines.push_back(loop + ":");
  add("ld R0,Z+");
  add("push R0");
  add("dec R22");
  add("brne " + loop);
  add("mov R30,R24");
  add("mov R31,R25");
}

void EmitRestore(uint16_t formal) {
  const std::string name = SymbolAsmName(formal);
  const uint16_t bytes = ParameterCellBytes(formal);
  if (!MovedByLoop(bytes)) {
    for (uint16_t i = bytes; i > 0; --i) {
      EmitLine("pop R0");
      EmitLine("sts " + Plus(name, static_cast<uint16_t>(i - 1)) + ",R0");
    }
    return;
  }
  const std::string loop = NewLoopLabel();
  EmitLine(".ldwi Z," + Plus(name, bytes));
  EmitLine("ldi R22," + std::to_string(bytes & 0xFF));
  EmitRawLine(loop + ":");
  EmitLine("pop R0");
  EmitLine("st -Z,R0");
  EmitLine("dec R22");
  EmitLine("brne " + loop);
}

// Line numbers that the address sharing holds on lines at or after `at`.
void MoveHeldLines(size_t at, size_t count) {
  if (AddressMark.Lines >= at)
    AddressMark.Lines += static_cast<uint32_t>(count);
  if (AddressMark.Cache.Line >= at)
    AddressMark.Cache.Line += count;
  if (AddressCache.Line >= at)
    AddressCache.Line += count;
}

} // namespace

uint16_t ParameterCellBytes(uint16_t formal) {
  const TIdentifierEntry& entry = Entry(formal);
  if (!entry.HoldsValue || entry.IsPointer)
    return 2;
  const uint16_t size = TypeSize(entry.Typ);
  return size != 0 ? size : entry.Size;
}

void InsertParameterCellSave(size_t at, const std::vector<uint16_t>& formals) {
  std::vector<std::string> lines;
  int instructions = 0;
  for (const uint16_t formal : formals)
    AppendSave(lines, instructions, formal);
  CodeGen.AsmOutput.InsertLines(at, lines);
  CodeGen.InstrCount += instructions;
  MoveHeldLines(at, lines.size());
}

void EmitParameterCellRestore(const std::vector<uint16_t>& formals) {
  for (auto formal = formals.rbegin(); formal != formals.rend(); ++formal)
    EmitRestore(*formal);
}
