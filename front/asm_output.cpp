#include "front/asm_output.h"

#include "front/directives.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <algorithm>

TCodeGenState CodeGen;

namespace {

std::string Indented(const std::string& s) {
  std::string line;
  line.reserve(s.size() + 1);
  line += '\t';
  line += s;
  return line;
}

} // namespace

bool IsSideLine(const std::string& line) {
  return (!line.empty() && line[0] == ';') || line.compare(0, 6, "\tline ") == 0 ||
         line.compare(0, 6, "\tFile ") == 0 || line.compare(0, 6, "\tCOFF_") == 0;
}

size_t TAsmText::CodeLineBefore(size_t end) const {
  for (size_t i = std::min(end, lines_.size()); i-- > 0;)
    if (!IsSideLine(lines_[i].Text))
      return i;
  return std::string::npos;
}

size_t TAsmText::CodeLineFromEnd(size_t n) const {
  size_t index = Count();
  // Each step searches back from the index found last, so n = 2 gives the code line before the
  // last one. A npos result ends the loop early.
  for (size_t i = 0; i < n && index != std::string::npos; ++i)
    index = CodeLineBefore(index);
  // n = 0 would otherwise return Count(), which is not a line.
  return n == 0 ? std::string::npos : index;
}

void TAsmText::Insert(size_t index, const std::string& text) {
  if (index > lines_.size())
    index = lines_.size();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), TAsmLine{text, LineTag::None});
}

void TAsmText::InsertLines(size_t index, const std::vector<std::string>& texts) {
  if (index > lines_.size())
    index = lines_.size();
  std::vector<TAsmLine> inserted;
  inserted.reserve(texts.size());
  for (const std::string& text : texts)
    inserted.push_back(TAsmLine{text, LineTag::None});
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(inserted.begin()),
                std::make_move_iterator(inserted.end()));
}

void TAsmText::Delete(size_t index) {
  if (index < lines_.size())
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<std::string> TAsmText::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const TAsmLine& line : lines_)
    texts.push_back(line.Text);
  return texts;
}

bool TNameList::Contains(const std::string& name) const {
  for (const std::string& present : names_)
    if (SameText(present, name))
      return true;
  return false;
}

bool TNameList::Add(const std::string& name) {
  if (Contains(name))
    return false;
  names_.push_back(name);
  return true;
}

void EmitLine(const std::string& s) {
  CodeGen.AsmOutput.Add(Indented(s));
  ++CodeGen.InstrCount;
}

void EmitTagged(TLineTag tag, const std::string& s) {
  CodeGen.AsmOutput.Add(Indented(s), tag);
}

void EmitRawLine(const std::string& s) {
  CodeGen.AsmOutput.Add(s);
}

void EmitFileMarker(const std::string& name) {
  if (!Globals.Options.WriteSym)
    return;
  // A folder may have an apostrophe in its name; inside the quotes the assembler reads it
  // doubled.
  std::string quoted;
  for (const char c : name) {
    quoted += c;
    if (c == '\'')
      quoted += c;
  }
  EmitRawLine("\tFile '" + quoted + "'");
}

void EmitRegAdd(const std::string& name) {
  EmitLine("RegAdd " + CodeGen.RegUseBlock + "," + name);
  // EmitLine counted the RegAdd line, and this undoes it so that InstrCount covers only real
  // instructions.
  --CodeGen.InstrCount;
}

void RegAddLastRoutine() {
  if (Directives.RegTrack)
    EmitRegAdd("#" + CodeGen.LastRoutine);
}

void EmitRuntimeCall(const std::string& name, bool useCallz) {
  EmitLine((useCallz ? ".callz " : ".call ") + name);
  // UseExternName must run first: it sets LastRoutine, which RegAddLastRoutine then names.
  UseExternName(name);
  RegAddLastRoutine();
}

void UseExternName(const std::string& name) {
  CodeGen.ExternList.Add(name);
  CodeGen.LastRoutine = name;
}

void AddGlobalName(const std::string& name) {
  CodeGen.GlobalList.Add(name);
}

std::vector<std::string> BuildNameListLines(const std::string& head, const TNameList& names) {
  std::vector<std::string> lines;
  if (names.Count() == 0)
    return lines;
  std::string current;
  int onLine = 0;
  for (const std::string& name : names.Names()) {
    if (current.empty())
      current = head;
    current += onLine == 0 ? name : "," + name;
    ++onLine;
    // The check follows the append, so a line holds at most 8 names but may run past 70 characters
    // by its last name. Example: " EXTERN a,b" for two short names.
    if (onLine >= 8 || current.size() > 70) {
      lines.push_back(current);
      current.clear();
      onLine = 0;
    }
  }
  if (!current.empty())
    lines.push_back(current);
  lines.emplace_back();
  return lines;
}

namespace {

void InsertAtTop(const std::vector<std::string>& lines) {
  CodeGen.AsmOutput.InsertLines(0, lines);
}

} // namespace

void EmitExternList() {
  InsertAtTop(BuildNameListLines(" EXTERN ", CodeGen.ExternList));
}

void EmitGlobalList() {
  InsertAtTop(BuildNameListLines(" GLOBAL ", CodeGen.GlobalList));
}
