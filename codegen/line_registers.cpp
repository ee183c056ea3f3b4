/*
 * Classifies one line of generated assembly by the registers it names and the registers it
 * changes, reading the line in place through string views. LineRegisterUse trims the line and
 * splits off the mnemonic. It passes the text after the mnemonic through TOperandReader and maps
 * each operand to a bit set through OperandRegisters and NameSet. It then decides by mnemonic:
 * calls, push and pop forms, lpm with no operands, multiplies, and otherwise the first operand as
 * destination unless WritesNoRegister lists the mnemonic. RegisterNameSet applies the same name
 * mapping to a single name.
 */
#include "codegen/line_registers.h"

#include <initializer_list>
#include <string_view>

// These routines run for every line the peephole looks back over, so they read the line in
// place: no copies, no allocations.

namespace {

// Sets bits first through first+count-1; Range(16,4) gives 0x000F0000, which is R16..R19. Every
// call in this file stays at or below bit 31.
TRegisterSet Range(int first, int count) {
  TRegisterSet set = 0;
  for (int r = first; r < first + count; ++r)
    set |= TRegisterSet{1} << r;
  return set;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only spaces and tabs are stripped, at both ends; an empty or all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Equal up to the case of ASCII letters; `word` is written in lower case.
bool IsWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size())
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i])
      return false;
  }
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // The prefix is compared without regard to case, so "BRNE" starts with "br".
  return text.size() >= prefix.size() && IsWord(text.substr(0, prefix.size()), prefix);
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (IsWord(word, w))
      return true;
  return false;
}

// "R0" to "R31" map to one bit, and "R32" to "R99" map to 0. X, Y and Z map to R26:R27, R28:R29
// and R30:R31. BA/BB, WA/WB and LA/LB map to one, two or four registers from R16 or R20, so "wb"
// gives bits 20 and 21. Any other name gives 0.
TRegisterSet NameSet(std::string_view n) {
  if (n.size() >= 2 && n.size() <= 3 && Upper(n[0]) == 'R' && IsDigit(n[1]) && (n.size() == 2 || IsDigit(n[2]))) {
    // Two digits are read as a decimal number: "R25" gives 25, and "R40" gives 40, which the test
    // below turns into 0.
    const int r = n.size() == 2 ? n[1] - '0' : (n[1] - '0') * 10 + (n[2] - '0');
    return r < 32 ? Range(r, 1) : 0;
  }
  if (n.size() == 1) {
    switch (Upper(n[0])) {
    case 'X': return Range(26, 2);
    case 'Y': return Range(28, 2);
    case 'Z': return Range(30, 2);
    default: return 0;
    }
  }
  if (IsWord(n, "ba"))
    return Range(16, 1);
  if (IsWord(n, "bb"))
    return Range(20, 1);
  if (IsWord(n, "wa"))
    return Range(16, 2);
  if (IsWord(n, "wb"))
    return Range(20, 2);
  if (IsWord(n, "la"))
    return Range(16, 4);
  if (IsWord(n, "lb"))
    return Range(20, 4);
  return 0;
}

// The registers an operand names: "Y+5" names Y, "-Z" and "Z+" name Z.
TRegisterSet OperandRegisters(std::string_view operand) {
  // The sign and anything after '+' are cut before the lookup, so "-Z" gives "Z" and "Y + 3" gives
  // "Y" after trimming.
  if (!operand.empty() && operand[0] == '-')
    operand.remove_prefix(1);
  const size_t plus = operand.find('+');
  if (plus != std::string_view::npos)
    operand = operand.substr(0, plus);
  return NameSet(Trim(operand));
}

// "X+", "-Y" and the like change the pointer register itself.
TRegisterSet PointerUpdate(std::string_view operand) {
  // Only two-character operands qualify: "X+" and "-Y" count, while "Y+5" is longer and changes
  // nothing.
  if (operand.size() == 2 && (operand[1] == '+' || operand[0] == '-'))
    return OperandRegisters(operand);
  return 0;
}

// The operands of a line's text after the mnemonic, trimmed, empty ones left out; the comment
// after ";" is no operand.
class TOperandReader {
public:
  // The text is cut at the first ';', so commas inside a trailing comment never split operands;
  // with no ';' the whole text is kept.
  explicit TOperandReader(std::string_view text) : body_(text.substr(0, text.find(';'))) {}
  // Each call yields the next non-empty trimmed piece between commas, and the loop skips empty
  // pieces such as the middle one in "a,,b". Once the last piece is taken, done_ stays set and
  // every later call returns false.
  bool Next(std::string_view& operand) {
    while (!done_) {
      const size_t comma = body_.find(',', start_);
      const std::string_view piece =
          comma == std::string_view::npos ? body_.substr(start_) : body_.substr(start_, comma - start_);
      if (comma == std::string_view::npos)
        done_ = true;
      else
        start_ = comma + 1;
      operand = Trim(piece);
      if (!operand.empty())
        return true;
    }
    return false;
  }

private:
  std::string_view body_;
  size_t start_ = 0;
  bool done_ = false;
};

