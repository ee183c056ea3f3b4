#include "assembler/operands.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/labels.h"
#include "assembler/rsl_format.h"
#include "base/expression_evaluator.h"
#include "base/line_text.h"
#include "platform/globals.h"
#include "platform/text_file.h"

#include <string_view>

TAsmOperandState AsmOperands;

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'A' && c <= 'F'); }
int DigitValue(char c) { return IsDecimalDigit(c) ? c - '0' : c - 'A' + 10; }

// Reads digits of `base` (2, 10 or 16); at least one digit, and the value must fit 32 bits.
bool ReadDigits(std::string_view digits, int base, int32_t& value) {
  if (digits.empty())
    return false;
  uint64_t result = 0;
  for (char c : digits) {
    bool ok = base == 16 ? IsHexDigit(c) : base == 10 ? IsDecimalDigit(c) : (c == '0' || c == '1');
    if (!ok)
      return false;
    result = result * base + DigitValue(c);
    if (result > 0xFFFFFFFFull)
      return false;
  }
  // Numbers of every base fill all 32 bits: FFFFFFFFH and 4294967295 are -1, as the compiler
  // takes them.
  value = static_cast<int32_t>(static_cast<uint32_t>(result));
  return true;
}

bool InSourceMode() { return AssemblerPass.PassNumber == 1 && AssemblerPass.SourceMode; }

// The characters that end a run of plain token characters: a quote, a comma, a semicolon and
// the blanks.
bool EndsRun(unsigned char c) {
  switch (c) {
  case '\'':
  case ',':
  case ';':
  case ' ':
  case '\t':
    return true;
  default:
    return false;
  }
}

// Source mode, the long way of NextSourceToken from `pos` (1-based), the token's first
// character: quoted text, blanks inside a whole operand. `quoted` tells whether the token holds
// quoted text; `spelling` then gets the token as the record field must carry it (a quote inside
// quoted text doubled). Without quotes the spelling is the token itself.
bool ReadSourceToken(bool wholeOperand, size_t pos, std::string& spelling, bool& quoted) {
  const std::string& line = LineText.CurrentLine;
  const std::string& raw = AsmLine.RawLine;
  std::string& token = AsmLine.CurrentToken;
  const size_t length = line.size();
  auto at = [&](size_t p) { return static_cast<unsigned char>(line[p - 1]); };
  // Quoted text keeps its case: it is copied from the line before upper-casing.
  auto rawAt = [&](size_t p) { return p <= raw.size() ? raw[p - 1] : line[p - 1]; };

  size_t lastTaken = 0;  // position of the last character that went into the token
  while (pos <= length) {
    const unsigned char c = at(pos);
    if (c == '\'') {
      if (!quoted) {
        quoted = true;
        spelling = token;
      }
      token += '\'';
      spelling += '\'';
      ++pos;
      bool closed = false;
      while (pos <= length) {
        if (at(pos) == '\'') {
          if (pos + 1 <= length && at(pos + 1) == '\'') {
            token += '\'';
            spelling += "''";
            pos += 2;
            continue;
          }
          lastTaken = pos;
          ++pos;
          closed = true;
          break;
        }
        token += rawAt(pos);
        spelling += rawAt(pos);
        ++pos;
      }
      // Text whose closing quote is missing would be placed as if it were there, and whatever
      // followed on the line taken for part of it.
      if (!closed) {
        AsmError(AsmErr::UnterminatedString);
        token.clear();
        return false;
      }
      token += '\'';
      spelling += '\'';
      continue;
    }
    if (c == ',' || c == ';')
      break;
    if (c == ' ' || c == '\t') {
      if (!wholeOperand)
        break;
      ++pos;
      continue;
    }
    // A run of plain characters goes into the token in one piece.
    size_t runEnd = pos + 1;
    while (runEnd <= length && !EndsRun(at(runEnd)))
      ++runEnd;
    token.append(line, pos - 1, runEnd - pos);
    if (quoted)
      spelling.append(line, pos - 1, runEnd - pos);
    lastTaken = runEnd - 1;
    pos = runEnd;
  }
  // The comma must follow the operand directly: "R16 ,5" has no comma after R16.
  AsmLine.CommaFollows = pos <= length && at(pos) == ',' && pos == lastTaken + 1;
  AsmLine.ScanPosition = static_cast<uint32_t>(pos);
  return !token.empty() && token[0] != ';';
}

