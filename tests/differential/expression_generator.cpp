/*
 * Builds random expression programs together with their expected output. A seeded generator first
 * draws typed variables with chosen values. It then grows expression trees whose nodes carry the
 * source text, the result type and the value this dialect should compute, folded as the tree is
 * built. Numeric, Shift and Arithmetic recurse into one another, and Boolean reaches them through
 * Comparison, each step one depth shallower; every value passes through Wrap, so it stays inside
 * its type's width. GenerateExpressionProgram declares the variables, their copies and the result
 * variables, assigns every value, then emits one print statement per expression along with the
 * line it should print.
 */
#include "expression_generator.h"

#include <algorithm>
#include <array>

namespace {

// Ranks the types from narrowest to widest for Larger; TRIPLET ranks between INTEGER and LONGINT,
// and BOOLEAN above all.
int TypeCode(TExprType t) {
  switch (t) {
  case TExprType::Byte: return 1;
  case TExprType::ShortInt: return 2;
  case TExprType::Word: return 3;
  case TExprType::Integer: return 4;
  case TExprType::Triplet: return 5;
  case TExprType::LongInt: return 6;
  case TExprType::Boolean: return 7;
  }
  return 0;
}

// The operand type of higher rank, the left one on a tie; WORD with INTEGER gives INTEGER, so the
// WORD operand is then read as signed.
TExprType Larger(TExprType a, TExprType b) { return TypeCode(a) >= TypeCode(b) ? a : b; }

// TRIPLET, LONGINT and BOOLEAN all fall to the 32 bits of the default case.
int Bits(TExprType t) {
  switch (t) {
  case TExprType::Byte:
  case TExprType::ShortInt: return 8;
  case TExprType::Word:
  case TExprType::Integer: return 16;
  default: return 32;
  }
}

// A TRIPLET is computed by the long routines and stays a 32-bit signed value until it is
// stored into a TRIPLET variable.
bool IsSigned(TExprType t) {
  return t == TExprType::ShortInt || t == TExprType::Integer || t == TExprType::Triplet || t == TExprType::LongInt;
}

// The value v cut to the type's width and read with its signedness.
int64_t Wrap(int64_t v, TExprType t) {
  const int bits = Bits(t);
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  const uint64_t u = static_cast<uint64_t>(v) & mask;
  // A set top bit on a signed type subtracts 2^bits: Wrap(300, BYTE) keeps 300 & 255 = 44, while
  // Wrap(200, SHORTINT) reads as 200 - 255 - 1 = -56.
  if (IsSigned(t) && (u >> (bits - 1)) != 0)
    return static_cast<int64_t>(u) - static_cast<int64_t>(mask) - 1;
  return static_cast<int64_t>(u);
}

// The value's bits at the type's width as an unsigned number, which shifts and rotations work on;
// -1 as a WORD gives 0xFFFF.
uint64_t Pattern(int64_t v, TExprType t) {
  return static_cast<uint64_t>(v) & ((uint64_t{1} << Bits(t)) - 1);
}

// Precedence of what a text is: 1 relation, 2 adding, 3 multiplying, 4 factor.
struct TNode {
  std::string Text;
  TExprType Type = TExprType::Byte;
  // The value the dialect should compute, already wrapped to Type (0 or 1 for BOOLEAN).
  int64_t Value = 0;
  int Level = 4;
  // True only for a bare literal, so that two literals are never placed on both sides of one
  // operator.
  bool Literal = false;
};

// A declared variable and the value the program assigns it, which every leaf naming it reads.
struct TVariable {
  std::string Name;
  TExprType Type;
  int64_t Value;
};

const char* TypeName(TExprType t) {
  switch (t) {
  case TExprType::Byte: return "BYTE";
  case TExprType::ShortInt: return "SHORTINT";
  case TExprType::Word: return "WORD";
  case TExprType::Integer: return "INTEGER";
  case TExprType::Triplet: return "TRIPLET";
  case TExprType::LongInt: return "LONGINT";
  case TExprType::Boolean: return "BOOLEAN";
  }
  return "";
}

const char* Writer(TExprType t) {
  switch (t) {
  case TExprType::Byte: return "WrB";
  case TExprType::ShortInt: return "WrSI";
  case TExprType::Word: return "WrW";
  case TExprType::Integer: return "WrI";
  case TExprType::Triplet:
  case TExprType::LongInt: return "WrL";
  case TExprType::Boolean: return "WrBool";
  }
  return "";
}

// The expected printed text: TRUE or FALSE for BOOLEAN, the decimal value for any other type.
std::string Printed(const TNode& n) {
  if (n.Type == TExprType::Boolean)
    return n.Value ? "TRUE" : "FALSE";
  return std::to_string(n.Value);
}

// Set to keep a SHORTINT from meeting a WORD in comparisons, shifts and rotations while a fault
// there is open; cleared, the generator covers those pairs too.
constexpr bool ShortintWordPending = false;

// True only while ShortintWordPending is set and the pair is a SHORTINT with a WORD, in either
// order.
bool PendingPair(TExprType a, TExprType b) {
  return ShortintWordPending && ((a == TExprType::ShortInt && b == TExprType::Word) ||
                                 (a == TExprType::Word && b == TExprType::ShortInt));
}

// Its order matches the value lists and name prefixes in MakeVariables, index by index.
constexpr std::array<TExprType, 6> NumericTypes = {TExprType::Byte,    TExprType::ShortInt, TExprType::Word,
                                                   TExprType::Integer, TExprType::Triplet,  TExprType::LongInt};

// The variable that takes a result of the type before it is printed (a TRIPLET in full).
const char* ResultVariable(TExprType t) {
  switch (t) {
  case TExprType::Byte: return "xb";
  case TExprType::ShortInt: return "xs";
  case TExprType::Word: return "xw";
  case TExprType::Integer: return "xi";
  case TExprType::Triplet:
  case TExprType::LongInt: return "xl";
  case TExprType::Boolean: return "xf";
  }
  return "";
}

class TGenerator {
public:
  // The variables are made here, before any Leaf can index them, so their draws come first from
  // the seeded engine.
  TGenerator(uint32_t seed, bool hasMult) : random_(seed), hasMult_(hasMult) { MakeVariables(); }

