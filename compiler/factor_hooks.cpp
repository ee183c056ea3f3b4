#include "compiler/factor_hooks.h"

#include "compiler/compile_errors.h"
#include "compiler/standard_functions.h"

void FactorCallHook(const TSymbolSet&, uint16_t) { ReportError(0); }
void FactorStandardFunctionHook(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  StandardFunction(fsys, number, x);
}
void FactorWithFieldHook(const TSymbolSet&, uint16_t, int, TItem&) { ReportError(0); }
