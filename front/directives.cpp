#include "front/directives.h"

#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"

TDirectiveState Directives;

namespace {

// Longest argument a directive keeps; longer ones are read to their end but refused.
constexpr size_t MaxArgument = 250;

char& Ch() { return Reader.CurrentChar; }
bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool Skipping() { return Directives.CondSkipping; }

// Every character up to, not including, the next "}"; at most MaxArgument + 1 are kept so an
// overlong argument shows as one.
// arg-text = char*   (up to the "}")
std::string ReadToBrace() {
  std::string text;
  while (Ch() != '}') {
    if (text.size() <= MaxArgument)
      text += Ch();
    NextCh();
  }
  return text;
}

// The argument of B, E, K, R and X: blanks and control characters after the letter skipped,
// the rest up to "}" upper-cased, trailing blanks included.
// word-arg = blank* arg-text
std::string ReadWordArgument() {
  NextCh();
  while (IsControlOrBlank(Ch()))
    NextCh();
  std::string word = UpperCase(ReadToBrace());
  return word.size() > MaxArgument ? std::string() : word;
}

// "+" or "-" as True or False; anything else is ExpectedCodeDataOrPrev.
bool SignArgument(const std::string& word) {
  if (word == "+")
    return true;
  if (word == "-")
    return false;
  ReportError(Err::ExpectedCodeDataOrPrev);
}

// loose-typecasts = "{#B" blank* ("+" | "-") "}"
void LooseTypecastsDirective() {
  const std::string word = ReadWordArgument();
  if (Skipping())
    return;
  Directives.LooseTypecasts = SignArgument(word);
}

// extended-lpm = "{#E" blank* ("+" | "-") "}"
void ExtendedLpmDirective() {
  const std::string word = ReadWordArgument();
  if (Skipping())
    return;
  EmitLine(SignArgument(word) ? "EXLPM +" : "EXLPM -");
}

// A unit's interface file begins with the {#K} and {#X} states at INTERFACE; a change further
// down goes into the file where it happens, so that its reader lays out the headings and
// variables after it as the unit did.
void NoteStatesInInterface() {
  WriteInterface(Directives.DynamicVars ? "{#K+}" : "{#K-}");
  WriteInterface(Directives.ConstInData ? "{#X Data}" : "{#X Code}");
}

// dynamic-vars = "{#K" blank* ("+" | "-" | "PREV") "}"
void DynamicVarsDirective() {
  const std::string word = ReadWordArgument();
  if (Skipping())
    return;
  if (word == "PREV") {
    Directives.DynamicVars = Directives.DynamicVarsPrev;
  } else {
    const bool on = SignArgument(word);
    Directives.DynamicVarsPrev = Directives.DynamicVars;
    Directives.DynamicVars = on;
  }
  NoteStatesInInterface();
}

// reg-track = "{#R" blank* ("+" | "-") "}"
void RegTrackDirective() {
  const std::string word = ReadWordArgument();
  if (Skipping())
    return;
  Directives.RegTrack = SignArgument(word);
}

// const-placement = "{#X" blank* ("DATA" | "CODE" | "PREV") "}"
void ConstPlacementDirective() {
  const std::string word = ReadWordArgument();
  if (Skipping())
    return;
  if (word == "PREV") {
    Directives.ConstInData = Directives.ConstInDataPrev;
  } else {
    if (word != "DATA" && word != "CODE")
      ReportError(Err::ExpectedCodeDataOrPrev);
    Directives.ConstInDataPrev = Directives.ConstInData;
    Directives.ConstInData = word == "DATA";
  }
  NoteStatesInInterface();
}

// scoped-names = "{#L" ("+" | "-") arg-text "}"
void ScopedNamesDirective() {
  NextCh();
  const char sign = Ch();
  if (sign != '+' && sign != '-')
    ReportError(Err::InvalidDirective);
  ReadToBrace();
  if (!Skipping())
    Directives.ScopedNames = sign == '+';
}

// pass-through = "{#P" arg-text "}"   (the text becomes a line of the assembly text)
void PassThroughDirective() {
  std::string text;
  NextCh();
  while (Ch() != '}') {
    text += Ch();
    NextCh();
  }
  if (!Skipping() && !text.empty())
    EmitRawLine(text);
}

// share = "{#S" blank* (ident | "-") "}"
void ShareDirective() {
  NextCh();
  while (IsControlOrBlank(Ch()))
    NextCh();
  std::string name;
  while (Ch() != '}') {
    if (name.size() >= MaxArgument && !Skipping())
      ReportError(Err::InvalidDirective);
    if (name.size() < MaxArgument)
      name += Ch();
    NextCh();
  }
  if (Skipping())
    return;
  if (name.empty())
    ReportError(Err::InvalidDirective);
  name = UpperCase(name);
  if (name == "-") {
    Directives.SharingActive = false;
    return;
  }
  const uint16_t index = FindIdentifier(name);
  if (index == 0)
    ReportError(Err::UndefinedIdentifier);
  if (CompilerTables.IdentifierTable[index].Obj != ikVariable)
    ReportError(Err::ExpectedVariable);
  Directives.ShareVariable = index;
  Directives.SharingActive = true;
  Directives.ShareFirstPending = true;
}

// A word or name of the conditional directive: letters, digits and "_", 1 to 250 of them.
// cond-word = blank* (letter | digit | "_")+
std::string ReadConditionalWord() {
  while (IsControlOrBlank(Ch()))
    NextCh();
  std::string word;
  while (IsWordChar(Ch())) {
    if (word.size() >= MaxArgument)
      ReportError(Err::InvalidWord);
    word += Ch();
    NextCh();
  }
  if (word.empty())
    ReportError(Err::InvalidWord);
  return UpperCase(word);
}

// Starts skipping a false branch; the symbol reader then reads on until the directive that ends
// the skip.
void StartSkipping() {
  Directives.CondElseArmed = false;
  while (Ch() != '}')
    NextCh();
  NextCh();
  Directives.CondSkipping = true;
}

// True when it has started skipping: the call of the symbol reader then ends, and the reader
// goes on to the first symbol after the skipped text.
// conditional = "{#C" (("DEFINE" | "IFDEFINED" | "IFNOTDEFINED") cond-word | "ELSE" | "ENDIF") "}"
bool ConditionalDirective() {
  NextCh();
  const std::string word = ReadConditionalWord();
  if (word == "DEFINE") {
    const std::string name = ReadConditionalWord();
    if (Skipping())
      return false;
    if (!Directives.DefinedSymbols.insert(name).second)
      ReportError(Err::MultipleDefinition);
    return false;
  }
  if (word == "IFDEFINED" || word == "IFNOTDEFINED") {
    const std::string name = ReadConditionalWord();
    if (Skipping())
      return false;
    const bool defined = Directives.DefinedSymbols.count(name) != 0;
    if (defined == (word == "IFDEFINED")) {
      Directives.CondElseArmed = true;
      return false;
    }
    StartSkipping();
    return true;
  }
  if (word == "ELSE") {
    if (Directives.CondElseArmed) {
      Directives.CondElseArmed = false;
      StartSkipping();
      return true;
    }
    Directives.CondSkipping = false;
    return false;
  }
  if (word == "ENDIF") {
    Directives.CondSkipping = false;
    Directives.CondElseArmed = false;
    return false;
  }
  ReportError(Err::InvalidWord);
}

} // namespace

