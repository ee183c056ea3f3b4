/*
 * Defines the one global module state object, shared across compiler files.
 */
#include "compiler/module_state.h"

TModuleState Module;
