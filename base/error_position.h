#pragma once
// Brings the editor to the line of an error: used by the compiler's and the assembler's error
// reports alike.

#include <string>

// Brings the editor page of fileName forward and marks line (0-based, as callers count it; the
// editor's line is line + 1). An ".RSL" name is mapped to its ".ASM" file; a file that no page
// shows is opened in a new one. A file that cannot be shown, or an ".RSL" without its ".ASM", is
// reported in a message box. column is not used.
void PositionErrorLine(const std::string& fileName, int line, int column);