  const std::vector<TVariable>& Variables() const { return variables_; }

  TNode Numeric(int depth) { return Numeric(depth, true); }

  // Half the draws, and every draw at depth 0, give a comparison; two in ten give a NOT, three
  // give AND, OR or XOR. Values are 0 or 1, so the bitwise C++ operators give the Boolean results,
  // and AND binds as a multiplying operator (level 3) while OR and XOR bind as adding ones.
  TNode Boolean(int depth) {
    const int pick = Below(10);
    if (depth <= 0 || pick < 5)
      return Comparison(depth);
    if (pick < 7) {
      TNode operand = Boolean(depth - 1);
      return Unary("NOT ", operand, TExprType::Boolean, operand.Value ? 0 : 1);
    }
    static const char* const ops[] = {"AND", "OR", "XOR"};
    const std::string op = ops[Below(3)];
    const TNode left = Boolean(depth - 1);
    const TNode right = Boolean(depth - 1);
    const int64_t value = op == "AND" ? (left.Value & right.Value)
                          : op == "OR" ? (left.Value | right.Value)
                                       : (left.Value ^ right.Value);
    return Binary(left, op, right, op == "AND" ? 3 : 2, TExprType::Boolean, value);
  }

  // A uniform int from 0 to n - 1; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
  void MakeVariables() {
    // Chosen values per type, in NumericTypes order: the ends of each range and the values next to
    // them, with the 24-bit limits for TRIPLET.
    const std::array<std::vector<int64_t>, 6> interesting = {{
        {0, 1, 2, 7, 100, 127, 128, 200, 255},
        {-128, -100, -7, -1, 0, 1, 3, 100, 127},
        {0, 1, 3, 255, 256, 1000, 32767, 32768, 40000, 65535},
        {-32768, -30000, -300, -7, -1, 0, 1, 5, 1000, 32767},
        {0, 1, 255, 65535, 65536, 8388607, 8388608, 16000000, 16777215},
        {-2147483647 - 1, -100000, -65536, -1, 0, 1, 7, 65535, 100000, 123456789, 2147483647},
    }};
    static const char* const prefixes[] = {"vb", "vs", "vw", "vi", "vt", "vl"};
    for (size_t t = 0; t < NumericTypes.size(); ++t)
      for (int k = 1; k <= 3; ++k) {
        const auto& values = interesting[t];
        int64_t value = values[Below(static_cast<int>(values.size()))];
        // One time in three, a random value wrapped to the type is used instead.
        if (Below(3) == 0)
          value = Wrap(static_cast<int64_t>(random_()) * 131 + random_(), NumericTypes[t]);
        // A TRIPLET variable holds only its low three bytes, 0 to 16777215.
        if (NumericTypes[t] == TExprType::Triplet)
          value &= 0xFFFFFF;
        variables_.push_back({prefixes[t] + std::to_string(k), NumericTypes[t], value});
      }
    // Shift counts: a byte, a word and an integer, mostly below the widths, now and then at or
    // beyond them (a word's 256 is no 0, an integer's -1 no 255).
    const auto count = [&](std::vector<int64_t> large) {
      // One time in four a large count is used, otherwise one from 0 to 19.
      return Below(4) == 0 ? large[Below(static_cast<int>(large.size()))] : Below(20);
    };
    // The count variables go after the 18 numbered ones; Leaf relies on that order to leave them
    // out.
    variables_.push_back({"vc", TExprType::Byte, count({31, 32, 33, 40, 200, 255})});
    variables_.push_back({"vcw", TExprType::Word, count({32, 256, 300, 65535})});
    variables_.push_back({"vci", TExprType::Integer, count({-1, -256, -32768, 32, 288})});
  }

