#pragma once
// How the compiler stops: ReportError shows the first error (file, the previous and current
// source line, a caret, the message), brings the editor to the line, writes the table dump and
// raises ECompileError; Fatal does the same for a full table, without dump or positioning.

#include <array>
#include <string>
#include <vector>

#include "platform/globals.h"

constexpr int ErrorMessageCount = 130;
// The message of each error number 0..129.
extern const std::array<const char*, ErrorMessageCount> ErrorMessages;

// The text printed for error 126; whoever raises 126 sets it just before.
extern std::string CustomErrorText;

// Prints error n (0..129) with its source lines, positions the editor, writes the .TBL file and
// raises ECompileError. A number outside 0..129 prints "Error <n>".
[[noreturn]] void ReportError(int n);

// Table overflow n: 1 IDENTIFIER, 2 PROCEDURES, 3 REALS, 4 ARRAYS, 5 LEVELS, 6 CODE, 7 STRINGS.
// Prints the two fatal lines, shows the assembler status window and raises ECompileError.
[[noreturn]] void Fatal(int n);

// One level of the parser's recursion (an expression, a factor, a statement, a type, a
// constant). Nesting deeper than the parser allows, or deeper than the stack of the compiling
// thread holds with room to spare, stops the compile with an error at the line instead of
// overflowing the stack.
class TNestingGuard {
public:
  TNestingGuard();
  ~TNestingGuard();
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;
};
// The deepest nesting of parser levels a module may have.
constexpr int MaxNestingDepth = 1000;
// Starts a compile at depth 0 and measures the stack of the calling thread.
void ResetNestingDepth();

// Writes the .TBL file of the module being compiled (SourceFileName with the extension ".TBL").
// Raises EFileError when the file cannot be written.
void DumpTables();
// The .TBL text, one string per line (without line ends).
std::vector<std::string> TableDumpLines();
