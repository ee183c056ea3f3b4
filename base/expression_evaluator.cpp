#include "base/expression_evaluator.h"

#include "base/line_text.h"
#include "platform/globals.h"
#include "platform/text_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Raised by a division by zero, a remainder by zero or a value that does not fit a 64-bit
// integer; the evaluation then yields 0 without an error, which the assembler relies on while
// forward labels are still 0.
struct EArithmeticFault {};

enum TEvalTokenKind : uint8_t { EvalOperator = 0, EvalFunction = 1, EvalConstant = 3, EvalEnd = 4 };

struct TEvalToken {
  uint8_t Kind = EvalEnd;
  int32_t Code = 0;
  double Value = 0;
};

constexpr int EvalTokenSlots = 100;
constexpr int EvalStackSlots = 100;
// Every two levels of nested sums add at least one token, so a deeper nesting exceeds the
// token list anyway; the bound keeps the recursion shallow for any length of text.
constexpr int EvalMaxNesting = 256;

const char* const TooManyTokensDetail = "expression: more than 99 tokens";
const char* const StackTooDeepDetail = "expression: more than 100 stack values";

enum TEvalLevel { SumLevel, ProductLevel };

// The code an operator's token carries.
enum TEvalOperatorCode : int32_t {
  OpSubtract = 1, OpAdd = 2, OpMultiply = 3, OpDivide = 4, OpMod = 6,
  OpShiftRight = 8, OpShiftLeft = 9, OpAnd = 12, OpOr = 13, OpXor = 14,
};

struct TEvalOperatorEntry {
  const char* Text;  // dotted form, or nullptr for a one-character operator
  char Symbol;       // the one character the splitting rules see
  TEvalLevel Level;
  TEvalOperatorCode Code;
};

const TEvalOperatorEntry EvalOperators[] = {
    {nullptr, '-', SumLevel, OpSubtract},         {nullptr, '+', SumLevel, OpAdd},
    {".AND.", '\x04', SumLevel, OpAnd},           {".OR.", '\x05', SumLevel, OpOr},
    {".XOR.", '\x06', SumLevel, OpXor},           {nullptr, '*', ProductLevel, OpMultiply},
    {nullptr, '/', ProductLevel, OpDivide},       {".MOD.", '\x07', ProductLevel, OpMod},
    {".SHR.", '\x03', ProductLevel, OpShiftRight}, {".SHL.", '\x02', ProductLevel, OpShiftLeft},
};

struct TEvalFunctionEntry {
  const char* Text;
  int32_t Code;
  int Shift;
  uint64_t Mask;
};

const TEvalFunctionEntry EvalFunctions[] = {
    {".LO(", 10, 0, 0xFF},  {".HI(", 11, 8, 0xFF},    {".B2(", 12, 16, 0xFF},
    {".B3(", 13, 24, 0xFF}, {".W0(", 14, 0, 0xFFFF}, {".W1(", 15, 16, 0xFFFF},
};

// One evaluation: the normalised text, its postfix list and the first syntax error.
struct TEvaluation {
  std::string Text;
  std::vector<int> ClosingParen; // for each "(" the position of its ")", else -1
  std::array<TEvalToken, EvalTokenSlots> Tokens{};
  int TokenCount = 0;
  bool Failed = false;
  std::string ErrorDetail;
  int Nesting = 0;
};

void EvalFail(TEvaluation& eval, const std::string& detail) {
  if (eval.Failed)
    return;
  eval.Failed = true;
  eval.ErrorDetail = detail;
}

void EvalAppendToken(TEvaluation& eval, uint8_t kind, int32_t code, double value) {
  // The last slot must stay an end marker.
  if (eval.TokenCount >= EvalTokenSlots - 1) {
    EvalFail(eval, TooManyTokensDetail);
    return;
  }
  eval.Tokens[eval.TokenCount++] = TEvalToken{kind, code, value};
}

