#pragma once
// Where the statements hand over to parsers and code generators that are not in place yet:
// expressions, assignments, routine calls, predeclared procedures, the control variable's step,
// and the CASE, WITH and ASM statements. Each stops the compile with the error the statement
// would meet without it, until the real routine replaces the hook's body. An expression hook
// accepts constants, so that the control structures can be compiled on their own.

#include <cstdint>

#include "compiler/block_parser.h"
#include "compiler/compiler_tables.h"
#include "compiler/symbol_reader.h"

// An expression whose value goes on the operand stack; returns its type code.
TTypeCode StatementExpression(const TSymbolSet& fsys);
// The rest of an assignment to the variable (or function result) at index, from the symbol
// after its name; indirect: its address is already on the operand stack. fsys holds the
// statement's followers, which the assigned expression may be followed by.
void StatementAssignment(uint16_t index, const TSymbolSet& fsys, bool indirect);
// A call of the declared routine at index, from the symbol after its name.
void StatementCall(TBlockContext& context, uint16_t index, const TSymbolSet& fsys);
// A predeclared procedure by its number, from the symbol after its name.
void StatementStandardProcedure(TBlockContext& context, uint16_t number, const TSymbolSet& fsys);
// Drops the result of a function called as a statement.
void StatementDiscardResult(uint16_t index);
// The variable's value as an operand (the FOR loop's test).
void StatementPushVariable(uint16_t index);
// Adds one to the variable, or subtracts one (the FOR loop's step).
void StatementIncDecVariable(uint16_t index, bool isDec);
// A field of an open WITH record named by the current identifier: its address goes on the
// operand stack; false when no open record has such a field.
bool StatementWithField(uint16_t& index);
// A statement starts: no typecast is open, and what the code generator knew of addresses is
// forgotten.
void StatementStart();
// The typecast target read at the start of a statement, for the assignment that follows.
void OpenTypecastTarget(uint16_t typeIndex);
bool TypecastPending();
// The routine being compiled opened a frame on the run-time stack, so it ends at its exit label.
bool RoutineFrameOpened();

void CaseStatement(TBlockContext& context, const TSymbolSet& fsys);
void WithStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel);
void AsmStatement(TBlockContext& context, const TSymbolSet& fsys);
