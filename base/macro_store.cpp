/*
 * Defines the one stored-line list shared by macros and address sequences.
 */
#include "base/macro_store.h"

TTextLines MacroStore;