void ResetDirectives() { Directives = TDirectiveState{}; }

// directive = loose-typecasts | conditional | extended-lpm | include | dynamic-vars | scoped-names
//             | pass-through | reg-track | share | const-placement   (from the letter after "{#")
bool CompilerDirective() {
  // An interface file holds the declarations and the {#K} and {#X} states that its unit's
  // compile wrote; any other directive would change the reading module's compile.
  const char letter = static_cast<char>(Ch() & 0xDF);
  if (InInterfaceFile() && letter != 'K' && letter != 'X')
    ReportError(Err::InvalidDirective);
  switch (Ch()) {
  case 'B': case 'b':
    LooseTypecastsDirective();
    return false;
  case 'C': case 'c':
    return ConditionalDirective();
  case 'E': case 'e':
    ExtendedLpmDirective();
    return false;
  case 'I': case 'i':
    IncludeDirective();
    return false;
  case 'K': case 'k':
    DynamicVarsDirective();
    return false;
  case 'L': case 'l':
    ScopedNamesDirective();
    return false;
  case 'P': case 'p':
    PassThroughDirective();
    return false;
  case 'R': case 'r':
    RegTrackDirective();
    return false;
  case 'S': case 's':
    ShareDirective();
    return false;
  case 'X': case 'x':
    ConstPlacementDirective();
    return false;
  default:
    ReportError(Err::InvalidDirective);
  }
}
