#include "front/const_folding.h"

#include <algorithm>

int FoldOperatorLevel(char op) {
  switch (op) {
  case '+':
  case '-':
  case 'O':
  case 'X':
    return AddingLevel;
  default:
    return MultiplyingLevel;
  }
}

bool TFoldScan::End(size_t count) {
  best_ = count;
  ended_ = true;
  return false;
}

bool TFoldScan::Add(const TFoldToken& token) {
  if (ended_)
    return false;
  const size_t i = added_++;
  // An operand right after a complete one belongs to no operator: folding ends before it.
  if (operandEnded_ && (token.Kind == TFoldToken::Number || token.Kind == TFoldToken::Open))
    return End(MultiplyingLevel <= weakest_ ? i : best_);
  switch (token.Kind) {
  case TFoldToken::Open:
    ++depth_;
    operandEnded_ = false;
    break;
  case TFoldToken::Close:
    if (depth_ == 0)
      return End(best_);
    --depth_;
    operandEnded_ = depth_ == 0;
    break;
  case TFoldToken::Number:
    operandEnded_ = depth_ == 0;
    break;
  case TFoldToken::Operator: {
    if (depth_ > 0)
      break;
    if (!operandEnded_) // a sign of the factor that follows
      break;
    const int level = FoldOperatorLevel(token.Op);
    // What stands before this operator is one operand of it when the operator binds no
    // tighter than any operator inside.
    if (level <= weakest_)
      best_ = i;
    if (level <= leftLevel_)
      return End(best_);
    weakest_ = std::min(weakest_, level);
    operandEnded_ = false;
    break;
  }
  }
  return true;
}

size_t TFoldScan::Result(int rightLevel) const {
  if (!ended_ && depth_ == 0 && operandEnded_ && rightLevel <= weakest_)
    return added_;
  return best_;
}

size_t FoldablePrefix(const std::vector<TFoldToken>& tokens, int leftLevel, int rightLevel) {
  TFoldScan scan(leftLevel);
  for (const TFoldToken& token : tokens)
    if (!scan.Add(token))
      break;
  return scan.Result(rightLevel);
}

namespace {

// Parentheses and signs nested deeper than this are refused rather than recursed into.
constexpr int MaxNesting = 200;

int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

class TFoldEvaluator {
public:
  TFoldEvaluator(const std::vector<TFoldToken>& tokens, size_t end) : tokens_(tokens), end_(end) {}

  bool Run(int32_t& value) {
    value = Expression();
    return !fault_;
  }

private:
  bool AtOperator(int level) const {
    return pos_ < end_ && tokens_[pos_].Kind == TFoldToken::Operator &&
           FoldOperatorLevel(tokens_[pos_].Op) == level;
  }

  // expression = term { ("+" | "-" | OR | XOR) term }
  int32_t Expression() {
    int32_t value = Term();
    while (AtOperator(AddingLevel)) {
      const char op = tokens_[pos_++].Op;
      value = Apply(op, value, Term());
    }
    return value;
  }

  // term = factor { ("*" | DIV | MOD | AND | SHL | SHR) factor }
  int32_t Term() {
    int32_t value = Factor();
    while (AtOperator(MultiplyingLevel)) {
      const char op = tokens_[pos_++].Op;
      value = Apply(op, value, Factor());
    }
    return value;
  }

  // factor = ("+" | "-") factor | number | "(" expression ")"
  int32_t Factor() {
    if (pos_ >= end_)
      return 0; // the prefix handed in is complete; only a broken caller gets here
    const TFoldToken& token = tokens_[pos_++];
    if (token.Kind == TFoldToken::Number)
      return token.Value;
    if (++nesting_ > MaxNesting) {
      fault_ = true;
      pos_ = end_;
      return 0;
    }
    int32_t value;
    if (token.Kind == TFoldToken::Operator) {
      value = Factor();
      if (token.Op == '-')
        value = Wrap(-int64_t(value));
    } else {
      value = Expression();
      if (pos_ < end_)
        ++pos_; // the ")"
    }
    --nesting_;
    return value;
  }

  int32_t Apply(char op, int32_t left, int32_t right) {
    const uint32_t l = static_cast<uint32_t>(left);
    const uint32_t r = static_cast<uint32_t>(right);
    switch (op) {
    case '+':
      return static_cast<int32_t>(l + r);
    case '-':
      return static_cast<int32_t>(l - r);
    case '*':
      return static_cast<int32_t>(l * r);
    case 'D':
    case 'M':
      if (right == 0) {
        fault_ = true;
        return 0;
      }
      // In 64 bits the one quotient that overflows 32 bits (the lowest value by -1) wraps.
      return Wrap(op == 'D' ? int64_t(left) / right : int64_t(left) % right);
    case 'A':
      return static_cast<int32_t>(l & r);
    case 'O':
      return static_cast<int32_t>(l | r);
    case 'X':
      return static_cast<int32_t>(l ^ r);
    case 'L':
      return r >= 32 ? 0 : static_cast<int32_t>(l << r);
    case 'R':
      return r >= 32 ? 0 : static_cast<int32_t>(l >> r);
    default:
      return 0;
    }
  }

  const std::vector<TFoldToken>& tokens_;
  size_t end_;
  size_t pos_ = 0;
  int nesting_ = 0;
  bool fault_ = false;
};

} // namespace

bool EvaluateFoldTokens(const std::vector<TFoldToken>& tokens, size_t count, int32_t& value) {
  return TFoldEvaluator(tokens, std::min(count, tokens.size())).Run(value);
}