  // The name must be one of the declared variables, since the found iterator is dereferenced
  // without a test against end.
  const TVariable& Variable(const std::string& name) const {
    return *std::find_if(variables_.begin(), variables_.end(), [&](const TVariable& v) { return v.Name == name; });
  }

  TNode Leaf(bool allowLiteral) {
    if (allowLiteral && Below(4) == 0)
      return Literal();
    // The count variables are for shifts only, the last three.
    const TVariable& v = variables_[Below(static_cast<int>(variables_.size()) - 3)];
    // The same value reached as an array element (by a constant or a variable index), a record
    // field or a function result: the copies the program makes of every variable.
    const std::string letter = v.Name.substr(1, 1);
    const std::string number = v.Name.substr(2);
    std::string text = v.Name;
    switch (Below(8)) {
    case 0: text = "ar" + letter + "[" + number + "]"; break;
    case 1: text = "ar" + letter + "[n" + number + "]"; break;
    case 2: text = "rc" + number + ".f" + letter; break;
    case 3: text = "Fn" + letter + "(" + v.Name + ")"; break;
    default: break;
    }
    return {text, v.Type, v.Value, 4, false};
  }

  TNode Literal() {
    int64_t value = 0;
    TExprType type = TExprType::Byte;
    // Each literal's type is the one its range needs: 0..255 is BYTE, 256..65535 WORD, -32768..-1
    // INTEGER, and anything beyond both 16-bit ranges LONGINT.
    switch (Below(4)) {
    case 0: value = Below(256); type = TExprType::Byte; break;
    case 1: value = 256 + Below(65536 - 256); type = TExprType::Word; break;
    case 2: value = -1 - Below(32768); type = TExprType::Integer; break;
    default:
      value = Below(2) ? 65536 + Below(1 << 30) : -32769 - Below(1 << 30);
      type = TExprType::LongInt;
      break;
    }
    // A negative number is a sign and a literal, a factor of its own.
    return {value < 0 ? "(" + std::to_string(value) + ")" : std::to_string(value), type, value, 4, true};
  }

  // Parenthesizes a node that binds more loosely than the level it is placed at, such as an a + b
  // placed under *.
  static std::string Wrapped(const TNode& n, int level) { return n.Level < level ? "(" + n.Text + ")" : n.Text; }

  // Both sides of an operator of the given level; the right side in parentheses when it is of
  // the same level, as the operators group to the left. Now and then more parentheses.
  TNode Binary(const TNode& left, const std::string& op, const TNode& right, int level, TExprType type,
               int64_t value) {
    // One time in five, both sides get parentheses anyway.
    const bool extra = Below(5) == 0;
    const std::string l = extra ? "(" + left.Text + ")" : Wrapped(left, level);
    // The right side needs them at an equal level too, since a - (b - c) would otherwise read as
    // (a - b) - c.
    const std::string r = right.Level <= level || extra ? "(" + right.Text + ")" : right.Text;
    return {l + " " + op + " " + r, type, value, level, false};
  }