// Source mode: cuts the next token out of CurrentLine and, while a record is being built,
// appends its field to the record.
bool NextSourceToken(bool wholeOperand) {
  const std::string& line = LineText.CurrentLine;
  std::string& token = AsmLine.CurrentToken;
  const size_t length = line.size();
  size_t pos = AsmLine.ScanPosition;  // 1-based
  auto at = [&](size_t p) { return static_cast<unsigned char>(line[p - 1]); };

  token.clear();
  AsmLine.CommaFollows = false;
  if (pos < 1 || pos > length)
    return false;
  while (pos < length && (at(pos) < 33 || at(pos) == ','))
    ++pos;
  // Most tokens are one run of plain characters that the next character ends: they are taken
  // in one piece.
  size_t plainEnd = pos;
  while (plainEnd <= length && !EndsRun(at(plainEnd)))
    ++plainEnd;
  if (plainEnd > pos) {
    const unsigned char next = plainEnd <= length ? at(plainEnd) : 0;
    const bool tokenGoesOn = next == '\'' || (wholeOperand && (next == ' ' || next == '\t'));
    if (!tokenGoesOn) {
      token.append(line.data() + pos - 1, plainEnd - pos);  // the token is empty here
      AsmLine.CommaFollows = next == ',';
      AsmLine.ScanPosition = static_cast<uint32_t>(plainEnd);
      if (AsmLine.RslLinePending)
        AppendRslOperandField(token, AsmLine.CommaFollows);
      return true;
    }
  }
  std::string spelling;
  bool quoted = false;
  if (!ReadSourceToken(wholeOperand, pos, spelling, quoted))
    return false;
  if (AsmLine.RslLinePending)
    AppendRslOperandField(quoted ? spelling : token, AsmLine.CommaFollows);
  return true;
}

// Intermediate-module mode: a D3/D4 field followed by a T field.
bool NextRecordToken() {
  auto& fields = AsmLine.RslFields;
  auto fieldAt = [&](size_t i) -> const TRslField* {
    return i >= 1 && i < fields.size() ? &fields[i] : nullptr;
  };
  AsmLine.CurrentToken.clear();
  const TRslField* field = fieldAt(AsmLine.ScanPosition);
  if (field == nullptr || field->DataType == 'N' || field->DataType == 'X' ||
      field->DataType == 0)
    return false;
  AsmLine.CommaFollows = IsRslMark(*field, TRslMark::OperandBeforeComma);
  ++AsmLine.ScanPosition;
  field = fieldAt(AsmLine.ScanPosition);
  if (field == nullptr || field->DataType != 'T') {
    LineText.AsmErrorText = "Data field not found";
    AsmError(AsmErr::BadRslLine);
    return false;
  }
  // Appending to the emptied token is the cheapest copy of a short value.
  AsmLine.CurrentToken.append(field->Data);
  ++AsmLine.ScanPosition;
  return true;
}

// "R" and one or two decimal digits, below 32.
bool ReadRegisterNumber(const std::string& token, uint8_t& reg) {
  if (token.size() < 2 || token.size() > 3 || token[0] != 'R' || !IsDecimalDigit(token[1]))
    return false;
  int n = token[1] - '0';
  if (token.size() == 3) {
    if (!IsDecimalDigit(token[2]))
      return false;
    n = n * 10 + (token[2] - '0');
  }
  if (n >= 32)
    return false;
  reg = static_cast<uint8_t>(n);
  return true;
}

// After ".": the dotted operators and the byte and word functions.
void ReadDottedOperator(const std::string& token, uint32_t& pos) {
  static const struct {
    const char* Text;
    const char* Operator;
    uint32_t Skip;
  } dotted[] = {
      {"B0(", ".LO", 2},     {"LO(", ".LO", 2},     {"B1(", ".HI", 2},     {"HI(", ".HI", 2},
      {"B2(", ".B2", 2},     {"B3(", ".B3", 2},     {"W0(", ".W0", 2},     {"W1(", ".W1", 2},
      {"AND.", ".AND.", 4}, {"OR.", ".OR.", 3},   {"XOR.", ".XOR.", 4}, {"SHR.", ".SHR.", 4},
      {"SHL.", ".SHL.", 4}, {"MOD.", ".MOD.", 4},
  };
  for (const auto& d : dotted) {
    if (token.compare(pos - 1, std::string(d.Text).size(), d.Text) == 0) {
      AsmLine.TermOperator = d.Operator;
      pos += d.Skip;
      return;
    }
  }
}

