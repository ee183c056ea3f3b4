#include "platform/globals.h"

TSharedGlobals Globals;
