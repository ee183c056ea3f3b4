/*
 * Splits one line of Pascal source into classified spans for the editor to paint. ScanPascalLine
 * builds a TLineScanner over the line and the caller's span vector. Run then calls Step until the
 * position reaches the line end, and Step dispatches on the state carried in from the previous
 * line: an open comment, directive or skip region is finished first, an ASM block goes on word by
 * word, and Normal picks a token by its first character. Every step moves the position forward by
 * at least one byte, so the loop ends, and each span begins where the last one stopped.
 */
#include "ide/core/pascal_tokens.h"

#include "front/symbol_reader.h"
#include "platform/file_names.h"

#include <string>

namespace {

// '_' and '@' count as letters, so they can start and continue identifiers and reserved words.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Compares the upper-cased word with each ReservedWords entry, so "Begin" and "BEGIN" both match.
bool IsReservedWord(std::string_view word) {
  if (word.empty())
    return false;
  const std::string upper = UpperCase(std::string(word));
  for (const TReservedWord& reserved : ReservedWords)
    if (upper == reserved.Word)
      return true;
  return false;
}

class TLineScanner {
public:
  TLineScanner(std::string_view line, std::vector<TTokenSpan>& spans) : line_(line), spans_(spans) {}

  // Each Step consumes at least one byte, so this loop ends for any line, including an empty one,
  // which returns the state unchanged.
  TPascalScanState Run(TPascalScanState state) {
    while (at_ < line_.size())
      state = Step(state);
    return state;
  }

private:
  char Peek(size_t ahead = 0) const { return at_ + ahead < line_.size() ? line_[at_ + ahead] : '\0'; }

  // Empty spans are dropped, so a step that consumed nothing emits nothing.
  void Emit(size_t start, TTokenClass tokenClass) {
    if (at_ > start)
      spans_.push_back(TTokenSpan{start, at_ - start, tokenClass});
  }

  // Runs to just after `closer` (or to the line end); true when the closer was found.
  bool RunTo(std::string_view closer) {
    const size_t found = line_.find(closer, at_);
    if (found == std::string_view::npos) {
      at_ = line_.size();
      return false;
    }
    at_ = found + closer.size();
    return true;
  }

  // When the closer is not on this line, the rest of the line gets tokenClass and the state stays
  // open for the next line.
  TPascalScanState Enclosed(TPascalScanState state, std::string_view closer, TTokenClass tokenClass) {
    const size_t start = at_;
    const bool closed = RunTo(closer);
    Emit(start, tokenClass);
    return closed ? TPascalScanState::Normal : state;
  }

  TPascalScanState Step(TPascalScanState state) {
    switch (state) {
    case TPascalScanState::BraceComment:
      return Enclosed(state, "}", TTokenClass::Comment);
    case TPascalScanState::ParenComment:
      return Enclosed(state, "*)", TTokenClass::Comment);
    case TPascalScanState::SkipRegion:
      return Enclosed(state, "{*}", TTokenClass::Comment);
    case TPascalScanState::BraceDirective:
      return Enclosed(state, "}", TTokenClass::Directive);
    case TPascalScanState::BraceAsm:
      return Enclosed(state, "}", TTokenClass::Asm);
    case TPascalScanState::AsmBlock:
      return AsmStep();
    case TPascalScanState::Normal:
      break;
    }
    return NormalStep();
  }

  // Inside ASM ... END every word but END is assembly text.
  TPascalScanState AsmStep() {
    const size_t start = at_;
    if (IsLetter(Peek())) {
      while (IsLetter(Peek()) || IsDigit(Peek()))
        ++at_;
      if (UpperCase(std::string(line_.substr(start, at_ - start))) == "END") {
        Emit(start, TTokenClass::Keyword);
        return TPascalScanState::Normal;
      }
    } else {
      while (at_ < line_.size() && !IsLetter(Peek()))
        ++at_;
    }
    Emit(start, TTokenClass::Asm);
    return TPascalScanState::AsmBlock;
  }

  TPascalScanState BraceStep() {
    const size_t start = at_;
    // Tested before the plain brace: otherwise "{*}" would open a brace comment closed by its own
    // "}". For example, "{*} a {*}" is one comment span and leaves the state Normal.
    if (line_.substr(at_, 3) == "{*}") {
      at_ += 3;
      const bool closed = RunTo("{*}");
      Emit(start, TTokenClass::Comment);
      return closed ? TPascalScanState::Normal : TPascalScanState::SkipRegion;
    }
    TPascalScanState inside = TPascalScanState::BraceComment;
    TTokenClass tokenClass = TTokenClass::Comment;
    // "{#" followed by a non-letter, such as "{#1}", stays an ordinary comment.
    if (Peek(1) == '$' || (Peek(1) == '#' && IsLetter(Peek(2)))) {
      const bool assembly = Peek(1) == '#' && (Peek(2) == 'P' || Peek(2) == 'p');
      inside = assembly ? TPascalScanState::BraceAsm : TPascalScanState::BraceDirective;
      tokenClass = assembly ? TTokenClass::Asm : TTokenClass::Directive;
    }
    ++at_;
    const bool closed = RunTo("}");
    Emit(start, tokenClass);
    return closed ? TPascalScanState::Normal : inside;
  }

