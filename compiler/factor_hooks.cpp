#include "compiler/factor_hooks.h"

#include "compiler/compile_errors.h"

void FactorCallHook(const TSymbolSet&, uint16_t) { ReportError(0); }
void FactorStandardFunctionHook(const TSymbolSet&, uint16_t, TItem&) { ReportError(0); }
void FactorWithFieldHook(const TSymbolSet&, uint16_t, int, TItem&) { ReportError(0); }
