/*
 * Defines the global directive state; ResetDirectives puts every field back to its default value.
 */
#include "compiler/directives.h"

TDirectiveState Directives;

void ResetDirectives() { Directives = TDirectiveState{}; }
