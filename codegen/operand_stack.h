#pragma once
// The compile-time operand stack between the parser and the code generator: each entry says
// where an operand is (its kind) and how large it is (its class). The parser enters operands
// without writing code; the code generator loads them only when an operator, a store or a
// call needs the value, and replaces the entries it consumed by one for the result.

#include <array>
#include <cstdint>
#include <string>

#include "front/compiler_tables.h"

// Where an operand is and how the loaders reach it.
using TOperandKind = uint8_t;
namespace OperandKind {
constexpr TOperandKind OnStack = 0;   // pushed on the run-time stack (class 9: an address, no code)
constexpr TOperandKind Variable = 1;  // the variable named by Value (RAM, program memory or frame)
constexpr TOperandKind Constant = 2;  // loaded exactly like a literal
constexpr TOperandKind Literal = 3;   // Value holds the number
constexpr TOperandKind Indirect = 4;  // the variable named by Value holds the operand's address
constexpr TOperandKind Parameter = 5; // an actual parameter already pushed; nothing to load
} // namespace OperandKind

// The size and nature of an operand.
using TOperandClass = uint8_t;
namespace OperandClass {
constexpr TOperandClass Byte = 0;    // BYTE, SHORTINT, BOOLEAN, CHAR
constexpr TOperandClass Word = 1;    // WORD and pointers
constexpr TOperandClass Integer = 2; // signed word
constexpr TOperandClass Triplet = 3; // three bytes, entered as a variable
constexpr TOperandClass Long = 4;    // LONGINT, SINGLE and a TRIPLET function result
constexpr TOperandClass String = 5;  // a string on the run-time stack
constexpr TOperandClass Array = 6;   // an array copied on the run-time stack
constexpr TOperandClass Record = 7;  // a record copied on the run-time stack
constexpr TOperandClass Number = 8;  // an untyped numeric literal
constexpr TOperandClass Address = 9; // the address of a variable, no code yet
} // namespace OperandClass

struct TOperandEntry {
  int32_t Offset = 0; // added to the address of a class-9 operand (fields, constant indexes)
  int32_t Scale = 1;  // multiplier of Offset; always 1
  TOperandKind Kind = OperandKind::OnStack;
  TOperandClass Class = OperandClass::Byte;
  uint8_t InFlash = 0; // the operand lives in program memory
  int32_t Value = 0;   // literal value, or IdentifierTable index of the variable
};

constexpr int MaxOperands = 20;

struct TOperandState {
  std::array<TOperandEntry, MaxOperands> Entries{};
  uint16_t Count = 0; // the entry at depth d is Entries[Count - d]
  // The last load line a loader remembered, so that an identical load just written is not
  // repeated.
  std::string LastLoadText;
  // Set by the front end when a pointer dereference reads program memory; the program-memory
  // reads through pointers and addresses clear it.
  uint8_t CodePointerFlag = 0;
  // The value or address of the current expression lies in program memory.
  bool ExprInFlash = false;
};

extern TOperandState OperandStack;

// Empties the stack and the loaders' state (part of ResetCodeGen).
void ResetOperandStack();
// Empties the text and the lists, the operand stack with its loader state, and puts every
// counter to its start value.
void ResetCodeGen();

// Enters an operand on top. A 21st pending operand stops the compile as a full CODE table.
void PushOperand(int32_t value, int32_t offset, TOperandClass cls, TOperandKind kind, uint8_t inFlash);
// Removes the top entry unless it is an address (class 9), which stays for the selector that
// follows.
void DropOperandUnlessAddress();
// Lowers the count by n, the consumers' way of removing the operands they used; never below 0.
void DropOperands(int n);
// The entry at depth (1 the top). A depth that holds no entry stops the compile as a full
// CODE table: the stack no longer matches the expression.
TOperandEntry& OperandAt(int depth);

bool IsLiteralOperand(uint8_t depth);
bool IsAddressOperand(uint8_t depth);
// The identifier lives in its routine's frame and is addressed relative to Y.
bool IsFrameVariable(uint16_t id);
// The class of a value of the type; type codes without one (0, 13 and above) give class 0.
TOperandClass TypeToOperandClass(TTypeCode typ);
// The bytes of a number operand of the class (0 to 4) on the run-time stack.
int ClassWidth(TOperandClass cls);