bool IsOperatorChar(char c) {
  return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '.' || c == '/';
}

// A token of plain decimal digits, or "$" and hexadecimal digits, few enough that the value
// stays positive: the number the term reader would read from it.
bool ReadPlainNumber(const std::string& token, int32_t& value) {
  const bool hex = !token.empty() && token[0] == '$';
  const size_t first = hex ? 1 : 0;
  const size_t digits = token.size() - first;
  if (digits == 0 || digits > (hex ? 7u : 9u))
    return false;
  int32_t n = 0;
  for (size_t i = first; i < token.size(); ++i) {
    const char c = token[i];
    if (!(hex ? IsHexDigit(c) : IsDecimalDigit(c)))
      return false;
    n = n * (hex ? 16 : 10) + DigitValue(c);
  }
  value = n;
  return true;
}

// Builds the evaluator's text from CurrentToken and evaluates it.
bool EvaluateCurrentToken(int32_t& value) {
  // Most operands are a plain number: its value, with the term state as reading it leaves it.
  if (ReadPlainNumber(AsmLine.CurrentToken, value)) {
    AsmLine.TermText.clear();
    AsmLine.TermOperator.clear();
    AsmOperands.OperandValue = value;
    return true;
  }
  std::string text;
  uint32_t pos = 1;
  bool hasValue = false;
  // Most operands are one number or one name. A term with no operator after it ran to the end
  // of the token, so the evaluator would get only its value's digits, which it reads back
  // unchanged; a negative value goes the long way (its text is "(-n)").
  if (NextTerm(pos, hasValue)) {
    const int32_t v = AsmOperands.OperandValue;
    if (hasValue && AsmLine.TermOperator.empty() && v >= 0 &&
        pos > AsmLine.CurrentToken.size()) {
      NextTerm(pos, hasValue);  // finds nothing more; leaves the term state as the loop would
      value = v;
      return true;
    }
    if (hasValue)
      text += v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
    text += AsmLine.TermOperator;
  }
  while (NextTerm(pos, hasValue)) {
    if (hasValue) {
      // A negative value after an operator would give the evaluator two operators in a row
      // ("10+-5"), which it rejects: negative values go in parentheses.
      const int32_t v = AsmOperands.OperandValue;
      text += v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
    }
    text += AsmLine.TermOperator;
  }
  return EvaluateExpression(value, text);
}

}  // namespace

bool NextOperandToken(bool wholeOperand) {
  if (!InSourceMode())
    return NextRecordToken();
  return NextSourceToken(wholeOperand);
}

bool GetOperand() {
  AsmOperands.OperandKind = okNone;
  if (!NextOperandToken(true))
    return false;
  std::string& token = AsmLine.CurrentToken;
  uint8_t reg = 0;
  if (ReadRegisterNumber(token, reg)) {
    AsmOperands.OperandKind = okRegister;
    AsmOperands.OperandRegister = reg;
    return true;
  }
  // "R0".."R31" were read above; what is left to try are the names DEFREG gave registers.
  if (token.size() >= 3 && AsmModule.HasRegisterAliases) {
    AsmLine.Effects.Repeatable = false;
    for (uint8_t r = 0; r < 32; ++r) {
      const std::string& alias = AsmModule.RegisterAliases[r];
      if (!alias.empty() && token == alias) {
        AsmOperands.OperandKind = okRegister;
        AsmOperands.OperandRegister = r;
        return true;
      }
    }
  }
  if (token.size() >= 3 && (token.compare(0, 2, "Z+") == 0 || token.compare(0, 2, "Y+") == 0)) {
    AsmOperands.OperandKind = token[0] == 'Z' ? okZDisplacement : okYDisplacement;
    token.erase(0, 2);
  }
  if (!EvalAsmExpression(AsmOperands.OperandValue))
    return false;
  if (AsmOperands.OperandKind == okNone)
    AsmOperands.OperandKind = okValue;
  return true;
}

bool GetOperandWithComma() { return GetOperand() && AsmLine.CommaFollows; }

bool GetLastOperand() { return GetOperand() && !AsmLine.CommaFollows; }

bool ReadValueOperand(bool last, int32_t& value) {
  if (!(last ? GetLastOperand() : GetOperandWithComma()))
    return false;
  if (AsmOperands.OperandKind != okValue)
    return false;
  value = AsmOperands.OperandValue;
  return true;
}

