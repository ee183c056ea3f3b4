#pragma once
// How the compiler stops: ReportError shows the first error (file, the previous and current
// source line, a caret, the message), brings the editor to the line, writes the table dump and
// raises ECompileError; Fatal does the same for a full table, without the dump.

#include <array>
#include <string>
#include <vector>

#include "platform/globals.h"

// Every compile error once: its number (what users and the message table know it by), its
// name for the call sites, its message. Keep the numbers in order 0, 1, 2, ...: they index the
// message table. CustomMessage (126) prints CustomErrorText instead of its text (ReportCustomError
// raises it); NeverRaised (123) is raised by nothing and its message is only its number.
#define COMPILE_ERROR_LIST(X)                                                                                \
  X(0, UndefinedIdentifier, "Undefined identifier")                                                          \
  X(1, MultipleDefinition, "Multiple definition of this identifier")                                         \
  X(2, ExpectedIdentifier, "Expected an identifier")                                                         \
  X(3, ExpectedProcedureOrProgram, "\"Procedure\" or \"Program\" expected")                                  \
  X(4, ExpectedClosingParenthesis, "Expected closing parenthesis \")\"")                                     \
  X(5, ExpectedColon, "Expected a colon \":\"")                                                              \
  X(6, IncorrectlyUsedSymbol, "Incorrectly used symbol")                                                     \
  X(7, ExpectedIdentifierOrVar, "Expected identifier or the symbol \"VAR\"")                                 \
  X(8, ExpectedOf, "Expected the symbol \"OF\"")                                                             \
  X(9, ExpectedOpeningParenthesis, "Expected an opening paranthesis \"(\"")                                  \
  X(10, ExpectedIdentifierArrayOrRecord, "Expected identifier, \"ARRAY\" or \"RECORD\"")                     \
  X(11, ExpectedOpeningBracket, "Expected an opening bracket \"[\"")                                         \
  X(12, ExpectedClosingBracket, "Expected a closing bracket \"]\"")                                          \
  X(13, ExpectedDotDot, "Expected \"..\" without intervening blanks")                                        \
  X(14, ExpectedSemicolon, "Expected a SEMICOLON \";\"")                                                     \
  X(15, UnsupportedResultType, "Unsupported function result type")                                           \
  X(16, ExpectedEqualSign, "Expected a equal sign \"=\"")                                                    \
  X(17, ExpectedBooleanExpression, "Expected a boolean expression")                                          \
  X(18, LoopVariableWrongType, "Loop variable is of the wrong type")                                         \
  X(19, InvalidLoopType, "Invalid type for loop")                                                            \
  X(20, SyntaxError, "Syntax error")                                                                         \
  X(21, NumberTooLarge, "The number is to large")                                                            \
  X(22, ExpectedPeriodOrSemicolon, "Expect period \".\" or semicolon \";\"")                                 \
  X(23, BadCaseType, "Bad type for a case statement")                                                        \
  X(24, IllegalCharacter, "Illegal character")                                                               \
  X(25, IllegalConstantOrIdentifier, "Illegal constant or constant identifier")                              \
  X(26, IllegalArraySubscript, "Illegal array subscript (check type)")                                       \
  X(27, IllegalArrayBounds, "Illegal bounds for an array index")                                             \
  X(28, IndexedVariableNotArray, "Indexed variable must be ARRAY or STRING")                                 \
  X(29, ExpectedTypeIdentifier, "Expected a type identifier")                                                \
  X(30, UndefinedType, "Undefined type")                                                                     \
  X(31, FieldSelectorNeedsRecord, "Var with field selector must be record")                                  \
  X(32, ExpectedBoolean, "Expected type \"BOOLEAN\"")                                                        \
  X(33, IllegalArithmeticType, "Illegal type for arithmetic expression")                                     \
  X(34, ExpectedIntegerForDivMod, "Expected integer for \"DIV\" or \"MOD\"")                                 \
  X(35, IncompatibleComparison, "Incompatible types for comparison")                                         \
  X(36, ParameterTypesDiffer, "Parameter types do not match")                                                \
  X(37, ExpectedVariable, "Expected a variable")                                                             \
  X(38, ExpectedStringType, "String type expected")                                                          \
  X(39, ParameterCountDiffers, "Number of parameters do not match")                                          \
  X(40, IllegalReadParameters, "Illegal parameters \"READ\"")                                                \
  X(41, IllegalWriteParameters, "Illegal parameters TO \"WRITE\"")                                           \
  X(42, ExpectedRealParameter, "Parameter must be of type \"REAL\"")                                         \
  X(43, ExpectedIntegerParameter, "Parameter must be of type \"INTEGER\"")                                   \
  X(44, ExpectedVariableOrConstant, "Expected variable or constant")                                         \
  X(45, ExpectedVariableOrProcedure, "Expected a variable or procedure")                                     \
  X(46, AssignmentTypesDiffer, "Types must match in an assignment")                                          \
  X(47, ExpectedConstantOrIdentifier, "Expected constant or identifier")                                     \
  X(48, StdFunctionArgumentType, "Argument of std. function of wrong type")                                  \
  X(49, ExpectedConstantOrOverlayAdd, "Expected a constant or OVERLAYADD")                                   \
  X(50, IllegalConstantSymbol, "Illegal symbol for a constant")                                              \
  X(51, ExpectedBecomes, "Expected BECOMES \":=\"")                                                          \
  X(52, ExpectedThen, "Expected \"THEN\"")                                                                   \
  X(53, ExpectedUntil, "Expected \"UNTIL\"")                                                                 \
  X(54, ExpectedDo, "Expected \"DO\"")                                                                       \
  X(55, ExpectedToOrDownto, "Expected \"TO\" OR \"DOWNTO\"")                                                 \
  X(56, ExpectedBegin, "Expected \"BEGIN\"")                                                                 \
  X(57, ExpectedEnd, "Expected \"END\"")                                                                     \
  X(58, ExpectedFactor, "Expected ID, CONST, \"NOT\" OR \"(\"")                                              \
  X(59, CannotEvaluateExpression, "Cannot evaluate expression")                                              \
  X(60, InvalidSourceCharacter, "Invalid character in source ")                                              \
  X(61, ConstantOutOfRange, "Constant out of range")                                                         \
  X(62, InvalidCaseLabelType, "Invalid type for case label")                                                 \
  X(63, SubrangeTypesDiffer, "Subrange types must be the same")                                              \
  X(64, DotDotNotPermitted, "\"..\" not permitted")                                                          \
  X(65, ExpectedStringOrChar, "String or char expected")                                                     \
  X(66, InvalidExternalUse, "Invalid use of External keyword")                                               \
  X(67, ExpectedLabelIdentifier, "Label identifier expected")                                                \
  X(68, GotoOutsideBlock, "Goto target must be inside current block")                                        \
  X(69, ExpectedCaretOnLeft, "Expected caret (^) on left side")                                              \
  X(70, ExpectedCaretOnRight, "Expected caret (^) on right side")                                            \
  X(71, CaretOnBothSides, "Caret on both sides ???")                                                         \
  X(72, ExpectedPointerVariable, "Expected a pointer variable")                                              \
  X(73, InvalidPointerAssignment, "Invalid type for pointer assignment")                                     \
  X(74, MainProcedureParameters, "Main procedure cannot have parameters")                                    \
  X(75, TypedConstantPointer, "Typed constant cannot be pointer")                                            \
  X(76, ExpectedTrueOrFalse, "Expected TRUE or FALSE")                                                       \
  X(77, IllegalConstant, "Illegal constant")                                                                 \
  X(78, ExpectedComma, "Expected a comma \",\"")                                                             \
  X(79, ExpectedFieldName, "Expected correct field name")                                                    \
  X(80, UnsupportedOperation, "Unsupported operation")                                                       \
  X(81, UnsupportedStdFunction, "Unsupported standard pascal function")                                      \
  X(82, InvalidIncDecTarget, "Invalid target for inc/dec")                                                   \
  X(83, ExpectedNumericOperand, "Numeric constant or variable expected")                                     \
  X(84, IllegalExpressionType, "Illegal type in expession")                                                  \
  X(85, LongintNotPermitted, "Longint not permitted here")                                                   \
  X(86, InvalidFileName, "Invalid filename")                                                                 \
  X(87, IncludeFileNotFound, "Include file not found")                                                       \
  X(88, TooManyNestedIncludes, "To many nested include files")                                               \
  X(89, InvalidDirective, "Invalid compiler directive")                                                      \
  X(90, ContinueNotApplicable, "Continue statement not applicable here")                                     \
  X(91, BreakNotApplicable, "Break statement not applicable here")                                           \
  X(92, CannotEvaluateDirective, "Cannot evaluate expression")                                               \
  X(93, ExpectedConstantOrCodeAdd, "Expected constant or CODEADD")                                           \
  X(94, ExpectedConstantOrDataAdd, "Expected constant or DATAADD")                                           \
  X(95, AddressUncertain, "I/O or bit address uncertain")                                                    \
  X(96, StringExceedsLine, "String constant exceeds line")                                                   \
  X(97, PointerNeedsWord, "Word or Integer required to store pointer")                                       \
  X(98, IllegalE2TypeReference, "Illegal E2 type reference. Use E2Blockread")                                \
  X(99, ExpectedE2Variable, "Expected reference to E2 variable")                                             \
  X(100, InvalidIoAddress, "Invalid I/O address ($20-$5F expected)")                                         \
  X(101, InvalidWord, "Invalid word")                                                                        \
  X(102, UnterminatedConditional, "Unterminated conditional (missing endif)")                                \
  X(103, UnexpectedEndOfSource, "Unexpected end of sourcefile")                                              \
  X(104, ExpectedLongint, "Expected LONGINT")                                                                \
  X(105, ExpectedRecord, "Expected RECORD")                                                                  \
  X(106, TypecastSizeMismatch, "Invalid typecast (object size missmatch)")                                   \
  X(107, TypecastNotCastable, "Invalid typecast (object not castable)")                                      \
  X(108, TooManyDimensions, "To many dimensions (more than defined)")                                        \
  X(109, InvalidDeviceFile, "Invalid device definition file")                                                \
  X(110, TooManyForwards, "To many forward declarations")                                                    \
  X(111, CompileCanceled, "Compile canceled by user")                                                        \
  X(112, DirectE2Access, "Direct access of E2 variable")                                                     \
  X(113, ExpectedCharacter, "Expected a character")                                                          \
  X(114, FloatTypeMismatch, "Type missmatch in FP operation")                                                \
  X(115, UnsupportedComparison, "Unsupported compare operation (Types ?)")                                   \
  X(116, ExpectedCodeDataOrPrev, "Expected CODE, DATA, or PREV")                                             \
  X(117, DestinationInProgramMemory, "Destination cannot be code memory")                                    \
  X(118, ExpectedBitAddress, "Expected bit address 0-7")                                                     \
  X(119, FileTooLarge, "Memory allocation error. File too large")                                            \
  X(120, TopLevelOnly, "Top level only (no local procs/funcs)")                                              \
  X(121, SharingActive, "Sharing is active. Use {#S-}")                                                      \
  X(122, DynamicVarsActive, "Dynamic vars active. Use (#K-}")                                                \
  X(123, NeverRaised, "Error 123")                                                                           \
  X(124, ResolutionOverflow, "Resolution not possible (overflow)")                                           \
  X(125, ExpectedInterface, "Expected \"Interface\"")                                                        \
  X(126, CustomMessage, "Expected identifier for TShare type")                                               \
  X(127, DifferentFromForward, "Declaration differs from forward")                                           \
  X(128, GlobalNotAllowed, "GLOBAL keyword not allowed here")                                                \
  X(129, ExternalNotAllowed, "EXTERNAL keyword not allowed here")

