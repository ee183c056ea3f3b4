#pragma once
// The statement parser: one statement is parsed and its code written at once. Assignments,
// calls, typecast targets and label definitions start with an identifier; the structured
// statements with a reserved word. Loops hand their exit and continue labels down to the
// statements inside them, so that BREAK and CONTINUE know where to jump; 0 means no loop.

#include <cstdint>
#include <string>

#include "compiler/block_parser.h"
#include "front/symbol_reader.h"

// One statement, possibly empty; the symbol after it must be in fsys (ExpectedSemicolon).
void Statement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel);

void CompoundStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel);
void IfStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel);
void WhileStatement(TBlockContext& context, const TSymbolSet& fsys);
void RepeatStatement(TBlockContext& context, const TSymbolSet& fsys);
void ForStatement(TBlockContext& context, const TSymbolSet& fsys);
void GotoStatement(TBlockContext& context);
void ExitStatement(TBlockContext& context);
void ContinueStatement(uint16_t continueLabel);
void BreakStatement(uint16_t breakLabel);
// After a type identifier at the start of a statement: "(" and the cast for the assignment.
void ParseTypecastTarget(uint16_t typeIndex);
// A new local label number, its text "@@<n>", and the line that places it.
uint16_t NewLabelNumber();
std::string LabelText(uint16_t n);
void EmitLabelLine(uint16_t n);
