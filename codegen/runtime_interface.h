#pragma once
// The runtime-library routines that generated code calls, and the forms of those calls. The
// routines live in the library modules the linker adds; the assembler upper-cases every line,
// so names that differ only in case are one routine.

#include <string>

namespace Runtime {
// Routine frames.
inline constexpr const char* ProcEntry = "__ProcEntry";
inline constexpr const char* SimpleProcEntry = "__SimpleProcEntry";
inline constexpr const char* ProcExit = "__ProcExit";
inline constexpr const char* StrFixup = "__StrFixup";
inline constexpr const char* SubStack = "__SubStack";
// Frame-relative addressing beyond the 63-byte reach of ldd/std.
inline constexpr const char* FrameRel = "__FrameRel";
inline constexpr const char* FrameRelPtr = "__FrameRelPtr";
// Sign extensions.
inline constexpr const char* ExtendSint = "__ExtendSint";
inline constexpr const char* ExtendSintToLint = "__ExtendSintToLint";
inline constexpr const char* ExtendInt = "__ExtendInt";
// External data cells every module names.
inline constexpr const char* HeapPtr = "HeapPtr";
inline constexpr const char* AdrCache = "_ADRCache_";
} // namespace Runtime

// ".call <name>", its EXTERN entry and, with register tracking on, its RegAdd line.
void EmitRuntimeDotCall(const std::string& name);
// ".jmp <name>" and its EXTERN entry; withRegAdd adds the RegAdd line as a call would.
void EmitRuntimeJump(const std::string& name, bool withRegAdd);
