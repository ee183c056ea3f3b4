#include "compiler/factor_hooks.h"

#include "compiler/case_with_asm_statements.h"
#include "codegen/standard_routines.h"
#include "compiler/compile_errors.h"
#include "compiler/expression_parser.h"
#include "compiler/routine_calls.h"
#include "compiler/standard_functions.h"

void FactorCallHook(const TSymbolSet& fsys, uint16_t index) {
  // The arguments' own factors clear the flag of the "^" after the function's name.
  const bool caret = ExpressionState.CaretSeen;
  CallRoutine(fsys, index);
  ExpressionState.CaretSeen = caret;
  // F^ of a function returning a pointer to a string: the string itself.
  const TIdentifierEntry& function = CompilerTables.IdentifierTable[index];
  if (caret && IsStringType(function.Typ, function.Ref))
    RepushStringResult();
}
void FactorStandardFunctionHook(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  StandardFunction(fsys, number, x);
}
void FactorWithFieldHook(const TSymbolSet& fsys, uint16_t fieldIndex, int withLevel, TItem& x) {
  ParseWithFieldFactor(fsys, fieldIndex, withLevel, x);
}