  TNode Unary(const std::string& op, const TNode& operand, TExprType type, int64_t value) {
    return {op + Wrapped(operand, 4), type, value, 4, false};
  }

  TNode Numeric(int depth, bool allowLiteral) {
    // At depth 0, or one time in five, this gives a leaf. Otherwise, of twenty draws, two give a
    // minus, two a NOT, three a shift and thirteen an arithmetic operator; operands under a unary
    // operator or a shift take no literal.
    if (depth <= 0 || Below(5) == 0)
      return Leaf(allowLiteral);
    const int pick = Below(20);
    if (pick < 2) {
      TNode operand = Numeric(depth - 1, false);
      if (operand.Literal)
        return operand;
      // Unary minus: an INTEGER from the narrower types, which enter with their own values.
      const TExprType type = TypeCode(operand.Type) >= TypeCode(TExprType::Triplet) ? operand.Type : TExprType::Integer;
      TNode n = Unary("-", operand, type, Wrap(-operand.Value, type));
      // Parenthesized like a negative literal, so it stands as a factor wherever it is placed.
      n.Text = "(" + n.Text + ")";
      return n;
    }
    if (pick < 4) {
      TNode operand = Numeric(depth - 1, false);
      // BYTE and TRIPLET operands take no NOT and are returned unchanged. On the other types NOT
      // is computed as negation at the operand's type, so a WORD 1 gives 65535.
      if (operand.Type == TExprType::Byte || operand.Type == TExprType::Triplet)
        return operand;
      return Unary("NOT ", operand, operand.Type, Wrap(-operand.Value, operand.Type));
    }
    if (pick < 7)
      return Shift(depth);
    return Arithmetic(depth, allowLiteral);
  }

  TNode Arithmetic(int depth, bool allowLiteral) {
    static const char* const ops[] = {"+", "-", "*", "DIV", "MOD", "AND", "OR", "XOR"};
    const std::string op = ops[Below(8)];
    const TNode left = Numeric(depth - 1, allowLiteral);
    TNode right = Numeric(depth - 1, !left.Literal);
    // A zero divisor is redrawn up to five times; if it is still zero, the left side stands alone,
    // so no generated expression divides by zero.
    if ((op == "DIV" || op == "MOD") && right.Value == 0) {
      for (int attempt = 0; attempt < 5 && right.Value == 0; ++attempt)
        right = Numeric(depth - 1, !left.Literal);
      if (right.Value == 0)
        return left;
    }
    TExprType type = Larger(left.Type, right.Type);
    const int64_t a = left.Value;
    const int64_t b = right.Value;
    int64_t value = 0;
    // C++ / and % truncate toward zero, so -7 DIV 2 gives -3 and -7 MOD 2 gives -1. Operands stay
    // within 32 bits, so the 64-bit product cannot overflow.
    if (op == "+")
      value = a + b;
    else if (op == "-")
      value = a - b;
    else if (op == "*")
      value = a * b;
    else if (op == "DIV")
      value = a / b;
    else if (op == "MOD")
      value = a % b;
    else if (op == "AND")
      value = a & b;
    else if (op == "OR")
      value = a | b;
    else
      value = a ^ b;
    // The value is wrapped only after the type is settled. Two BYTEs 200 * 2 give 400 as a WORD
    // when hasMult_ is set, and 144 as a BYTE when it is not.
    if (type == TExprType::ShortInt && (op == "*" || op == "DIV" || op == "MOD"))
      type = TExprType::Integer;
    if (type == TExprType::Byte && op == "*" && hasMult_)
      type = TExprType::Word;
    // Adding operators take level 2; the multiplying ones and AND take level 3.
    const bool adding = op == "+" || op == "-" || op == "OR" || op == "XOR";
    return Binary(left, op, right, adding ? 2 : 3, type, Wrap(value, type));
  }

