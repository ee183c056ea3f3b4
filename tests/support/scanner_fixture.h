#pragma once
// Helpers for the reader tests: a fresh compiler state over a few source lines, symbols described
// as short texts, declared names for the constant folding, and compile errors by number.

#include "codegen/operand_stack.h"
#include "compiler/compiler_init.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "platform/globals.h"
#include "support/expected_error.h"
#include "support/recording_window_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class TScannerTest : public ::testing::Test {
protected:
  TScopedRecorder recorder;

  void SetUp() override {
    Globals = TSharedGlobals{};
    ResetReaderForSource();
    Reader.SourceFileName.clear(); // no table dump is written on an error
    Reader.CurrentFileName = "main.pas";
    InitCompiler();
    ResetCodeGen();
  }

  void Source(const std::vector<std::string>& lines) { Reader.SourceLines = lines; }

  // A block at level 1 holding the names the tests declare, and the predeclared functions the
  // folding looks for.
  void OpenLevelOne() {
    EnterStandard("", ikVariable, tyNone, 0, 0);
    EnterStandard("CHR", ikFunction, tyChar, 5, 0);
    EnterStandard("ORD", ikFunction, tyLongInt, 6, 0);
    EnterStandard("SIZEOF", ikFunction, tyLongInt, 20, 0);
    CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
    SetDisplay(1, EnterBlock());
    CompilerTables.CurrentLevel = 1;
  }
  uint16_t Declare(const std::string& name, TIdentifierKind kind, TTypeCode typ, int32_t value,
                   uint16_t size = 0) {
    const int32_t index = EnterIdentifier(name, kind, 1);
    TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(index)];
    entry.Typ = typ;
    entry.Value = value;
    entry.Size = size;
    return static_cast<uint16_t>(index);
  }

  // The current symbol as a short text: "byte:1", "ident:X", "47:BEGIN", ":=", ".." and so on;
  // " dd" marks DotDotFlag on any other symbol.
  static std::string Describe() {
    const TScannerState& s = Scanner;
    std::string text;
    switch (s.CurrentSymbol) {
    case syByteConst: text = "byte:" + std::to_string(s.CurrentNumber); break;
    case syIntConst: text = "int:" + std::to_string(s.CurrentNumber); break;
    case syWordConst: text = "word:" + std::to_string(s.CurrentNumber); break;
    case syLongConst: text = "long:" + std::to_string(s.CurrentNumber); break;
    case syRealConst: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(s.CurrentNumber));
      text = std::string("real:") + hex;
      break;
    }
    case syCharConst: text = "char:" + std::to_string(s.CurrentNumber); break;
    case syStringConst: text = "string:" + s.CurrentString; break;
    case syIdent: text = "ident:" + s.CurrentIdent; break;
    case syColon: return s.DotDotFlag ? ".." : ":";
    case syBecomes: text = ":="; break;
    case syPlus: text = "+"; break;
    case syMinus: text = "-"; break;
    case syTimes: text = "*"; break;
    case sySlash: text = "/"; break;
    case syEql: text = "="; break;
    case syNeq: text = "<>"; break;
    case syGtr: text = ">"; break;
    case syGeq: text = ">="; break;
    case syLss: text = "<"; break;
    case syLeq: text = "<="; break;
    case syLParent: text = "("; break;
    case syRParent: text = ")"; break;
    case syLBrack: text = "["; break;
    case syRBrack: text = "]"; break;
    case syComma: text = ","; break;
    case sySemicolon: text = ";"; break;
    case syPeriod: text = "."; break;
    case syCaret: text = "^"; break;
    default: text = std::to_string(s.CurrentSymbol) + ":" + s.CurrentIdent; break;
    }
    return s.DotDotFlag ? text + " dd" : text;
  }

  // The first `count` symbols of the source.
  std::vector<std::string> Symbols(size_t count) {
    std::vector<std::string> result;
    for (size_t i = 0; i < count; ++i) {
      GetSymbol();
      result.push_back(Describe());
    }
    return result;
  }

  // Runs fn, which must stop the compile, and returns the message it showed last.
  std::string ErrorShown(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const ECompileError&) {
      const auto& messages = recorder.Recorder.Messages;
      return messages.empty() ? std::string("(no message)") : messages.back();
    }
    return "(no error)";
  }
  // The message shown while reading symbols until the source ends.
  std::string ErrorReading() {
    return ErrorShown([] {
      for (;;)
        GetSymbol();
    });
  }
  static std::string Msg(Err error) { return MessageOf(error); }

  static std::vector<std::string> AsmLines() { return CodeGen.AsmOutput.Texts(); }
};
