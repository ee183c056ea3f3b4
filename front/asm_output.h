#pragma once
// The assembly text of the module being compiled and the writers every code-generating routine
// uses: plain and tagged instruction lines, raw lines, runtime calls, the EXTERN and GLOBAL
// name lists and the lines built from them at the top of the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A small mark kept with a line so the peephole and the jump fusion can recognise their lines
// without parsing text. 0 marks an ordinary line.
using TLineTag = uint8_t;

namespace LineTag {
constexpr TLineTag None = 0;
constexpr TLineTag PushWA = 1;
constexpr TLineTag PopWA = 2;
constexpr TLineTag PopWB = 4;
constexpr TLineTag PopBA = 5;
constexpr TLineTag PushBA = 6;
constexpr TLineTag PopBB = 7;
constexpr TLineTag RoutineAddress = 10;
constexpr TLineTag PopLA = 11;
constexpr TLineTag PopLB = 12;
constexpr TLineTag PushLA = 13;
constexpr TLineTag PushR30 = 17;
constexpr TLineTag PushZ = 18;
constexpr TLineTag BooleanCall = 21;
constexpr TLineTag PopR15 = 22;
} // namespace LineTag

struct TAsmLine {
  std::string Text;
  TLineTag Tag = LineTag::None;
};

// A line that carries no code: a comment in the first column (the source echoed for IncludePAS,
// the notes where an include or interface file begins and ends) or a debug line ("line" and
// "File" for the symbol file, "COFF_..." for the COFF file). Every look-back over the lines just
// written steps over them, so that the options that ask for them never change the code.
bool IsSideLine(const std::string& line);

// An ordered list of text lines, each with its tag. Replacing a line's text keeps its tag;
// inserted lines carry tag 0.
class TAsmText {
public:
  size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  void Clear() { lines_.clear(); }
  // Room for `lines` lines, set aside before the text grows: growing it line by line would copy
  // it again and again into new memory. Room that is never used costs no memory.
  void Reserve(size_t lines) { lines_.reserve(lines); }
  void Add(std::string text, TLineTag tag = LineTag::None) { lines_.push_back({std::move(text), tag}); }
  void Insert(size_t index, const std::string& text);
  // Inserts the lines in order before line index at once: the text after them moves only once.
  void InsertLines(size_t index, const std::vector<std::string>& texts);
  void Delete(size_t index);
  const std::string& Text(size_t index) const { return lines_.at(index).Text; }
  void SetText(size_t index, const std::string& text) { lines_.at(index).Text = text; }
  TLineTag Tag(size_t index) const { return lines_.at(index).Tag; }
  const std::vector<TAsmLine>& Lines() const { return lines_; }
  // The last line before line `end` that carries code (see IsSideLine); npos when none does.
  size_t CodeLineBefore(size_t end) const;
  // The n-th line of code from the end (1: the last); npos when there are fewer.
  size_t CodeLineFromEnd(size_t n) const;
  size_t LastCodeLine() const { return CodeLineBefore(Count()); }
  // The texts alone, as saved in the ".ASM" file.
  std::vector<std::string> Texts() const;

private:
  std::vector<TAsmLine> lines_;
};

// Names kept once each in first-use order; look-up ignores case and the spelling first added
// stays.
class TNameList {
public:
  // False when a name equal up to case is already there.
  bool Add(const std::string& name);
  bool Contains(const std::string& name) const;
  size_t Count() const { return names_.size(); }
  const std::vector<std::string>& Names() const { return names_; }
  void Clear() { names_.clear(); }

private:
  std::vector<std::string> names_;
};

// One string constant of the module and the local label its data stands under.
struct TConstEntry {
  std::string Text;
  uint16_t Label = 0;
};

// The code generator's state for one compile; reset by ResetCodeGen (codegen/operand_stack.h)
// at the start of every compile.
struct TCodeGenState {
  TAsmText AsmOutput;
  // Lines written through EmitLine less the RegAdd lines of EmitRegAdd: the code size shown.
  int32_t InstrCount = 0;
  TNameList ExternList;
  TNameList GlobalList;
  std::string LastRoutine;   // the name last passed to UseExternName
  std::string RegUseBlock;   // the open register-usage block
  uint16_t LabelCounter = 1; // number of the next "@@<n>" label
  int32_t LastLineNumber = 0x0FFFFFFF;
  int32_t DataSectionSize = 0;
  int32_t E2DataSectionSize = 0;
  uint16_t MaxStringSize = 0;
  bool StringsConcatenated = false; // the module concatenates strings (doubles the string stack)
  uint16_t WithCellCount = 0; // WITH pointer cells the module needs
  std::vector<TConstEntry> ConstList; // the module's distinct string constants
  // The module end's section in force (E2DATA or DATA) and the running offset inside a
  // TSHARE region.
  bool InE2Data = false;
  uint16_t ShareOffset = 0;
};

extern TCodeGenState CodeGen;


void EmitLine(const std::string& s);
void EmitTagged(TLineTag tag, const std::string& s);
void EmitRawLine(const std::string& s);
// The symbol file's mark that the lines after it come from the file `name` (with WriteSym).
void EmitFileMarker(const std::string& name);
void EmitRegAdd(const std::string& name);
void RegAddLastRoutine();
// A runtime call through the pseudo-instructions, which the assembler fits to the device (no
// CALL on the small ones): ".callz" keeps Z (its far form changes R23), ".call" may change Z.
void EmitRuntimeCall(const std::string& name, bool useCallz = true);
void UseExternName(const std::string& name);
void AddGlobalName(const std::string& name);

// Builds the " EXTERN " or " GLOBAL " lines of a name list: at most 8 names a line, a line
// closed once it runs past 70 characters, then one empty line. Nothing for an empty list.
std::vector<std::string> BuildNameListLines(const std::string& head, const TNameList& names);
void EmitExternList();
void EmitGlobalList();