  TNode Shift(int depth) {
    static const char* const ops[] = {"SHL", "SHR", "RL", "RR"};
    const std::string op = ops[Below(4)];
    const TNode value = Numeric(depth - 1, false);
    TNode count;
    // The count is a literal from 0 to 40 or one of the three count variables; a SHORTINT value,
    // while the pair is pending, draws only the BYTE forms.
    switch (value.Type == TExprType::ShortInt && ShortintWordPending ? Below(2) : Below(4)) {
    case 0: count = {std::to_string(Below(41)), TExprType::Byte, 0, 4, true}; break;
    case 1: count = {"vc", TExprType::Byte, 0, 4, false}; break;
    case 2: count = {"vcw", TExprType::Word, 0, 4, false}; break;
    default: count = {"vci", TExprType::Integer, 0, 4, false}; break;
    }
    // The count's value is read back from the literal's text or from the variable's assigned
    // value.
    if (count.Literal)
      count.Value = std::stoll(count.Text);
    else
      count.Value = Variable(count.Text).Value;
    // The count's type can widen the result: a BYTE value shifted by vcw is computed as a WORD.
    const TExprType type = Larger(value.Type, count.Type);
    const int bits = Bits(type);
    const uint64_t pattern = Pattern(value.Value, type);
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t result = 0;
    if (op == "SHL" || op == "SHR") {
      // A count outside 0..31 leaves 0. Inside that range, SHR fills with zeros at the type's
      // width and SHL drops whatever leaves the mask.
      if (count.Value >= 0 && count.Value < 32) {
        const int n = static_cast<int>(count.Value);
        result = op == "SHL" ? (pattern << n) & mask : pattern >> n;
      }
    } else {
      // A rotation uses the count's low byte modulo the width, so vci = -1 on 16 bits rotates by
      // 255 & 15 = 15. RR by n is done as a left rotation by bits - n, so RR 3 on 8 bits is RL 5.
      const int n = static_cast<int>(count.Value & 0xFF & (bits - 1));
      const int left = op == "RL" ? n : (bits - n) % bits;
      result = left == 0 ? pattern : ((pattern << left) | (pattern >> (bits - left))) & mask;
    }
    // Shifts and rotations bind at level 3, like multiplication.
    return Binary(value, op, count, 3, type, Wrap(static_cast<int64_t>(result), type));
  }

  TNode Comparison(int depth) {
    static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
    const std::string op = ops[Below(6)];
    const TNode left = Numeric(depth - 1, true);
    // The right side may be a literal only when the left side is not.
    TNode right = Numeric(depth - 1, !left.Literal);
    // A pending pair is redrawn up to ten times; after that the right side becomes the LONGINT
    // vl1.
    for (int attempt = 0; attempt < 10 && PendingPair(left.Type, right.Type); ++attempt)
      right = Numeric(depth - 1, !left.Literal);
    if (PendingPair(left.Type, right.Type))
      right = {"vl1", TExprType::LongInt, Variable("vl1").Value, 4, false};
    const TExprType common = Larger(left.Type, right.Type);
    // The operands as the comparison routine of the common type reads them: unsigned for BYTE
    // and WORD, signed 16 bits for SHORTINT and INTEGER, signed 32 bits for LONGINT.
    const TExprType as = common == TExprType::ShortInt ? TExprType::Integer : common;
    // For WORD 40000 against INTEGER 0, the common type is INTEGER, so 40000 is read as -25536 and
    // < is true.
    const int64_t a = Wrap(left.Value, as);
    const int64_t b = Wrap(right.Value, as);
    const bool value = op == "=" ? a == b : op == "<>" ? a != b : op == "<" ? a < b : op == "<=" ? a <= b
                                                             : op == ">" ? a > b
                                                                         : a >= b;
    // Comparisons bind loosest, at level 1.
    return Binary(left, op, right, 1, TExprType::Boolean, value ? 1 : 0);
  }

  // Every random choice comes from this engine, so the seed fixes the whole program.
  std::mt19937 random_;
  // Whether a BYTE multiplied by a BYTE gives a WORD.
  bool hasMult_;
  std::vector<TVariable> variables_;
};

} // namespace