// Blanks dropped, letters upper-cased; a TAB stays and later fails as part of a number.
void EvalNormalizeText(std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == ' ')
      continue;
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  text = std::move(result);
}

bool EvalCheckParentheses(const std::string& text) {
  int opening = 0;
  int closing = 0;
  for (char c : text) {
    if (c == '(') {
      ++opening;
    } else if (c == ')') {
      ++closing;
      if (closing > opening)
        break;
    }
  }
  return opening == closing;
}

// "0." reads as the number 0, so each unary minus becomes a subtraction from zero.
void EvalInsertUnaryZero(std::string& text) {
  std::string result;
  result.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && (i == 0 || text[i - 1] == '('))
      result += "0.";
    result += text[i];
  }
  text = std::move(result);
}

void EvalRewriteDottedOperators(std::string& text) {
  for (const TEvalOperatorEntry& op : EvalOperators) {
    if (op.Text == nullptr)
      continue;
    const std::string dotted = op.Text;
    size_t pos = 0;
    while ((pos = text.find(dotted, pos)) != std::string::npos) {
      text.replace(pos, dotted.size(), 1, op.Symbol);
      ++pos;
    }
  }
}

// Parentheses are balanced once the check has passed, so each "(" has its partner.
void EvalMatchParentheses(TEvaluation& eval) {
  eval.ClosingParen.assign(eval.Text.size(), -1);
  std::vector<int> open;
  for (int i = 0; i < static_cast<int>(eval.Text.size()); ++i) {
    if (eval.Text[i] == '(') {
      open.push_back(i);
    } else if (eval.Text[i] == ')' && !open.empty()) {
      eval.ClosingParen[open.back()] = i;
      open.pop_back();
    }
  }
}

const TEvalOperatorEntry* EvalFindOperator(char c, TEvalLevel level) {
  for (const TEvalOperatorEntry& op : EvalOperators) {
    if (op.Symbol == c && op.Level == level)
      return &op;
  }
  return nullptr;
}

// The power of ten of the leading digit of a well-formed unsigned number, plus one (so a
// number of 1 or more has an order above 0); the exponent saturates.
long long EvalDecimalOrder(const std::string& number) {
  size_t i = 0;
  long long order = 0;
  bool seenNonZero = false;
  while (i < number.size() && number[i] >= '0' && number[i] <= '9') {
    seenNonZero = seenNonZero || number[i] != '0';
    if (seenNonZero)
      ++order;
    ++i;
  }
  if (i < number.size() && number[i] == '.') {
    ++i;
    while (!seenNonZero && i < number.size() && number[i] == '0') {
      --order;
      ++i;
    }
    while (i < number.size() && number[i] >= '0' && number[i] <= '9')
      ++i;
  }
  if (i < number.size() && (number[i] == 'E' || number[i] == 'e')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
      ++i;
    long long exponent = 0;
    while (i < number.size() && exponent < 100000) {
      exponent = exponent * 10 + (number[i] - '0');
      ++i;
    }
    order += negative ? -exponent : exponent;
  }
  return order;
}

// Digits with an optional fraction and an optional exponent, as the standard conversion of
// decimal text accepts them; never locale-dependent. A value beyond the range of a real is an
// arithmetic fault.
bool EvalConvertNumber(const std::string& text, double& value) {
  size_t i = 0;
  const size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t mantissaStart = i;
  size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    ++i;
    ++digits;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++digits;
    }
  }
  if (digits == 0)
    return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
      ++i;
    size_t exponentDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0)
      return false;
  }
  if (i != n)
    return false;
  double magnitude = 0;
  const char* first = text.data() + mantissaStart;
  const char* last = text.data() + n;
  const auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    if (EvalDecimalOrder(text.substr(mantissaStart)) > 0)
      throw EArithmeticFault{};
    magnitude = 0; // too small for a real: rounds to zero
  } else if (error != std::errc() || end != last) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

void EvalParseSum(TEvaluation& eval, int first, int last);

