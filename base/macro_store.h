#pragma once
// The one list of stored text lines that the compiler and the assembler share: the assembler's
// macro definitions and the compiler's stored address sequences.

#include "platform/text_file.h"

// The macro definitions: a name line, body lines prefixed with char 255, then char 255 +
// " ENDMACRO". Lives as long as the program; the compiler's address-code list is this same list
// and empties it when a compile starts.
extern TTextLines MacroStore;