bool ReadTextOperand(std::string& text) {
  if (!NextOperandToken(false) || AsmLine.CommaFollows)
    return false;
  text = AsmLine.CurrentToken;
  return true;
}

bool ReadAsmNumber(const std::string& text, int32_t& value) {
  if (text.empty())
    return false;
  if (text == "B" || text == "H") {
    value = 0;
    return true;
  }
  const std::string_view view(text);
  const size_t n = view.size();
  if (view[0] == '$')
    return ReadDigits(view.substr(1), 16, value);
  const std::string_view body = view.substr(0, n - 1);
  switch (view[n - 1]) {
  case 'D':
    if (ReadDigits(body, 10, value))
      return true;
    break;
  case 'H':
    if (ReadDigits(body, 16, value))
      return true;
    break;
  case 'B':
    if (ReadDigits(body, 2, value))
      return true;
    break;
  default: break;
  }
  if (n == 3 && view[0] == '\'' && view[2] == '\'') {
    value = static_cast<unsigned char>(view[1]);
    return true;
  }
  if (ReadDigits(view, 10, value))
    return true;
  if (view.compare(0, 2, "0X") == 0)
    return ReadDigits(view.substr(2), 16, value);
  if (view[0] == 'X')
    return ReadDigits(view.substr(1), 16, value);
  return false;
}

bool NextTerm(uint32_t& pos, bool& hasValue) {
  const std::string& token = AsmLine.CurrentToken;
  const size_t length = token.size();
  std::string& term = AsmLine.TermText;
  term.clear();
  AsmLine.TermOperator.clear();
  hasValue = false;
  if (pos < 1)
    pos = 1;
  // 'c' is a character even when c is an operator or a comma.
  if (pos + 2 <= length && token[pos - 1] == '\'' && token[pos + 1] == '\'') {
    term = token.substr(pos - 1, 3);
    pos += 3;
  }
  while (pos <= length) {
    const char c = token[pos - 1];
    ++pos;
    if (IsOperatorChar(c)) {
      AsmLine.TermOperator.assign(1, c);
      if (c == '.')
        ReadDottedOperator(token, pos);
      break;
    }
    // The rest of a name or number up to the next operator goes in at once.
    size_t runEnd = pos;
    while (runEnd <= length && !IsOperatorChar(token[runEnd - 1]))
      ++runEnd;
    term += c;
    term.append(token, pos - 1, runEnd - pos);
    pos = static_cast<uint32_t>(runEnd);
  }
  if (term.empty()) {
    if (AsmLine.TermOperator.empty())
      return false;
    AsmOperands.OperandValue = 0;
    return true;
  }
  hasValue = true;
  int32_t number = 0;
  if (ReadAsmNumber(term, number)) {
    AsmOperands.OperandValue = number;
    return true;
  }
  // A name's value may change from pass to pass.
  AsmLine.Effects.Repeatable = false;
  if (AsmOperands.DeviceNames != nullptr) {
    const auto found = AsmOperands.DeviceNames->find(term);
    if (found != AsmOperands.DeviceNames->end()) {
      AsmOperands.OperandValue = found->second;
      return true;
    }
    if (!AsmLine.UndefinedPending)
      LineText.AsmErrorText = "Identifier not defined: " + Cp1252ToUtf8(term);
    AsmLine.UndefinedPending = true;
    AsmOperands.OperandValue = 0;
    return true;
  }
  AsmOperands.OperandValue = ResolveLabelValue(term);
  return true;
}

bool EvalAsmExpression(int32_t& value) {
  const bool ok = EvaluateCurrentToken(value);
  if (!ok)
    AsmLine.Effects.Repeatable = false;
  // Pass 1 knows no forward references yet: they read as 0 and the line is accepted.
  return ok || AssemblerPass.PassNumber == 1;
}

bool EvalDeviceValue(const std::string& text, const std::map<std::string, int32_t>& names,
                     int32_t& value) {
  const bool savedUndefined = AsmLine.UndefinedPending;
  AsmLine.UndefinedPending = false;
  AsmOperands.DeviceNames = &names;
  AsmLine.CurrentToken = text;
  bool ok = EvaluateCurrentToken(value);
  AsmOperands.DeviceNames = nullptr;
  if (AsmLine.UndefinedPending) {
    // The message names the first name met; the evaluator's text would hide it.
    ok = false;
    value = 0;
  }
  AsmLine.UndefinedPending = savedUndefined;
  return ok;
}