void EvalParsePrimary(TEvaluation& eval, int first, int last) {
  const std::string& text = eval.Text;
  if (first < last && text[first] == '(' && eval.ClosingParen[first] == last) {
    do {
      ++first;
      --last;
    } while (first < last && text[first] == '(' && eval.ClosingParen[first] == last);
    EvalParseSum(eval, first, last);
    return;
  }
  if (first <= last && text[last] == ')') {
    for (const TEvalFunctionEntry& function : EvalFunctions) {
      const int length = static_cast<int>(std::strlen(function.Text));
      if (last - first + 1 > length && text.compare(first, length, function.Text) == 0) {
        EvalParseSum(eval, first + length, last - 1);
        if (!eval.Failed)
          EvalAppendToken(eval, EvalFunction, function.Code, 0);
        return;
      }
    }
    EvalFail(eval, "Wrong function name : ");
    return;
  }
  const std::string number = first <= last ? text.substr(first, last - first + 1) : std::string();
  double value = 0;
  if (!EvalConvertNumber(number, value)) {
    EvalFail(eval, number);
    return;
  }
  EvalAppendToken(eval, EvalConstant, 0, value);
}

void EvalParseProduct(TEvaluation& eval, int first, int last);

// The shared scan of a sum or a product: split at the level's operators outside parentheses,
// parse each operand one level down and append the operators in postfix order, so that
// operators of one level associate to the left.
void EvalParseLevel(TEvaluation& eval, int first, int last, TEvalLevel level) {
  const std::string& text = eval.Text;
  auto parseOperand = [&](int from, int to) {
    if (level == SumLevel)
      EvalParseProduct(eval, from, to);
    else
      EvalParsePrimary(eval, from, to);
  };
  int nesting = 1;
  int operandStart = first;
  const TEvalOperatorEntry* previous = nullptr;
  for (int i = first; i < last && !eval.Failed; ++i) {
    const char c = text[i];
    if (c == '(') {
      ++nesting;
      continue;
    }
    if (c == ')') {
      --nesting;
      continue;
    }
    if (nesting != 1)
      continue;
    const TEvalOperatorEntry* op = EvalFindOperator(c, level);
    if (op == nullptr)
      continue;
    if (i == operandStart) {
      EvalFail(eval, std::string(2, op->Symbol));
      return;
    }
    parseOperand(operandStart, i - 1);
    if (eval.Failed)
      return;
    if (previous != nullptr)
      EvalAppendToken(eval, EvalOperator, previous->Code, 0);
    previous = op;
    operandStart = i + 1;
  }
  if (eval.Failed)
    return;
  parseOperand(operandStart, last);
  if (!eval.Failed && previous != nullptr)
    EvalAppendToken(eval, EvalOperator, previous->Code, 0);
}

void EvalParseSum(TEvaluation& eval, int first, int last) {
  if (++eval.Nesting > EvalMaxNesting) {
    EvalFail(eval, TooManyTokensDetail);
  } else {
    EvalParseLevel(eval, first, last, SumLevel);
  }
  --eval.Nesting;
}

void EvalParseProduct(TEvaluation& eval, int first, int last) {
  EvalParseLevel(eval, first, last, ProductLevel);
}

void EvalParseWhole(TEvaluation& eval) {
  EvalMatchParentheses(eval);
  EvalParseSum(eval, 0, static_cast<int>(eval.Text.size()) - 1);
}

// Truncation toward zero; a value outside the signed 64-bit range is a fault.
int64_t EvalTruncate(double value) {
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
    throw EArithmeticFault{};
  return static_cast<int64_t>(value);
}

double EvalStoreReal(long double value) {
  const double stored = static_cast<double>(value);
  if (!std::isfinite(stored))
    throw EArithmeticFault{};
  return stored;
}