  TPascalScanState NormalStep() {
    const size_t start = at_;
    const char c = Peek();
    if (c == '{')
      return BraceStep();
    if (c == '(' && Peek(1) == '*') {
      at_ += 2;
      const bool closed = RunTo("*)");
      Emit(start, TTokenClass::Comment);
      return closed ? TPascalScanState::Normal : TPascalScanState::ParenComment;
    }
    if (c == '/' && Peek(1) == '/') {
      at_ = line_.size();
      Emit(start, TTokenClass::Comment);
      return TPascalScanState::Normal;
    }
    if (IsLetter(c)) {
      while (IsLetter(Peek()) || IsDigit(Peek()))
        ++at_;
      const std::string_view word = line_.substr(start, at_ - start);
      if (!IsReservedWord(word)) {
        Emit(start, TTokenClass::Identifier);
        return TPascalScanState::Normal;
      }
      Emit(start, TTokenClass::Keyword);
      // Only ASM switches the state; the block then runs across lines until AsmStep meets END.
      return UpperCase(std::string(word)) == "ASM" ? TPascalScanState::AsmBlock : TPascalScanState::Normal;
    }
    if (IsDigit(c)) {
      Number(start);
      return TPascalScanState::Normal;
    }
    if (c == '$') {
      ++at_;
      while (IsHexDigit(Peek()))
        ++at_;
      Emit(start, TTokenClass::Hex);
      return TPascalScanState::Normal;
    }
    if (c == '%') {
      ++at_;
      while (Peek() == '0' || Peek() == '1')
        ++at_;
      Emit(start, TTokenClass::Number);
      return TPascalScanState::Normal;
    }
    // A "#" followed by anything else falls through to the symbol run below.
    if (c == '#' && (IsDigit(Peek(1)) || Peek(1) == '$')) {
      ++at_;
      if (Peek() == '$')
        ++at_;
      while (IsHexDigit(Peek()))
        ++at_;
      Emit(start, TTokenClass::Char);
      return TPascalScanState::Normal;
    }
    if (c == '\'') {
      ++at_;
      // A doubled quote stays inside the string: 'it''s' is one span. An unclosed string runs to
      // the line end, and the state stays Normal, so strings never carry over to the next line.
      while (at_ < line_.size()) {
        if (Peek() == '\'' && Peek(1) == '\'') {
          at_ += 2;
          continue;
        }
        if (line_[at_++] == '\'')
          break;
      }
      Emit(start, TTokenClass::String);
      return TPascalScanState::Normal;
    }
    // Blanks and the special symbols, up to the next character that starts something else.
    ++at_;
    // Stops before any character that starts a token of its own, so blanks and operators such as
    // ":= " form one span.
    while (at_ < line_.size()) {
      const char n = Peek();
      if (IsLetter(n) || IsDigit(n) || n == '{' || n == '$' || n == '%' || n == '#' || n == '\'' ||
          (n == '(' && Peek(1) == '*') || (n == '/' && Peek(1) == '/'))
        break;
      ++at_;
    }
    Emit(start, TTokenClass::Symbol);
    return TPascalScanState::Normal;
  }

  void Number(size_t start) {
    bool real = false;
    while (IsDigit(Peek()))
      ++at_;
    // A digit must follow the dot, so in "1..5" the "1" is a Number and ".." becomes a symbol.
    if (Peek() == '.' && IsDigit(Peek(1))) {
      real = true;
      ++at_;
      while (IsDigit(Peek()))
        ++at_;
    }
    // For "1e+5", Peek(1) is '+', so the digit is looked for two places ahead and both 'e' and '+'
    // are consumed. "2e" alone stays "2", and "e" becomes an identifier.
    const bool sign = Peek(1) == '+' || Peek(1) == '-';
    if ((Peek() == 'E' || Peek() == 'e') && IsDigit(Peek(sign ? 2 : 1))) {
      real = true;
      at_ += sign ? 2 : 1;
      while (IsDigit(Peek()))
        ++at_;
    }
    Emit(start, real ? TTokenClass::Float : TTokenClass::Number);
  }

  std::string_view line_;
  std::vector<TTokenSpan>& spans_;
  size_t at_ = 0;
};

} // namespace

// A new scanner is built for each line; the caller passes in the state returned for the line
// before.
TPascalScanState ScanPascalLine(std::string_view line, TPascalScanState state, std::vector<TTokenSpan>& spans) {
  return TLineScanner(line, spans).Run(state);
}