// The finished Declarations are the TCopies record type, the VAR line of generated variables, the
// result variables, the copies, then one identity function per numeric type. Statements first
// assign every value and its copies, then print each expression, and ExpectedLines holds the line
// each print should give.
TExpressionProgram GenerateExpressionProgram(uint32_t seed, int count, bool hasMult) {
  TGenerator generator(seed, hasMult);
  TExpressionProgram program;
  std::string vars = "VAR";
  for (const TVariable& v : generator.Variables())
    vars += " " + v.Name + ": " + TypeName(v.Type) + ";";
  program.Declarations.push_back(vars);
  program.Declarations.push_back(
      "  xb: BYTE; xs: SHORTINT; xw: WORD; xi: INTEGER; xt: TRIPLET; xl: LONGINT; xf: BOOLEAN;");
  // Copies of the variables: arrays by type letter, records by number, identity functions.
  std::string record = "TYPE TCopies = RECORD";
  std::string arrays = "  n1, n2, n3: BYTE; rc1, rc2, rc3: TCopies;";
  for (const TExprType t : NumericTypes) {
    // The letter must equal the second letter of the variable prefixes, since Leaf builds names
    // such as arw and Fnw from it.
    const std::string name = std::string(1, "bswitl"[static_cast<int>(t)]);
    record += std::string(" f") + name + ": " + TypeName(t) + ";";
    arrays += " ar" + name + ": ARRAY[1..3] OF " + TypeName(t) + ";";
    program.Declarations.push_back("FUNCTION Fn" + name + "(x: " + TypeName(t) + "): " + TypeName(t) + "; BEGIN Fn" +
                                   name + " := x END;");
  }
  // Drops the record's last semicolon before END.
  record.back() = ' ';
  program.Declarations.insert(program.Declarations.begin(), record + "END;");
  // Inserted after TYPE, the VAR line and the result variables, so the copies extend that VAR
  // section and come before the functions.
  program.Declarations.insert(program.Declarations.begin() + 3, arrays);
  // The index variables n1..n3 hold 1..3, so arw[n2] reads the same element as arw[2].
  program.Statements.push_back("  n1 := 1; n2 := 2; n3 := 3;");
  for (const TVariable& v : generator.Variables()) {
    const std::string value = std::to_string(v.Value);
    program.Statements.push_back("  " + v.Name + " := " + value + ";");
    // The assignment text, minus one leading blank, is collected in VariableValues.
    program.VariableValues += program.Statements.back().substr(1);
    // Count variables get no copies, since Leaf never reads them.
    if (v.Name.rfind("vc", 0) == 0)
      continue;
    const std::string letter = v.Name.substr(1, 1);
    const std::string number = v.Name.substr(2);
    program.Statements.push_back("  ar" + letter + "[" + number + "] := " + value + "; rc" + number + ".f" + letter +
                                 " := " + value + ";");
  }

  for (int i = 0; i < count; ++i) {
    // Depths run from 1 to 3, and one expression in four is Boolean. Of three forms, one prints
    // the expression directly, one stores it first, and one uses it as a condition or a TRIPLET
    // store.
    const int depth = 1 + generator.Below(3);
    const bool boolean = generator.Below(4) == 0;
    const TNode e = boolean ? generator.Boolean(depth) : generator.Numeric(depth);
    const int form = generator.Below(3);
    std::string statement;
    std::string expected = Printed(e);
    if (boolean && form == 2) {
      // A condition: the comparison may be fused with the jump.
      statement = "IF " + e.Text + " THEN WrS('T') ELSE WrS('F');";
      expected = e.Value ? "T" : "F";
    } else if (e.Type == TExprType::Triplet && form == 2) {
      // Stored into a TRIPLET variable the value keeps its low three bytes.
      statement = "xt := " + e.Text + "; WrL(xt);";
      expected = std::to_string(e.Value & 0xFFFFFF);
    } else if (form == 1) {
      // The value is stored first into the result variable of its type; a TRIPLET goes into the
      // LONGINT xl and keeps its full value.
      const std::string r = ResultVariable(e.Type);
      statement = r + " := " + e.Text + "; " + Writer(e.Type) + "(" + r + ");";
    } else {
      statement = std::string(Writer(e.Type)) + "(" + e.Text + ");";
    }
    program.Statements.push_back("  " + statement);
    program.ExpectedLines.push_back(expected);
    // The text, with its type in braces, is kept alongside each expected line.
    program.Expressions.push_back(e.Text + "  {" + TypeName(e.Type) + "}");
  }
  return program;
}
