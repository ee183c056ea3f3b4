/*
 * Keeps every runtime name in one X-macro list, QUILLON_RUNTIME_NAMES, whose rows pair a C++
 * identifier with an assembly spelling, and expands that list twice inside namespace Runtime. The
 * first expansion turns each row into a named string constant that emitters join into instruction
 * text. The second builds AllNames, which pairs each identifier's own spelling with its text, in
 * list order, for code that has to walk every row. Adding, renaming or respelling a row therefore
 * updates both at once, with nothing else to edit. LongRead sits on top of the constants and picks
 * one of eight load routines from three flags.
 */
#pragma once
// Every runtime-library routine and data cell that generated code names, each with its exact
// spelling in the assembly text. The code generator writes these names only through this list;
// a test checks that a library module in data/Lib exports and defines each of them.
//
// The assembler upper-cases every line, so spellings that differ only in case name one routine.
// A few call sites write another case than the module exports; the assembly text is pinned, so
// those spellings are kept as their own rows, named after the exported row with a suffix.

#define QUILLON_RUNTIME_NAMES(X)                                                                   \
  /* Routine frames and frame-relative addressing beyond the 63-byte reach of ldd/std. */          \
  X(ProcEntry, "__ProcEntry")                                                                      \
  X(SimpleProcEntry, "__SimpleProcEntry")                                                          \
  X(ProcExit, "__ProcExit")                                                                        \
  X(StrFixup, "__StrFixup")                                                                        \
  X(SubStack, "__SubStack")                                                                        \
  X(FrameRel, "__FrameRel")                                                                        \
  X(FrameRelPtr, "__FrameRelPtr")                                                                  \
  /* Long and triplet loads and stores through Z; the C forms read program memory. */              \
  X(LDLLA, "__LDLLA")                                                                              \
  X(LDLLB, "__LDLLB")                                                                              \
  X(LDLCLA, "__LDLCLA")                                                                            \
  X(LDLCLB, "__LDLCLB")                                                                            \
  X(LDTLA, "__LDTLA")                                                                              \
  X(LDTLB, "__LDTLB")                                                                              \
  X(LDTCLA, "__LDTCLA")                                                                            \
  X(LDTCLB, "__LDTCLB")                                                                            \
  X(MOVLBLA, "__MOVLBLA")                                                                          \
  X(STLLA, "__STLLA")                                                                              \
  X(STTLA, "__STTLA")                                                                              \
  /* Strings and blocks on the run-time stack. */                                                  \
  X(PushString, "__pushString")                                                                    \
  X(PushStringUpper, "__PushString")                                                               \
  X(PushCString, "__pushCString")                                                                  \
  X(PushCStringUpper, "__PushCString")                                                             \
  X(PopString, "__popString")                                                                      \
  X(PopStringWA, "__popStringWA")                                                                  \
  X(MoveStringCtoD, "__MoveStringCtoD")                                                            \
  X(Move, "__Move")                                                                                \
  X(CMove, "__CMove")                                                                              \
  X(LiftString, "__LiftString")                                                                    \
  X(Constset, "__constset")                                                                        \
  /* Sign extensions. */                                                                           \
  X(ExtendSint, "__ExtendSint")                                                                    \
  X(ExtendSintToLint, "__ExtendSintToLint")                                                        \
  X(ExtendInt, "__ExtendInt")                                                                      \
  /* Ordinal functions, INC and DEC through Z, NOT. */                                             \
  X(IntABS, "__intABS")                                                                            \
  X(LintABS, "__lintABS")                                                                          \
  X(SingleABS, "__SingleABS")                                                                      \
  X(LintODD, "__lintODD")                                                                          \
  X(Succ8, "__succ8")                                                                              \
  X(Succ16, "__succ16")                                                                            \
  X(Succ16w, "__succ16w")                                                                          \
  X(Succ32, "__succ32")                                                                            \
  X(SIntsucc, "__SIntsucc")                                                                        \
  X(Pred8, "__pred8")                                                                              \
  X(Pred16, "__pred16")                                                                            \
  X(Pred16w, "__pred16w")                                                                          \
  X(Pred32, "__pred32")                                                                            \
  X(SINTpred, "__SINTpred")                                                                        \
  X(Inc16Z, "__inc16Z")                                                                            \
  X(Inc24Z, "__inc24Z")                                                                            \
  X(Inc32Z, "__inc32Z")                                                                            \
  X(Dec16Z, "__dec16Z")                                                                            \
  X(Dec24Z, "__dec24Z")                                                                            \
  X(Dec32Z, "__dec32Z")                                                                            \
  X(NotBool, "__notBool")                                                                          \
  X(NotBoolUpper, "__NotBool")                                                                     \
  X(NotInt, "__NotInt")                                                                            \
  X(NotIntLower, "__notInt")                                                                       \
  X(NotLint, "__NotLint")                                                                          \
  X(NotLintLower, "__notLint")                                                                     \
  X(NotSingle, "__NotSingle")                                                                      \
  /* Comparisons: a boolean in R16 and the flags. */                                               \
  X(Bequ, "__bequ")                                                                                \
  X(Bnotequ, "__bnotequ")                                                                          \
  X(Bless, "__bless")                                                                              \
  X(Blessorequ, "__blessorequ")                                                                    \
  X(Bgreater, "__bgreater")                                                                        \
  X(Bgreaterorequ, "__bgreaterorequ")                                                              \
  X(Equ, "__equ")                                                                                  \
  X(Notequ, "__notequ")                                                                            \
  X(Less, "__less")                                                                                \
  X(Lessorequ, "__lessorequ")                                                                      \
  X(Greater, "__greater")                                                                          \
  X(Greaterorequ, "__greaterorequ")                                                                \
  X(Iless, "__Iless")                                                                              \
  X(Ilessorequ, "__Ilessorequ")                                                                    \
  X(Igreater, "__Igreater")                                                                        \
  X(Igreaterorequ, "__Igreaterorequ")                                                              \
  X(LongEqu, "__lequ")                                                                             \
  X(LongNotequ, "__lnotequ")                                                                       \
  X(LongLess, "__lless")                                                                           \
  X(LongLessorequ, "__llessorequ")                                                                 \
  X(LongGreater, "__lgreater")                                                                     \
  X(LongGreaterorequ, "__lgreaterorequ")                                                           \
  X(Singleless, "__Singleless")                                                                    \
  X(Singlelessorequ, "__Singlelessorequ")                                                          \
  X(Singlegreater, "__Singlegreater")                                                              \
  X(Singlegreaterorequ, "__Singlegreaterorequ")                                                    \
  X(Sequ, "__sequ")                                                                                \
  X(Snotequ, "__snotequ")                                                                          \
  X(Sless, "__sless")                                                                              \
  X(Slessorequ, "__slessorequ")                                                                    \
  X(Sgreater, "__sgreater")                                                                        \
  X(Sgreaterorequ, "__sgreaterorequ")                                                              \
  /* Arithmetic, logic, shifts and rotations. */                                                   \
  X(Add32, "__Add32")                                                                              \
  X(Sub32, "__sub32")                                                                              \
  X(Smult32, "__smult32")                                                                          \
  X(Sdiv32, "__sdiv32")                                                                            \
  X(Mod32, "__mod32")                                                                              \
  X(AddSingle, "__AddSingle")                                                                      \
  X(SubSingle, "__subSingle")                                                                      \
  X(MultSingle, "__multSingle")                                                                    \
  X(DivSingle, "__divSingle")                                                                      \
  X(Mult8, "__Mult8")                                                                              \
  X(Div8, "__Div8")                                                                                \
  X(Mult16, "__mult16")                                                                            \
  X(Smult16, "__smult16")                                                                          \
  X(Div16, "__div16")                                                                              \
  X(Sdiv16, "__sdiv16")                                                                            \
  X(Mod16, "__mod16")                                                                              \
  X(Smod16, "__smod16")                                                                            \
  X(And32, "__and32")                                                                              \
  X(Or32, "__or32")                                                                                \
  X(Xor32, "__xor32")                                                                              \
  X(Shl8, "__shl8")                                                                                \
  X(Shl16, "__shl16")                                                                              \
  X(Shl32, "__shl32")                                                                              \
  X(Shr8, "__shr8")                                                                                \
  X(Shr16, "__shr16")                                                                              \
  X(Shr32, "__shr32")                                                                              \
  X(Rl8, "__rl8")                                                                                  \
  X(Rl16, "__rl16")                                                                                \
  X(Rl32, "__rl32")                                                                                \
  X(Rr8, "__rr8")                                                                                  \
  X(Rr16, "__rr16")                                                                                \
  X(Rr32, "__rr32")                                                                                \
  /* String operations and conversions. */                                                         \
  X(AddStrings, "__AddStrings")                                                                    \
  X(AddCharToString, "__AddCharToString")                                                          \
  X(AddStringToChar, "__AddStringToChar")                                                          \
  X(AddStrToCharOnStack, "__AddStrToCharOnStack")                                                  \
  X(TwoCharsToString, "__TwoCharsToString")                                                        \
  X(AddStringToString, "__AddStringToString")                                                      \
  X(AddStringToStringWA, "__AddStringToStringWA")                                                  \
  X(CharToString, "__CharToString")                                                                \
  X(POSN, "__POSN")                                                                                \
  X(POSNW, "__POSNW")                                                                              \
  X(StrToInt, "__StrToInt")                                                                        \
  X(UpCase, "__UpCase")                                                                            \
  X(CopyString, "__CopyString")                                                                    \
  X(CopyCString, "__CopyCString")                                                                  \
  X(ByteToStr, "__ByteToStr")                                                                      \
  X(WordToStr, "__WordToStr")                                                                      \
  X(IntToStr, "__IntToStr")                                                                        \
  X(LIntToStr, "__LIntToStr")                                                                      \
  X(ByteToHexStr, "__ByteToHexStr")                                                                \
  X(WordToHexStr, "__WordToHexStr")                                                                \
  X(LIntToHexStr, "__LIntToHexStr")                                                                \
  X(LIntToHexStrLower, "__LintToHexStr")                                                           \
  X(Insert, "__Insert")                                                                            \
  X(InsertW, "__InsertW")                                                                          \
  X(Delete, "__Delete")                                                                            \
  X(Dumpstring, "__dumpstring")                                                                    \
  /* Memory and the heap. */                                                                       \
  X(FillChar, "__FillChar")                                                                        \
  X(GetHeapPtr, "__GetHeapPtr")                                                                    \
  X(SetHeapPtr, "__SetHeapPtr")                                                                    \
  X(Malloc, "__malloc")                                                                            \
  /* CASE dispatch. */                                                                             \
  X(Switchbyte, "__switchbyte")                                                                    \
  X(JpTable, "__jpTable")                                                                          \
  /* EEPROM, bits and booleans. */                                                                 \
  X(E2Write, "__E2Write")                                                                          \
  X(E2Read, "__E2Read")                                                                            \
  X(E2BlockRead, "__E2BlockRead")                                                                  \
  X(E2ReadString, "__E2ReadString")                                                                \
  X(MakeBool, "__MakeBool")                                                                        \
  X(BitIsSet, "__BitIsSet")                                                                        \
  X(BitIsReset, "__BitIsReset")                                                                    \
  X(ToggleBit, "__ToggleBit")                                                                      \
  X(BitIsSetW, "__BitIsSetW")                                                                      \
  X(BitIsResetW, "__BitIsResetW")                                                                  \
  X(ToggleBitW, "__ToggleBitW")                                                                    \
  /* Data cells every module names in its EXTERN line. */                                         \
  X(HeapPtr, "HeapPtr")                                                                            \
  X(AdrCache, "_ADRCache_")