enum class Err : int {
#define X(number, name, text) name = number,
  COMPILE_ERROR_LIST(X)
#undef X
};

constexpr int ErrorMessageCount = 130;
// The message of each error number 0..129.
extern const std::array<const char*, ErrorMessageCount> ErrorMessages;

namespace compile_error_list {
constexpr int Numbers[] = {
#define X(number, name, text) number,
    COMPILE_ERROR_LIST(X)
#undef X
};
constexpr bool NumberedInOrder() {
  for (int i = 0; i < ErrorMessageCount; ++i)
    if (Numbers[i] != i)
      return false;
  return sizeof(Numbers) / sizeof(Numbers[0]) == ErrorMessageCount;
}
static_assert(NumberedInOrder(), "compile errors must be listed as 0, 1, 2, ... without gaps");
} // namespace compile_error_list

// The text printed for CustomMessage; ReportCustomError sets it.
extern std::string CustomErrorText;

// Prints the error with its source lines, positions the editor, writes the .TBL file and raises
// ECompileError. A number outside 0..129 prints "Error <n>".
[[noreturn]] void ReportError(Err error);
// ReportError with CustomMessage, which prints `message` (kept in CustomErrorText).
[[noreturn]] void ReportCustomError(const std::string& message);

// The compiler tables that can overflow, by the number and the name the fatal message gives
// them: IDENTIFIER (IdentifierTable), PROCEDURES (BlockTable), ARRAYS (ArrayTable), LEVELS
// (scope and WITH nesting), CODE (operands, case labels and set elements); REALS and STRINGS
// overflow nowhere.
enum class TFatalTable : int { Identifiers = 1, Procedures, Reals, Arrays, Levels, Code, Strings };

// The overflow of `table`: prints the error's file and source lines with the caret, then the
// two fatal lines; positions the editor; shows the assembler status window and raises
// ECompileError (no .TBL file).
[[noreturn]] void Fatal(TFatalTable table);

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
