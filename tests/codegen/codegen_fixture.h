#pragma once
// A fresh code generator and identifier table per test, and a few helpers to enter symbols
// straight into the table the way the declaration parsers leave them.

#include "codegen/asm_names.h"
#include "codegen/operand_stack.h"
#include "compiler/block_parser.h"
#include "compiler/compile_entry.h"
#include "compiler/device_definition.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "platform/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CodeGenTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetCodeGen();
    ResetIdentifierTables();
    ResetDirectives();
    ResetBlockParser();
    Module = TModuleState{};
    Module.ProgramName = "M";
    DeviceDefinition.DeviceDefBase = 0;
    Globals.Options = TOptionFlags{};
    // Entry 0, the sentinel, and the module level ends at entry 1 (block 1's last).
    Add("", ikVariable, tyNone);
    Add("M", ikProcedure, tyNone);
    CompilerTables.BlockTable[1].Last = 1;
  }
  void TearDown() override {
    ResetCodeGen();
    Globals.Options = TOptionFlags{};
  }

  // A new entry with its name; the caller sets the rest.
  TIdentifierEntry& Add(const std::string& name, TIdentifierKind kind, TTypeCode typ,
                        uint16_t owner = 0) {
    const int32_t index = ++CompilerTables.LastIdentifier;
    TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(index)];
    entry = TIdentifierEntry{};
    entry.NameIndex = static_cast<uint16_t>(CompilerTables.IdentifierNames.size());
    CompilerTables.IdentifierNames.push_back(name);
    entry.Obj = kind;
    entry.Typ = typ;
    entry.Blk = owner;
    entry.HoldsValue = true;
    return entry;
  }
  uint16_t Last() const { return static_cast<uint16_t>(CompilerTables.LastIdentifier); }

  static std::vector<std::string> Lines() { return CodeGen.AsmOutput.Texts(); }
};
