#include "compiler/factor_hooks.h"

#include "compiler/case_with_asm.h"
#include "compiler/compile_errors.h"
#include "compiler/routine_calls.h"
#include "compiler/standard_functions.h"

void FactorCallHook(const TSymbolSet& fsys, uint16_t index) { CallRoutine(fsys, index); }
void FactorStandardFunctionHook(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  StandardFunction(fsys, number, x);
}
void FactorWithFieldHook(const TSymbolSet& fsys, uint16_t fieldIndex, int withLevel, TItem& x) {
  ParseWithFieldFactor(fsys, fieldIndex, withLevel, x);
}
