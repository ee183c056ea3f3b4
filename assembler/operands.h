#pragma once
// The operand reader of the assembler. In pass 1 of a module with a source, operands are cut out
// of the line text (AsmLine.ScanPosition is a 1-based character position in CurrentLine); in
// every other pass they come from the tagged fields of the intermediate-module record
// (AsmLine.ScanPosition is a 1-based index into AsmLine.RslFields). Both modes deliver the same
// tokens, in AsmLine.CurrentToken with AsmLine.CommaFollows.
//
// Quoted text in a token keeps its quotes and its case; a quote inside quoted text is one
// quote in CurrentToken ('IT''S' reads as 'IT'S'). The record field of such a token carries the
// doubled form (AppendRslOperandField), and the record reader undoubles it again, so the later
// passes read the very token that pass 1 read.

#include <cstdint>
#include <map>
#include <string>

#include "base/line_text.h"

enum TOperandKind : uint8_t {
  okNone = 0,
  okRegister = 1,
  okValue = 2,
  okZDisplacement = 3,  // Z+expr
  okYDisplacement = 4,  // Y+expr
};

// The classified operand. The term being read is in AsmLine.TermText / AsmLine.TermOperator.
struct TAsmOperandState {
  uint8_t OperandKind = okNone;
  uint8_t OperandRegister = 0;     // 0..31 when OperandKind is okRegister
  int32_t OperandValue = 0;        // the operand's value; also the value of the last term read
  // Set while the compiler's device reader evaluates a value outside an assembly: names are
  // then looked up here (the names the reader defined earlier), never in the label lists of
  // some earlier build.
  const std::map<std::string, int32_t>* DeviceNames = nullptr;
};
extern TAsmOperandState AsmOperands;

// Reads the next operand token into AsmLine.CurrentToken; False when the line has no further
// operand. With wholeOperand the token runs to "," or ";" and blanks inside it are dropped;
// without it a blank ends the token too. In pass 1 the token is appended to the record being
// built.
bool NextOperandToken(bool wholeOperand);

// Reads and classifies one operand into AsmOperands (register, value, Z+ or Y+ displacement).
bool GetOperand();
// GetOperand, and a comma must follow it.
bool GetOperandWithComma();
// GetOperand, and no comma may follow it.
bool GetLastOperand();
// Reads an operand that GetOperand classifies as a value (followed by a comma unless `last`).
bool ReadValueOperand(bool last, int32_t& value);
// Reads a text operand: one token that no comma may follow.
bool ReadTextOperand(std::string& text);

// Reads the next term of CurrentToken from pos (1-based) into AsmLine.TermText/TermOperator; sets
// hasValue and OperandValue when the term has a value (a number, character or name). False at
// the end of the expression.
bool NextTerm(uint32_t& pos, bool& hasValue);

// Evaluates AsmLine.CurrentToken: every term is replaced by its decimal value and the text is
// handed to EvaluateExpression. Always True in pass 1 (forward references are 0 there).
bool EvalAsmExpression(int32_t& value);

// The compiler's device reader: evaluates a value token of a device definition file outside an
// assembly, with the assembler's numbers and operators and the names in `names`. An unknown
// name gives False with "Identifier not defined: " + the name in LineText.AsmErrorText.
bool EvalDeviceValue(const std::string& text, const std::map<std::string, int32_t>& names,
                     int32_t& value);

// Reads a term's text as a number in one of the assembler's notations ($FF, 0FFH, FFH, 255D,
// 11111111B, 'c', 255, 0XFF, X10). False when the text is no number (it is then a name).
bool ReadAsmNumber(const std::string& text, int32_t& value);