namespace Runtime {
// Each row X(id, text) becomes a definition such as inline constexpr const char* Bequ = "__bequ";
// inside namespace Runtime. Because the variable is inline, every translation unit that includes
// the header may define it and it still names one object, so the header needs no matching source
// file. Because it is constexpr, it is a compile-time constant pointer to a string literal with
// static storage, valid for the whole run. The constants are plain pointers, so adding two of them
// with + does not compile: one side must be a std::string, as in std::string(".callz ") +
// Runtime::Move.
#define QUILLON_RUNTIME_NAME(id, text) inline constexpr const char* id = text;
// The expansion writes one definition per row, so two rows with the same identifier are a
// redefinition and stop the build. Two rows whose texts differ only in case, such as PushString
// and PushStringUpper, stay separate constants. The #undef right after it frees the macro name
// QUILLON_RUNTIME_NAME for the second expansion below, which gives it a different body; redefining
// a macro with a different body and no #undef draws a diagnostic.
QUILLON_RUNTIME_NAMES(QUILLON_RUNTIME_NAME)
#undef QUILLON_RUNTIME_NAME

struct TRuntimeName {
  // The row's C++ identifier as text, made by the # operator from the macro's first argument: for
  // X(PushStringUpper, "__PushString") it is "PushStringUpper". A walk over AllNames can therefore
  // report a row by the name the code uses, which differs from the spelling on rows such as
  // LIntToHexStrLower.
  const char* Id;
  // The spelling written into the assembly text, with the same characters as the row's constant.
  // Compare the two by content, not by pointer: the two expansions each write the literal, and
  // whether equal literals share storage is left to the compiler.
  const char* Text;
};

// Holds one {Id, Text} entry per row, in list order. The array bound is taken from the
// initializer, so std::size(AllNames) equals the number of rows, and the comma the expansion
// leaves after the last entry is allowed in an aggregate initializer. The entries are constexpr,
// so they can also be checked at compile time. ForeignCodeRegisters is declared outside the list
// and has no entry, so a walk over AllNames never sees it. Each case-only pair takes two entries,
// one per spelling.
inline constexpr TRuntimeName AllNames[] = {
#define QUILLON_RUNTIME_NAME(id, text) {#id, text},
    QUILLON_RUNTIME_NAMES(QUILLON_RUNTIME_NAME)
#undef QUILLON_RUNTIME_NAME
};

// The register-usage block of code the build cannot see, which holds every register: a
// library block that no code calls, so that it takes no room in the image.
inline constexpr const char* ForeignCodeRegisters = "#__ForeignCode";

// The routine that reads four bytes (a triplet: three, the fourth cleared) from the address in
// Z, in RAM or in program memory, into LA or LB.
inline const char* LongRead(bool triplet, bool fromFlash, bool intoLB) {
  // Three flags give eight outcomes through two nested conditionals per branch: triplet selects
  // the LDT rows, fromFlash the C forms and intoLB the LB target. For example, LongRead(true,
  // false, true) returns LDTLB, "__LDTLB". The result is always one of the Runtime constants, so
  // it stays valid after the call and can be passed straight to EmitRuntimeDotCall, whose const
  // std::string& parameter builds a string from it.
  if (triplet)
    return fromFlash ? (intoLB ? LDTCLB : LDTCLA) : (intoLB ? LDTLB : LDTLA);
  // Reached only when triplet is false, with the same choice by fromFlash and intoLB as the
  // triplet branch: LongRead(false, true, false) gives LDLCLA, "__LDLCLA", and LongRead(false,
  // false, false) gives LDLLA. No combination of flags returns MOVLBLA, STLLA or STTLA.
  return fromFlash ? (intoLB ? LDLCLB : LDLCLA) : (intoLB ? LDLLB : LDLLA);
}
} // namespace Runtime
