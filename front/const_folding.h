#pragma once
// Folding of the integer constant expressions that the symbol reader meets in Pascal source:
// the value the same expression gives at run time (integer DIV, a sign that belongs to its
// factor, multiplying operators above adding ones, left association), and how much of a
// collected text can be folded without changing what the surrounding expression means.

#include <cstddef>
#include <cstdint>
#include <vector>

// One piece of a collected constant expression. Op is one of + - * and, for the word
// operators, D (DIV), M (MOD), A (AND), O (OR), X (XOR), L (SHL), R (SHR).
struct TFoldToken {
  enum TKind : uint8_t { Number, Operator, Open, Close };
  TKind Kind = Number;
  char Op = 0;
  int32_t Value = 0;
  size_t SourcePos = 0;      // where the piece starts in the collected text
  bool Beyond32Bits = false; // a literal whose value does not fit in 32 bits
};

// Binding strength of the operators as the expression parser applies them: 1 adding, 2
// multiplying, 3 a prefix of a factor (a sign, NOT). 0 binds nothing (no operator).
constexpr int AddingLevel = 1;
constexpr int MultiplyingLevel = 2;
constexpr int FactorLevel = 3;
int FoldOperatorLevel(char op);

// How many leading tokens form the longest whole expression that can be folded into one
// number: every operator in it binds tighter than `leftLevel` (the operator written before
// the text) and at least as tight as the operator after it (`rightLevel` when the text ends
// there). 0 when the tokens do not begin with a complete operand.
size_t FoldablePrefix(const std::vector<TFoldToken>& tokens, int leftLevel, int rightLevel);

// FoldablePrefix taken one token at a time, so that the collection of a text can stop as soon as
// no later token can join the folded part.
class TFoldScan {
public:
  explicit TFoldScan(int leftLevel) : leftLevel_(leftLevel) {}
  // False once the folded part is known: it ends before or at this token.
  bool Add(const TFoldToken& token);
  // The number of leading tokens folded, when the text ends after the tokens added.
  size_t Result(int rightLevel) const;

private:
  bool End(size_t count);

  int leftLevel_;
  size_t added_ = 0;
  size_t best_ = 0;
  int depth_ = 0;
  int weakest_ = FactorLevel + 1; // level of the loosest operator taken so far
  bool operandEnded_ = false;     // the tokens so far end a complete operand at depth 0
  bool ended_ = false;
};

// Evaluates the first `count` tokens (a complete expression) as 32-bit integers that wrap as
// LONGINT arithmetic does on the target. False for a division or remainder by zero and for
// parentheses or signs nested too deep.
bool EvaluateFoldTokens(const std::vector<TFoldToken>& tokens, size_t count, int32_t& value);