double EvalApplyOperator(int32_t code, double left, double right) {
  switch (code) {
  case OpSubtract:
    return EvalStoreReal(static_cast<long double>(left) - right);
  case OpAdd:
    return EvalStoreReal(static_cast<long double>(left) + right);
  case OpMultiply:
    return EvalStoreReal(static_cast<long double>(left) * right);
  case OpDivide:
    if (right == 0)
      throw EArithmeticFault{};
    return EvalStoreReal(static_cast<long double>(left) / right);
  default:
    break;
  }
  const int64_t a = EvalTruncate(left);
  const int64_t b = EvalTruncate(right);
  const uint64_t ua = static_cast<uint64_t>(a);
  const uint64_t ub = static_cast<uint64_t>(b);
  switch (code) {
  case OpMod:
    if (b == 0)
      throw EArithmeticFault{};
    return b == -1 ? 0.0 : static_cast<double>(a % b);
  case OpShiftRight:
    return static_cast<double>(static_cast<int64_t>(ua >> (ub & 63)));
  case OpShiftLeft:
    return static_cast<double>(static_cast<int64_t>(ua << (ub & 63)));
  case OpAnd:
    return static_cast<double>(a & b);
  case OpOr:
    return static_cast<double>(a | b);
  case OpXor:
    return static_cast<double>(a ^ b);
  default:
    throw EArithmeticFault{};
  }
}

double EvalApplyFunction(int32_t code, double argument) {
  const uint64_t bits = static_cast<uint64_t>(EvalTruncate(argument));
  for (const TEvalFunctionEntry& function : EvalFunctions) {
    if (function.Code == code)
      return static_cast<double>((bits >> function.Shift) & function.Mask);
  }
  throw EArithmeticFault{};
}

// Runs the postfix list; false (with the detail set) when the stack would overflow or an
// operator lacks its operands.
bool EvalRunTokens(TEvaluation& eval, double& result) {
  std::array<double, EvalStackSlots> stack{};
  int depth = 0;
  for (const TEvalToken& token : eval.Tokens) {
    if (token.Kind == EvalEnd)
      break;
    switch (token.Kind) {
    case EvalConstant:
      if (depth >= EvalStackSlots) {
        EvalFail(eval, StackTooDeepDetail);
        return false;
      }
      stack[depth++] = token.Value;
      break;
    case EvalOperator:
      if (depth < 2) {
        EvalFail(eval, StackTooDeepDetail);
        return false;
      }
      stack[depth - 2] = EvalApplyOperator(token.Code, stack[depth - 2], stack[depth - 1]);
      --depth;
      break;
    case EvalFunction:
      if (depth < 1) {
        EvalFail(eval, StackTooDeepDetail);
        return false;
      }
      stack[depth - 1] = EvalApplyFunction(token.Code, stack[depth - 1]);
      break;
    default:
      break;
    }
  }
  result = stack[0];
  return true;
}

} // namespace

bool EvaluateExpression(int32_t& value, const std::string& expr) {
  if (expr.empty()) {
    if (value == 0)
      return false;
    value = 0;
    return true;
  }
  value = 0;
  TEvaluation eval;
  try {
    eval.Text = expr;
    EvalNormalizeText(eval.Text);
    if (!EvalCheckParentheses(eval.Text)) {
      EvalFail(eval, "Unbalanced number of open/closed paranthesis");
    } else {
      EvalInsertUnaryZero(eval.Text);
      EvalRewriteDottedOperators(eval.Text);
      EvalParseWhole(eval);
    }
    double result = 0;
    if (!eval.Failed && EvalRunTokens(eval, result)) {
      const uint64_t bits = static_cast<uint64_t>(EvalTruncate(result));
      value = static_cast<int32_t>(static_cast<uint32_t>(bits));
      return true;
    }
  } catch (const EArithmeticFault&) {
    value = 0;
    return true;
  }
  LineText.AsmErrorText = "Error at " + Cp1252ToUtf8(eval.ErrorDetail);
  value = 0;
  return false;
}
