#include "compiler/compile_entry.h"

TModuleState Module;
