/*
 * Provides storage for Module, the global module-heading and compile-statistics state that the
 * header declares extern.
 */
#include "front/module_state.h"

TModuleState Module;