// Mnemonics whose first operand is not a register they change.
bool WritesNoRegister(std::string_view mnemonic) {
  // The match ignores case. The prefixes cover every "br..." branch and the ".jmp" and "coff_"
  // families. For these mnemonics only pointer increments and decrements, already added to
  // Written, count as writes.
  return StartsWith(mnemonic, "br") || StartsWith(mnemonic, ".jmp") || StartsWith(mnemonic, "coff_") ||
         IsOneOf(mnemonic, {"st", "std", "sts", ".stb", ".stw", ".stl", "out", "sbi", "cbi", "cp", "cpc", "cpi",
                            "cpse", "tst", "sbrc", "sbrs", "sbic", "sbis", "rjmp", "jmp", "ijmp", "eijmp", "nop",
                            "sei", "cli", "sleep", "wdr", "ret", "reti", "bst", "bset", "bclr", "sec", "clc",
                            "sen", "cln", "sez", "clz", "ses", "cls", "sev", "clv", "set", "clt", "seh", "clh",
                            "regadd", "reguse", "regend", "regnot", "line", "file", "db", "dw", "dl", "ds",
                            "dca", "spm"});
}

} // namespace

TRegisterSet RegisterNameSet(const std::string& name) {
  return NameSet(name);
}

TLineRegisterUse LineRegisterUse(const std::string& line) {
  TLineRegisterUse use;
  // An empty line names nothing and is no barrier.
  if (line.empty())
    return use;
  // Text in the first column is a label or directive where code may join, so anything but a
  // comment there stops a look-back.
  if (line[0] != '\t' && line[0] != ' ') {
    use.IsBarrier = line[0] != ';';
    return use;
  }
  const std::string_view text = Trim(line);
  if (text.empty() || text[0] == ';')
    return use;
  // The mnemonic ends at the first blank; a line with no blank has a mnemonic and no operands.
  const size_t blank = text.find_first_of(" \t");
  const std::string_view mnemonic = text.substr(0, blank);
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  std::string_view firstOperand;
  bool hasOperands = false;
  TRegisterSet pointerUpdates = 0;
  {
    TOperandReader operands(rest);
    // Every operand counts as named. For "ld R16,X+", R16 and X are named, and X is also recorded
    // as updated.
    for (std::string_view operand; operands.Next(operand);) {
      if (!hasOperands)
        firstOperand = operand;
      hasOperands = true;
      use.Named |= OperandRegisters(operand);
      pointerUpdates |= PointerUpdate(operand);
    }
  }

  // A call returns with its operands in Named but nothing in Written; IsCall tells the caller that
  // any register may have changed.
  if (IsOneOf(mnemonic, {"call", "rcall", "icall", "eicall", ".call", ".callz"})) {
    use.IsCall = true;
    return use;
  }
  // These forms carry the register name in the mnemonic: ".popLA" leaves "LA" after the four
  // characters of ".pop", so it names and writes R16..R19. ".pushWB" leaves "WB" after five
  // characters and only names R20:R21.
  if (StartsWith(mnemonic, ".push") || StartsWith(mnemonic, ".pop")) {
    use.IsStackOp = true;
    const bool isPop = StartsWith(mnemonic, ".pop");
    const TRegisterSet registers = NameSet(mnemonic.substr(isPop ? 4 : 5));
    use.Named |= registers;
    if (isPop)
      use.Written = registers;
    return use;
  }
  if (IsWord(mnemonic, "push") || IsWord(mnemonic, "pop")) {
    use.IsStackOp = true;
    if (IsWord(mnemonic, "pop") && hasOperands)
      use.Written = OperandRegisters(firstOperand);
    return use;
  }
  // With no operands, lpm loads R0 from the address in Z. With operands it falls through to the
  // general rule, where "Z+" counts as a write to Z.
  if (IsOneOf(mnemonic, {"lpm", ".lpm", "elpm"}) && !hasOperands) {
    use.Written = Range(0, 1);
    use.Named |= Range(0, 1) | Range(30, 2);
    return use;
  }
  // The multiplies leave their product in R1:R0 whatever operands they name, so their operands
  // stay only in Named.
  if (StartsWith(mnemonic, "mul") || StartsWith(mnemonic, "fmul")) {
    use.Written = Range(0, 2);
    use.Named |= Range(0, 2);
    return use;
  }
  // Pointer updates count even for stores: "st X+,R16" writes X.
  use.Written |= pointerUpdates;
  if (WritesNoRegister(mnemonic) || !hasOperands)
    return use;
  // Otherwise the first operand is the destination, as in "ldi R16,5". For "adiw R24,1" the shift
  // adds bit 25, so R24 and R25 are both written.
  TRegisterSet first = OperandRegisters(firstOperand);
  // The word instructions change the register after the one they name.
  if (IsOneOf(mnemonic, {"adiw", "sbiw", "movw"}) && first != 0)
    first |= first << 1;
  use.Written |= first;
  use.Named |= first;
  return use;
}
