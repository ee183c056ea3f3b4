#include "codegen/line_registers.h"

#include "platform/file_names.h"

#include <cctype>
#include <initializer_list>
#include <vector>

namespace {

TRegisterSet Range(int first, int count) {
  TRegisterSet set = 0;
  for (int r = first; r < first + count; ++r)
    set |= TRegisterSet{1} << r;
  return set;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> Operands(const std::string& text) {
  std::vector<std::string> operands;
  const size_t comment = text.find(';');
  const std::string body = text.substr(0, comment);
  size_t start = 0;
  while (start <= body.size()) {
    const size_t comma = body.find(',', start);
    const std::string operand = Trim(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!operand.empty())
      operands.push_back(operand);
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return operands;
}

// The registers an operand names: "Y+5" names Y, "-Z" and "Z+" name Z.
TRegisterSet OperandRegisters(const std::string& operand) {
  std::string name = UpperCase(operand);
  if (!name.empty() && name[0] == '-')
    name.erase(0, 1);
  const size_t plus = name.find('+');
  if (plus != std::string::npos)
    name.erase(plus);
  return RegisterNameSet(Trim(name));
}

// "X+", "-Y" and the like change the pointer register itself.
TRegisterSet PointerUpdate(const std::string& operand) {
  const std::string name = UpperCase(Trim(operand));
  if (name.size() == 2 && (name[1] == '+' || name[0] == '-'))
    return OperandRegisters(name);
  return 0;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w)
      return true;
  return false;
}

// Mnemonics whose first operand is not a register they change.
bool WritesNoRegister(const std::string& mnemonic) {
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
  const std::string n = UpperCase(name);
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'R' && std::isdigit(static_cast<unsigned char>(n[1])) &&
      (n.size() == 2 || std::isdigit(static_cast<unsigned char>(n[2])))) {
    const int r = std::stoi(n.substr(1));
    return r < 32 ? Range(r, 1) : 0;
  }
  if (n == "BA")
    return Range(16, 1);
  if (n == "BB")
    return Range(20, 1);
  if (n == "WA")
    return Range(16, 2);
  if (n == "WB")
    return Range(20, 2);
  if (n == "LA")
    return Range(16, 4);
  if (n == "LB")
    return Range(20, 4);
  if (n == "X")
    return Range(26, 2);
  if (n == "Y")
    return Range(28, 2);
  if (n == "Z")
    return Range(30, 2);
  return 0;
}

TLineRegisterUse LineRegisterUse(const std::string& line) {
  TLineRegisterUse use;
  if (line.empty())
    return use;
  if (line[0] != '\t' && line[0] != ' ') {
    use.IsBarrier = line[0] != ';';
    return use;
  }
  const std::string text = Trim(line);
  if (text.empty() || text[0] == ';')
    return use;
  const size_t blank = text.find_first_of(" \t");
  const std::string mnemonic = LowerCase(text.substr(0, blank));
  const std::vector<std::string> operands =
      blank == std::string::npos ? std::vector<std::string>() : Operands(text.substr(blank + 1));
  for (const std::string& operand : operands)
    use.Named |= OperandRegisters(operand);

  if (IsOneOf(mnemonic, {"call", "rcall", "icall", "eicall", ".call", ".callz"})) {
    use.IsCall = true;
    return use;
  }
  if (StartsWith(mnemonic, ".push") || StartsWith(mnemonic, ".pop")) {
    use.IsStackOp = true;
    const TRegisterSet registers = RegisterNameSet(mnemonic.substr(StartsWith(mnemonic, ".push") ? 5 : 4));
    use.Named |= registers;
    if (StartsWith(mnemonic, ".pop"))
      use.Written = registers;
    return use;
  }
  if (mnemonic == "push" || mnemonic == "pop") {
    use.IsStackOp = true;
    if (mnemonic == "pop" && !operands.empty())
      use.Written = OperandRegisters(operands[0]);
    return use;
  }
  if (IsOneOf(mnemonic, {"lpm", ".lpm", "elpm"}) && operands.empty()) {
    use.Written = Range(0, 1);
    use.Named |= Range(0, 1) | Range(30, 2);
    return use;
  }
  if (StartsWith(mnemonic, "mul") || StartsWith(mnemonic, "fmul")) {
    use.Written = Range(0, 2);
    use.Named |= Range(0, 2);
    return use;
  }
  for (const std::string& operand : operands)
    use.Written |= PointerUpdate(operand);
  if (WritesNoRegister(mnemonic) || operands.empty())
    return use;
  TRegisterSet first = OperandRegisters(operands[0]);
  // The word instructions change the register after the one they name.
  if (IsOneOf(mnemonic, {"adiw", "sbiw", "movw"}) && first != 0)
    first |= first << 1;
  use.Written |= first;
  use.Named |= first;
  return use;
}
