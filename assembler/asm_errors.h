#pragma once
// Assembler errors by number. Only the first error of a run is shown; it sets the stop flag
// (AssemblerPass.AsmErrorRaised) that ends every loop of the assembler. Nothing is raised.

#include <cstdint>
#include <string>

#include "base/line_text.h"

// Every assembler error once: its number, its name for the call sites and the fixed part of its
// message. UndefinedIdentifier and ExternalNotGlobal add the last term read, MultipleLabel the
// line's label, BadRslSource the line; Detail is LineText.AsmErrorText alone, and BadRslLine adds
// the line index, ": " and LineText.AsmErrorText.
#define ASM_ERROR_LIST(X)                                                                                    \
  X(0, SyntaxError, "Syntax error")                                                                          \
  X(1, UnknownMnemonic, "Not a Mnemonic or Directive")                                                       \
  X(2, UndefinedIdentifier, "Identifier not defined: ")                                                      \
  X(3, MultipleLabel, "Multiple definition of this label: ")                                                 \
  X(4, TooManyLabels, "Too many labels in project")                                                          \
  X(5, ByteOutsideMemory, "Byte allocated ouside of memory range")                                           \
  X(6, UnsupportedOrgArgument, "Unsupported argument for ORG directive")                                     \
  X(7, BitOutOfRange, "Bit expression must evaluate to 0-7")                                                 \
  X(8, BranchOutOfReach, "Relative Branch destination not reachable")                                        \
  X(9, LabelInsideMacro, "Labels not permitted inside Macros")                                               \
  X(10, LabelNotFound, "Label not found during multiple pass")                                               \
  X(11, ParameterOutOfRange, "parameter out of range")                                                       \
  X(12, DdirDuringAutoscale, "DDIR directives not permitted during Autoscale")                               \
  X(13, ScaleNeedsLongword, "Scale directive only allowed in longword mode")                                 \
  X(14, UnterminatedString, "Unterminated string")                                                           \
  X(15, ExternalNotGlobal, "External identifier not defined global: ")                                       \
  X(16, EquateWithoutIdentifier, "Equate has no identifier")                                                 \
  X(17, EndifWithoutIf, "\"Endif\" without matching \"if\"")                                                 \
  X(18, NestedIfref, "\"Ifref\" may not be nested inside another \"If\"")                                    \
  X(19, LoadAddressTooHigh, "Load address greater than 16MB")                                                \
  X(20, IncludeFileNotFound, "IncludeFile not found")                                                        \
  X(21, NestedInclude, "Nested include files not supported")                                                 \
  X(22, MacroExpansionSyntax, "Syntax error during macro expansion")                                         \
  X(23, UndefinedMacroArgument, "Macro argument number not defined")                                         \
  X(24, MultipleCodesp, "Multiple use of CODESP not valid")                                                  \
  X(25, UndefinedTrackingVariable, "Register tracking variable not defined")                                 \
  X(26, ConstantOutOfRange, "Constant expression out of range")                                              \
  X(27, NoTrackingVariable, "No current tracking variable active (##)")                                      \
  X(28, RegisterNameTooShort, "Register name too short (3 chars minimum)")                                   \
  X(30, UnbalancedIf, "Unbalanced \"if\" statement in source")                                               \
  X(32, RegisterOutOfRange, "Value not in range for register (0-31)")                                        \
  X(33, GlobalNeverDefined, "Global label never defined")                                                    \
  X(34, BadRslSource, "Error in RSL source file: ")                                                          \
  X(100, Detail, "")                                                                                         \
  X(101, BadRslLine, "Error in RSL on line ")

enum class AsmErr : uint16_t {
#define X(number, name, text) name = number,
  ASM_ERROR_LIST(X)
#undef X
};

// The text of an error; a number that is not in the list gives "".
std::string AsmErrorMessage(AsmErr error);
// Reports the error unless one was already reported in this run.
void AsmError(AsmErr error);
// Reports that a table of the build is full. The report names the module being assembled (a
// line alone does not tell which module of a large project overflowed the table): `atLine` when
// a line of it is being assembled, else before its first line, where no line is shown or marked.
void AsmLimitError(AsmErr error, bool atLine);
