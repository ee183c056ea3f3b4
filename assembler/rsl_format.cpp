#include "assembler/rsl_format.h"

#include "assembler/asm_errors.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "assembler/register_tracking.h"
#include "base/line_text.h"
#include "platform/file_writer.h"
#include "platform/globals.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

const TRslField emptyField{};

// Slot i of RslFields; slots outside the table read as empty.
const TRslField& RslField(size_t i) {
  if (i < 1 || i >= AsmLine.RslFields.size())
    return emptyField;
  return AsmLine.RslFields[i];
}

// ReadDecimal for what is not a few plain digits.
bool ReadSignedDecimal(std::string_view text, int32_t& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+')
    ++first;
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last;
}

inline bool ReadDecimal(std::string_view text, int32_t& value) {
  if (text.empty())
    return false;
  // File, line and mnemonic numbers: a few plain digits.
  if (text.size() <= 9) {
    int32_t n = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; p != end; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - '0';
      if (digit > 9)
        break;
      n = n * 10 + static_cast<int32_t>(digit);
    }
    if (p == end) {
      value = n;
      return true;
    }
  }
  return ReadSignedDecimal(text, value);
}

// Reads a field's value from p up to its closing ">" (or the end of the line) and returns where
// it stopped. A quoted part is taken whole, so "<" and ">" inside it belong to the value; a
// doubled quote inside it stands for one quote (the source spelling of a quote in quoted text).
// `collapsed` tells whether such a quote was met; `text`, when given, receives the value as read.
const char* ReadFieldValue(const char* p, const char* end, bool& collapsed, std::string* text) {
  collapsed = false;
  while (p < end && *p != '>') {
    if (*p != '\'') {
      const char* q = p;
      while (q < end && *q != '>' && *q != '\'')
        ++q;
      if (text != nullptr)
        text->append(p, q);
      p = q;
      continue;
    }
    if (text != nullptr)
      *text += '\'';
    ++p;
    while (p < end) {
      const char c = *p++;
      if (c == '\'' && p < end && *p == '\'') {
        collapsed = true;
        if (text != nullptr)
          *text += '\'';
        ++p;
        continue;
      }
      if (text != nullptr)
        *text += c;
      if (c == '\'')
        break;
    }
  }
  return p;
}

// ParseRslField over a pointer: reads the next field at or after p and leaves p after it.
void ReadRslField(const char*& p, const char* end, TRslField& field, std::string& text) {
  field = TRslField{};
  // Records hold their fields side by side: the next "<" is nearly always right here.
  if (p < end && *p != '<') {
    const void* found = std::memchr(p, '<', static_cast<size_t>(end - p));
    p = found == nullptr ? end : static_cast<const char*>(found);
  }
  if (p >= end)
    return;
  ++p;  // past "<"
  if (!(p + 1 < end && *p == '\\'))
    return;
  const char* const tag = p + 1;
  field.DataType = *tag;
  // The tag "D" is kept in front of its value.
  const char* const start = field.DataType == 'D' ? tag : tag + 1;
  bool collapsed = false;
  p = ReadFieldValue(tag + 1, end, collapsed, nullptr);
  if (collapsed) {
    text.assign(start, tag + 1);
    ReadFieldValue(tag + 1, end, collapsed, &text);
    field.Data = text;
  } else {
    field.Data = std::string_view(start, static_cast<size_t>(p - start));
  }
  if (p < end)
    ++p;  // past ">"
}

// The characters that end a plain value: ">", a quote, and the zero byte that follows the text
// of every std::string (so the scan needs no bound check).
constexpr std::array<bool, 256> PlainValueEnds = [] {
  std::array<bool, 256> ends{};
  ends['>'] = ends['\''] = ends[0] = true;
  return ends;
}();

// The common field: "<\\", the tag and a value without quotes up to ">", right at p. Reads it
// as ReadRslField would and returns True, or leaves p and returns False. *end must be the zero
// byte that ends a std::string's text.
inline bool ReadPlainField(const char*& p, const char* end, TRslField& field) {
  if (end - p < 4 || p[0] != '<' || p[1] != '\\')
    return false;
  const char* q = p + 3;
  while (!PlainValueEnds[static_cast<unsigned char>(*q)])
    ++q;
  if (q == end || *q != '>')
    return false;
  const char tag = p[2];
  const char* const start = tag == 'D' ? p + 2 : p + 3;
  field.DataType = tag;
  field.Data = std::string_view(start, static_cast<size_t>(q - start));
  p = q + 1;
  return true;
}

// " of " + the source file + " line " + the line number, when the record's D9, F and S fields
// tell them (a record with too many fields still has them first).
std::string RecordSourceText() {
  int32_t file = 0;
  int32_t line = 0;
  if (!IsRslMark(RslField(1), TRslMark::SourcePlace) || RslField(2).DataType != 'F' ||
      RslField(3).DataType != 'S' || !ReadDecimal(RslField(2).Data, file) ||
      !ReadDecimal(RslField(3).Data, line))
    return "";
  const TTextLines& files = AssemblerPass.SourceFileList;
  const std::string name = file >= 1 && file <= static_cast<int32_t>(files.size())
                               ? files[static_cast<size_t>(file - 1)]
                               : "file " + std::to_string(file);
  return " of " + name + " line " + std::to_string(line + 1);
}

void RslError(const char* detail) {
  LineText.AsmErrorText = detail;
  AsmError(AsmErr::BadRslLine);
}

// One past the highest slot of RslFields that the splitter filled (the "X" mark included): the
// slots after it are empty already, so filling the next record clears only up to there.
size_t FilledSlotsEnd = RslFieldCount + 2;

// Ends the fields of a record at `slot`: the "X" mark there, every slot after it empty.
void EndRslFields(size_t slot) {
  auto& fields = AsmLine.RslFields;
  // The slot right after the mark is read by the record reader on malformed records: it is
  // always cleared, whoever filled it.
  const size_t clearEnd = std::min(std::max(FilledSlotsEnd, slot + 2), fields.size());
  for (size_t i = slot; i < clearEnd; ++i)
    fields[i] = TRslField{};
  fields[slot].DataType = 'X';
  FilledSlotsEnd = slot + 1;
}

// What is wrong with a record as the splitter found it. Every record ends with its "N" field
// and the source text field after it, closed by the line's last ">": a record without them was
// cut short (a file that ends inside a record, a field left open).
enum class TRecordFault { None, TooManyFields, Empty, EndsInsideField, NoEndField, NoSourceField };

// SplitRslFields, telling where the "X" mark went.
TRecordFault SplitFields(const std::string& line, size_t& endSlot) {
  // Every record that no earlier pass kept comes through here: the fields are read in one
  // sweep over the line, and their values are views of it.
  auto& fields = AsmLine.RslFields;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin;
  size_t slot = 1;
  bool seenEnd = false;
  bool sourceField = false;
  bool overflow = false;
  TRslField spare;
  std::string spareText;
  while (p < end) {
    // The field is read straight into its slot; past the last slot it is read and dropped.
    const bool inTable = slot <= static_cast<size_t>(RslFieldCount);
    TRslField& field = inTable ? fields[slot] : spare;
    if (!ReadPlainField(p, end, field))
      ReadRslField(p, end, field, inTable ? AsmLine.RslFieldTexts[slot] : spareText);
    // Nothing but an empty field was left: the line has no more fields.
    if (field.DataType == 0 && p >= end) {
      field = TRslField{};
      break;
    }
    // Only the fields up to the end mark and the source text after it matter; stray fields of
    // the source text are dropped.
    if (inTable)
      ++slot;
    else if (!seenEnd)
      overflow = true;
    if (seenEnd) {
      sourceField = field.DataType == 'O';
      break;
    }
    seenEnd = field.DataType == 'N';
  }
  FilledSlotsEnd = std::max(FilledSlotsEnd, slot);
  EndRslFields(slot);
  endSlot = slot;
  if (line.empty())
    return TRecordFault::Empty;
  if (line.back() != '>')
    return TRecordFault::EndsInsideField;
  if (overflow)
    return TRecordFault::TooManyFields;
  if (sourceField)
    return TRecordFault::None;
  return seenEnd ? TRecordFault::NoSourceField : TRecordFault::NoEndField;
}


// Keeps the fields that the splitter just read from `line` (ending at `endSlot`) as `record`,
// when offsets into the line tell them all.
void KeepRslFields(TRslFieldCache& cache, TRslFieldCache::TRecord& record, const std::string& line,
                   size_t endSlot) {
  record.State = TRslFieldCache::rsTextOnly;
  if (line.size() > 0xFFFF)
    return;
  const auto& fields = AsmLine.RslFields;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const size_t first = cache.Fields.size();
  for (size_t i = 1; i < endSlot; ++i) {
    const std::string_view data = fields[i].Data;
    TRslFieldCache::TField kept;
    kept.DataType = fields[i].DataType;
    kept.NoText = data.data() == nullptr;
    if (!kept.NoText) {
      if (data.data() < begin || data.data() + data.size() > end) {
        cache.Fields.resize(first);  // the value was rewritten from its spelling
        return;
      }
      kept.Start = static_cast<uint16_t>(data.data() - begin);
      kept.Length = static_cast<uint16_t>(data.size());
    }
    cache.Fields.push_back(kept);
  }
  record.First = static_cast<uint32_t>(first);
  record.Count = static_cast<uint8_t>(endSlot - 1);
  record.State = TRslFieldCache::rsKept;
}

// Fills RslFields from a kept record over its text `line`, as the splitter would.
void FillKeptFields(const TRslFieldCache& cache, const TRslFieldCache::TRecord& record,
                    const std::string& line) {
  auto& fields = AsmLine.RslFields;
  const TRslFieldCache::TField* kept = cache.Fields.data() + record.First;
  for (size_t i = 0; i < record.Count; ++i) {
    TRslField& field = fields[i + 1];
    field.DataType = kept[i].DataType;
    field.Data = kept[i].NoText ? std::string_view()
                                : std::string_view(line.data() + kept[i].Start, kept[i].Length);
  }
  const size_t endSlot = static_cast<size_t>(record.Count) + 1;
  FilledSlotsEnd = std::max(FilledSlotsEnd, endSlot);
  EndRslFields(endSlot);
}

// Fills RslFields for record `index` of the module (its text in CurrentLine): from the kept
// fields when an earlier pass read it, else from the text, keeping them for the next pass.
TRecordFault ReadModuleRecord(size_t index) {
  const std::string& line = LineText.CurrentLine;
  size_t endSlot = 0;
  if (!AssemblerPass.ModuleFieldsKept)
    return SplitFields(line, endSlot);
  TRslFieldCache& cache = AssemblerPass.ModuleFields;
  const size_t lineCount = AssemblerPass.ModuleLines.size();
  if (cache.Records.size() != lineCount) {
    cache.Records.assign(lineCount, TRslFieldCache::TRecord{});
    cache.Fields.clear();
    // A record holds a dozen fields or so.
    cache.Fields.reserve(lineCount * 12);
  }
  if (index >= lineCount)
    return SplitFields(line, endSlot);
  TRslFieldCache::TRecord& record = cache.Records[index];
  if (record.State == TRslFieldCache::rsKept) {
    FillKeptFields(cache, record, line);
    return TRecordFault::None;
  }
  const TRecordFault fault = SplitFields(line, endSlot);
  if (record.State == TRslFieldCache::rsUnread) {
    if (fault == TRecordFault::None)
      KeepRslFields(cache, record, line, endSlot);
    else
      record.State = TRslFieldCache::rsTextOnly;
  }
  return fault;
}

} // namespace

void ParseRslField(std::string_view line, size_t& pos, TRslField& field, std::string& text) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + std::min<size_t>(pos == 0 ? 0 : pos - 1, line.size());
  ReadRslField(p, end, field, text);
  pos = static_cast<size_t>(p - begin) + 1;
}

bool SplitRslFields(const std::string& line) {
  size_t endSlot = 0;
  return SplitFields(line, endSlot) == TRecordFault::None;
}

namespace {

// A value the splitter reads plainly up to the ">" that follows it.
bool IsPlainValue(std::string_view value) {
  for (const char c : value)
    if (PlainValueEnds[static_cast<unsigned char>(c)])
      return false;
  return true;
}

void AppendLength8(std::string& pool, std::string_view text) {
  pool += static_cast<char>(static_cast<uint8_t>(text.size()));
  pool += text;
}

uint8_t Length8(const std::string& pool, size_t at) { return static_cast<uint8_t>(pool[at]); }

// Reads the piece with a one-byte length at `at` and moves `at` past it.
std::string_view Piece8(const std::string& pool, size_t& at) {
  const size_t length = Length8(pool, at);
  const std::string_view piece(pool.data() + at + 1, length);
  at += 1 + length;
  return piece;
}

std::string_view Piece16(const std::string& pool, size_t& at) {
  const size_t length = static_cast<size_t>(Length8(pool, at)) | static_cast<size_t>(Length8(pool, at + 1)) << 8;
  const std::string_view piece(pool.data() + at + 2, length);
  at += 2 + length;
  return piece;
}

std::string_view Piece32(const std::string& pool, size_t& at) {
  uint32_t length = 0;
  std::memcpy(&length, pool.data() + at, 4);
  const std::string_view piece(pool.data() + at + 4, length);
  at += 4 + length;
  return piece;
}

// The Data of the D field of `mark`, as the splitter reads it.
std::string_view MarkData(TRslMark mark) {
  static constexpr char spellings[] = "D0D1D2D3D4D5D6D7D8D9";
  return std::string_view(spellings + 2 * (static_cast<char>(mark) - '0'), 2);
}

// The decimal spellings of 0 to 255 (file numbers and mnemonic ids), each up to 3 digits.
struct TByteNumbers {
  std::array<std::array<char, 4>, 256> Digits{};
  std::array<uint8_t, 256> Lengths{};
};
constexpr TByteNumbers ByteNumbers = [] {
  TByteNumbers numbers;
  for (unsigned n = 0; n < 256; ++n) {
    unsigned length = 0;
    if (n >= 100)
      numbers.Digits[n][length++] = static_cast<char>('0' + n / 100);
    if (n >= 10)
      numbers.Digits[n][length++] = static_cast<char>('0' + n / 10 % 10);
    numbers.Digits[n][length++] = static_cast<char>('0' + n % 10);
    numbers.Lengths[n] = static_cast<uint8_t>(length);
  }
  return numbers;
}();

std::string_view ByteNumber(uint8_t n) { return std::string_view(ByteNumbers.Digits[n].data(), ByteNumbers.Lengths[n]); }

// Parts of a record's text that depend on one byte only, made when the program is compiled:
// a record's text is then a few copies.
struct TTextPart {
  std::array<char, 24> Text{};
  uint8_t Length = 0;
  constexpr void Add(std::string_view piece) {
    for (const char c : piece)
      Text[Length++] = c;
  }
  // Copies the part to p, moving p past it: all of Text at once, which costs less than a copy
  // of Length bytes, so that p needs room for Text beyond the part.
  void PutAt(char*& p) const {
    std::memcpy(p, Text.data(), Text.size());
    p += Length;
  }
};

// `before`, the decimal spelling of the byte, then `after`, for every byte value.
constexpr std::array<TTextPart, 256> ByteParts(std::string_view before, std::string_view after) {
  std::array<TTextPart, 256> parts{};
  for (unsigned n = 0; n < 256; ++n) {
    parts[n].Add(before);
    parts[n].Add(std::string_view(ByteNumbers.Digits[n].data(), ByteNumbers.Lengths[n]));
    parts[n].Add(after);
  }
  return parts;
}

// "<\D9><\F" file "><\S": the head of a record, up to its line number.
constexpr std::array<TTextPart, 256> FileHeads = ByteParts("<\\D9><\\F", "><\\S");
// "><\D2><\M" id ">": the mnemonic field, with the ">" that ends the field before it.
constexpr std::array<TTextPart, 256> MnemonicFields = ByteParts("><\\D2><\\M", ">");

// The line number of the record being filled, in the splitter's spelling.
std::array<char, 10> FilledLineDigits{};

} // namespace

void TRslRecords::push_back(std::initializer_list<std::string_view> spans) {
  TRecord record;
  record.Start = static_cast<uint32_t>(pool_.size());
  record.Flags = rfText;
  uint32_t length = 0;
  for (const std::string_view span : spans)
    length += static_cast<uint32_t>(span.size());
  pool_.append(reinterpret_cast<const char*>(&length), 4);
  for (const std::string_view span : spans)
    pool_ += span;
  records_.push_back(record);
}

namespace {

// The mnemonics' names as the table spells them, measured when compiled.
constexpr std::array<std::string_view, MnemonicCount> MnemonicNames = {
#define X(id, text, kind, handler) std::string_view(text),
    MNEMONIC_LIST(X)
#undef X
};

std::string_view MnemonicName(uint8_t id) { return MnemonicNames[id]; }

// "<\N><\O" and a tab, then the mnemonic: the start of a bare line's source field.
constexpr std::array<TTextPart, MnemonicCount> BareLineHeads = [] {
  std::array<TTextPart, MnemonicCount> parts{};
  for (size_t n = 0; n < parts.size(); ++n) {
    parts[n].Add("<\\N><\\O\t");
    parts[n].Add(MnemonicNames[n]);
  }
  return parts;
}();

// True when the n characters at a and b are the same (short texts: a loop beats a call).
bool SameChars(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

// True when `source` is the draft's line in bare form: a tab, the mnemonic as the table spells
// it, then the operands after one blank, each but the last followed by its comma.
bool IsBareLine(const TRslDraft& draft, std::string_view source) {
  if (draft.HasLabel || draft.MnemonicId >= MnemonicCount)
    return false;
  const std::string_view name = MnemonicName(draft.MnemonicId);
  if (source.size() <= name.size() || source[0] != '\t' || !SameChars(source.data() + 1, name.data(), name.size()))
    return false;
  size_t at = 1 + name.size();
  if (draft.OperandCount == 0)
    return at == source.size();
  if (draft.CommaMask != (1u << (draft.OperandCount - 1)) - 1)
    return false;
  size_t piece = 0;
  for (unsigned n = 0; n < draft.OperandCount; ++n) {
    const std::string_view operand = Piece8(draft.Pieces, piece);
    if (source.size() - at < 1 + operand.size() || source[at] != (n == 0 ? ' ' : ',') ||
        !SameChars(source.data() + at + 1, operand.data(), operand.size()))
      return false;
    at += 1 + operand.size();
  }
  return at == source.size();
}

// The length of a record's bare line.
size_t BareLineLength(uint8_t id, const std::string_view* operands, unsigned count) {
  size_t length = 1 + MnemonicName(id).size();
  for (unsigned n = 0; n < count; ++n)
    length += 1 + operands[n].size();
  return length;
}

// Writes the operands of a bare line at p, after one blank and joined by commas, and returns
// the end.
char* PutBareOperands(char* p, const std::string_view* operands, unsigned count) {
  for (unsigned n = 0; n < count; ++n) {
    *p++ = n == 0 ? ' ' : ',';
    std::memcpy(p, operands[n].data(), operands[n].size());
    p += operands[n].size();
  }
  return p;
}

// Writes a record's bare line at p (BareLineLength characters).
void PutBareLine(char* p, uint8_t id, const std::string_view* operands, unsigned count) {
  *p++ = '\t';
  const std::string_view name = MnemonicName(id);
  std::memcpy(p, name.data(), name.size());
  PutBareOperands(p + name.size(), operands, count);
}

// The bare line made for the fields of a record (it stays until the next).
std::string BareLineField;

} // namespace

bool TRslRecords::AddDraft(uint8_t fileNumber, uint32_t lineIndex, const TRslDraft& draft,
                           std::string_view sourceText) {
  // The limits under which the splitter reads the record's text plainly.
  const size_t pieces = draft.OperandCount + (draft.HasLabel ? 1u : 0u);
  if (!draft.Plain || 5 + 2 + 2 * pieces > static_cast<size_t>(RslFieldCount))
    return false;
  // The pool keeps the source text's length in 16 bits.
  if (sourceText.size() > 0xFFFF)
    return false;
  // Most lines the compiler writes are bare: their text need not be kept beside their fields.
  const bool bare = IsBareLine(draft, sourceText);
  if (!bare && !IsPlainValue(sourceText))
    return false;
  TRecord record;
  record.Start = static_cast<uint32_t>(pool_.size());
  record.FileNumber = fileNumber;
  record.LineIndex = lineIndex;
  record.MnemonicId = draft.MnemonicId;
  record.CommaMask = draft.CommaMask;
  record.OperandCount = draft.OperandCount;
  record.Flags = draft.HasLabel ? rfLabel : 0;
  pool_ += draft.Pieces;
  if (bare) {
    record.Flags |= rfBareLine;
  } else {
    const uint16_t length = static_cast<uint16_t>(sourceText.size());
    pool_ += static_cast<char>(length & 0xFF);
    pool_ += static_cast<char>(length >> 8);
    pool_ += sourceText;
  }
  records_.push_back(record);
  return true;
}

size_t TRslRecords::TextRoom(size_t i) const {
  const TRecord& record = records_[i];
  const size_t next = i + 1 < records_.size() ? records_[i + 1].Start : pool_.size();
  const size_t poolBytes = next - record.Start;
  if (record.Flags & rfText)
    return poolBytes;
  // The fixed parts with the room their copies take, and every piece of the pool twice at most
  // (an operand stands in its field and in the bare line).
  return 2 * poolBytes + 128 + 10 * size_t{record.OperandCount};
}

size_t TRslRecords::PutText(char* out, size_t i) const {
  using namespace std::string_view_literals;
  const TRecord& record = records_[i];
  size_t at = record.Start;
  char* p = out;
  auto put = [&p](std::string_view piece) {
    std::memcpy(p, piece.data(), piece.size());
    p += piece.size();
  };
  if (record.Flags & rfText) {
    put(Piece32(pool_, at));
    return static_cast<size_t>(p - out);
  }
  // Every record of a module is made again when the module is saved: its text is a few copies
  // of parts made beforehand and of its pieces.
  FileHeads[record.FileNumber].PutAt(p);
  p = std::to_chars(p, p + 10, record.LineIndex).ptr;
  if (record.Flags & rfLabel) {
    put("><\\D1><\\T"sv);
    put(Piece8(pool_, at));
  }
  MnemonicFields[record.MnemonicId].PutAt(p);
  std::array<std::string_view, 16> operands;
  for (unsigned n = 0; n < record.OperandCount; ++n) {
    operands[n] = Piece8(pool_, at);
    put((record.CommaMask >> n & 1u) ? "<\\D3><\\T"sv : "<\\D4><\\T"sv);
    put(operands[n]);
    *p++ = '>';
  }
  if (record.Flags & rfBareLine) {
    BareLineHeads[record.MnemonicId].PutAt(p);
    p = PutBareOperands(p, operands.data(), record.OperandCount);
  } else {
    put("<\\N><\\O"sv);
    put(Piece16(pool_, at));
  }
  *p++ = '>';
  return static_cast<size_t>(p - out);
}

void TRslRecords::AppendText(std::string& out, size_t i) const {
  const size_t base = out.size();
  out.resize(base + TextRoom(i));
  out.resize(base + PutText(out.data() + base, i));
}

std::string TRslRecords::operator[](size_t i) const {
  std::string text;
  AppendText(text, i);
  return text;
}

TTextLines TRslRecords::Lines() const {
  TTextLines lines;
  lines.reserve(size());
  for (size_t i = 0; i < size(); ++i)
    lines.push_back((*this)[i]);
  return lines;
}

bool TRslRecords::Save(const std::string& fileName) const {
  // The text is made and written a piece at a time: the whole of it is never held, and a small
  // piece is written about as fast as a large one.
  constexpr size_t ChunkSize = 64 << 10;
  // A module assembled again mostly gives the records its file holds: the file is then kept.
  TWholeFileWriter writer(fileName, false, TWholeFileWriter::TSameContents::Keep);
  // The records are written into room set aside beforehand, the piece's text ending at `used`.
  std::string chunk(ChunkSize + 4096, '\0');
  size_t used = 0;
  bool readsBack = true;
  // A line that holds a line break of its own shows as one more CR or LF in its piece than
  // the piece has line ends: counting them once a piece costs less than a search per line.
  size_t lines = 0;
  const auto write = [&] {
    const std::string_view piece(chunk.data(), used);
    if (readsBack && CountCharacters<'\r', '\n'>(piece) != 2 * lines)
      readsBack = false;
    writer.Write(piece);
    used = 0;
    lines = 0;
  };
  for (size_t i = 0; i < size(); ++i) {
    const size_t room = TextRoom(i) + 2;
    if (used + room > chunk.size()) {
      write();
      if (room > chunk.size())
        chunk.resize(room);
    }
    const std::string_view line(chunk.data() + used, PutText(chunk.data() + used, i));
    if (i == 0 && (line.substr(0, 3) == "\xEF\xBB\xBF" || line.substr(0, 2) == "\xFF\xFE" ||
                   line.substr(0, 2) == "\xFE\xFF"))
      readsBack = false;
    used += line.size();
    chunk[used++] = '\r';
    chunk[used++] = '\n';
    ++lines;
    if (used >= ChunkSize)
      write();
  }
  write();
  writer.Finish();
  return readsBack;
}

bool TRslRecords::FillFields(size_t i) const {
  const TRecord& record = records_[i];
  if (record.Flags & rfText)
    return false;
  auto& fields = AsmLine.RslFields;
  size_t at = record.Start;
  size_t slot = 1;
  auto put = [&](char tag, std::string_view data) { fields[slot++] = TRslField{tag, data}; };
  put('D', MarkData(TRslMark::SourcePlace));
  put('F', ByteNumber(record.FileNumber));
  char* const lineEnd = std::to_chars(FilledLineDigits.data(), FilledLineDigits.data() + FilledLineDigits.size(),
                                      record.LineIndex).ptr;
  put('S', std::string_view(FilledLineDigits.data(), static_cast<size_t>(lineEnd - FilledLineDigits.data())));
  if (record.Flags & rfLabel) {
    put('D', MarkData(TRslMark::Label));
    put('T', Piece8(pool_, at));
  }
  put('D', MarkData(TRslMark::Mnemonic));
  put('M', ByteNumber(record.MnemonicId));
  std::array<std::string_view, 16> operands;
  for (unsigned n = 0; n < record.OperandCount; ++n) {
    const bool commaFollows = (record.CommaMask >> n & 1u) != 0;
    put('D', MarkData(commaFollows ? TRslMark::OperandBeforeComma : TRslMark::LastOperand));
    operands[n] = Piece8(pool_, at);
    put('T', operands[n]);
  }
  put('N', std::string_view(pool_.data() + at, 0));
  if (record.Flags & rfBareLine) {
    BareLineField.resize(BareLineLength(record.MnemonicId, operands.data(), record.OperandCount));
    PutBareLine(BareLineField.data(), record.MnemonicId, operands.data(), record.OperandCount);
    put('O', BareLineField);
  } else {
    put('O', Piece16(pool_, at));
  }
  FilledSlotsEnd = std::max(FilledSlotsEnd, slot);
  EndRslFields(slot);
  return true;
}

void TRslRecords::KeepLineEffects() {
  const TAsmLineState::TLineEffects& effects = AsmLine.Effects;
  if (records_.empty() || !effects.Repeatable || effects.Words != 1 || (records_.back().Flags & rfText))
    return;
  uint32_t kept = effects.FirstWord | 1u << 16 | uint32_t{effects.MarkCount} << 17;
  for (unsigned n = 0; n < effects.MarkCount; ++n)
    kept |= (effects.Marks[n] & 31u) << (19 + 5 * n);
  if (effects_.size() + 1 == records_.size()) {
    effects_.push_back(kept);  // the common case: the record before had its effects too
    return;
  }
  effects_.resize(records_.size());
  effects_.back() = kept;
}

namespace {

// The registers a line's kept effects mark (bit r: register r).
uint32_t KeptRegisters(uint32_t kept) {
  const unsigned marks = kept >> 17 & 3u;
  uint32_t registers = 0;
  for (unsigned n = 0; n < marks; ++n)
    registers |= RegisterBitMasks[kept >> (19 + 5 * n) & 31u];
  return registers;
}

} // namespace

void TRslRecords::StartRepeatedLine(size_t i, int32_t lineStart) const {
  const TRecord& record = records_[i];
  AssemblerPass.SourceFileNumber = record.FileNumber;
  AssemblerPass.SourceLineNumber = record.LineIndex;
  AsmLine.SymLabelLine.clear();
  AsmLine.LineStartAddress = lineStart;
  AsmLine.LineHasLabel = false;
  AsmLine.SavedLabelsChanged = AsmLabels.LabelsChanged;
  AsmLine.UndefinedPending = false;
  AsmLine.CurrentMnemonicId = record.MnemonicId;
}

bool TRslRecords::RepeatLine(size_t i) const {
  if (i >= effects_.size() || effects_[i] == 0)
    return false;
  const uint32_t kept = effects_[i];
  // The steps of assembling the record, without reading it: the line state, the pending data
  // byte, the marks, the word.
  StartRepeatedLine(i, AsmSegments.LocationCounter);
  AsmLine.SyntaxPending = true;
  StartInstructionLine();
  MarkRegistersUsed(KeptRegisters(kept));
  EmitWord(static_cast<uint16_t>(kept & 0xFFFFu));
  return true;
}

size_t TRslRecords::RepeatLines(size_t first, size_t end) const {
  const size_t stop = std::min({end, effects_.size(), first + PlainWordRoom()});
  if (first >= stop || effects_[first] == 0)
    return 0;
  // A module of plain code is mostly such runs: its words are placed and its marks made a
  // batch at a time, which costs a fraction of repeating line after line.
  std::array<uint16_t, 512> words;
  size_t count = 0;
  uint32_t registers = 0;
  size_t i = first;
  for (; i < stop && effects_[i] != 0; ++i) {
    const uint32_t kept = effects_[i];
    registers |= KeptRegisters(kept);
    words[count++] = static_cast<uint16_t>(kept & 0xFFFFu);
    if (count == words.size()) {
      EmitPlainWords(words.data(), count);
      count = 0;
    }
  }
  EmitPlainWords(words.data(), count);
  MarkRegistersUsed(registers);
  // The line state as the run's last line leaves it.
  StartRepeatedLine(i - 1, AsmSegments.LocationCounter - 2);
  return i - first;
}

void WriteRslLine(const std::string& fields) {
  AssemblerPass.RslLines.push_back({fields, "<\\N><\\O", LineText.CurrentLine, ">"});
}

void WriteRslRecord(uint8_t fileNumber, uint32_t lineIndex, const std::string& fields) {
  WriteRslRecord(fileNumber, lineIndex, fields, LineText.CurrentLine);
}

void WriteRslRecord(uint8_t fileNumber, uint32_t lineIndex, const std::string& fields,
                    const std::string& sourceText) {
  char head[48];
  char* p = head;
  FileHeads[fileNumber].PutAt(p);
  p = std::to_chars(p, p + 10, lineIndex).ptr;
  *p++ = '>';
  const std::string_view headText(head, static_cast<size_t>(p - head));
  // Plain records go decoded through AddDraft; what comes here is read by the splitter's own
  // rules and stays text.
  AssemblerPass.RslLines.push_back({headText, fields, "<\\N><\\O", sourceText, ">"});
}

namespace {

// Lines whose operands are a list of items that each stand alone: one source line may give
// several records, each holding a share of the items, as a record has room for 30 fields.
bool ListsItems(int32_t id) {
  switch (id) {
  case mnDB: case mnDW: case mnDL: case mnDCA:
  case mnEXT: case mnEXTERN: case mnIMPORT: case mnGLOBAL: case mnPUBLIC:
    return true;
  default:
    return false;
  }
}

// Items per record: the file, line, label, mnemonic, end and source fields leave room for them.
constexpr uint16_t ItemsPerRecord = (RslFieldCount - 9) / 2;

// The D2 and M fields of a record.
void AppendMnemonicFields(std::string& text, uint8_t id) {
  text += "<\\D2><\\M";
  text += ByteNumber(id);
  text += '>';
}

void AppendOperandField(std::string& text, std::string_view spelling, bool commaFollows) {
  // One size step for the three parts: records are built for every operand of pass 1.
  const size_t at = text.size();
  text.resize(at + spelling.size() + 9);
  std::memcpy(text.data() + at, commaFollows ? "<\\D3><\\T" : "<\\D4><\\T", 8);
  std::memcpy(text.data() + at + 8, spelling.data(), spelling.size());
  text.back() = '>';
}

// Goes on with the line's record as text: RslFieldText gets the fields of the draft.
void DraftToText() {
  TRslDraft& draft = AsmLine.RslDraft;
  std::string& text = AsmLine.RslFieldText;
  text.clear();
  size_t at = 0;
  if (draft.HasLabel) {
    text += "<\\D1><\\T";
    text += Piece8(draft.Pieces, at);
    text += '>';
  }
  AppendMnemonicFields(text, draft.MnemonicId);
  for (unsigned n = 0; n < draft.OperandCount; ++n)
    AppendOperandField(text, Piece8(draft.Pieces, at), (draft.CommaMask >> n & 1u) != 0);
  draft.Plain = false;
}

// Starts the record of a line with mnemonic `id` (and a label when `label` is given), kept as a
// draft while it is plain.
void StartRecord(uint8_t id, const std::string_view* label) {
  TRslDraft& draft = AsmLine.RslDraft;
  draft.Plain = true;
  draft.HasLabel = label != nullptr;
  draft.MnemonicId = id;
  draft.OperandCount = 0;
  draft.CommaMask = 0;
  draft.Pieces.clear();
  AsmLine.RslFieldText.clear();
  AsmLine.RslItemCount = 0;
  if (label == nullptr)
    return;
  if (label->size() <= 255 && IsPlainValue(*label)) {
    AppendLength8(draft.Pieces, *label);
    return;
  }
  draft.Plain = false;
  AsmLine.RslFieldText += "<\\D1><\\T";
  AsmLine.RslFieldText += *label;
  AsmLine.RslFieldText += '>';
  AppendMnemonicFields(AsmLine.RslFieldText, id);
}

void WriteLineRecord(uint8_t fileNumber, uint32_t lineIndex, const std::string& sourceText) {
  if (AsmLine.RslDraft.Plain) {
    if (AssemblerPass.RslLines.AddDraft(fileNumber, lineIndex, AsmLine.RslDraft, sourceText))
      return;
    DraftToText();
  }
  WriteRslRecord(fileNumber, lineIndex, AsmLine.RslFieldText, sourceText);
}

// Writes the record built so far, its last item ending it, and starts the next record of the
// same line with the mnemonic alone (the source text stands in the first record only).
void WriteRecordOfItems() {
  static const std::string noSourceText;
  WriteLineRecord(AsmLine.LineFileNumber, static_cast<uint32_t>(AsmLine.LineSourceIndex), noSourceText);
  StartRecord(static_cast<uint8_t>(AsmLine.CurrentMnemonicId), nullptr);
}

} // namespace

void StartRslRecord(int32_t id, bool hasLabel, std::string_view label) {
  StartRecord(static_cast<uint8_t>(id), hasLabel ? &label : nullptr);
}

void WritePendingRslRecord(uint8_t fileNumber, uint32_t lineIndex) {
  WriteLineRecord(fileNumber, lineIndex, LineText.CurrentLine);
}

void AppendRslOperandField(const std::string& spelling, bool commaFollows) {
  if (!AsmLine.RslLinePending)
    return;
  const bool recordFull = commaFollows && ++AsmLine.RslItemCount >= ItemsPerRecord &&
                          ListsItems(AsmLine.CurrentMnemonicId);
  if (recordFull)
    commaFollows = false;
  TRslDraft& draft = AsmLine.RslDraft;
  if (draft.Plain) {
    if (spelling.size() <= 255 && draft.OperandCount < 16 && IsPlainValue(spelling)) {
      if (commaFollows)
        draft.CommaMask = static_cast<uint16_t>(draft.CommaMask | 1u << draft.OperandCount);
      ++draft.OperandCount;
      AppendLength8(draft.Pieces, spelling);
    } else {
      DraftToText();
    }
  }
  if (!draft.Plain)
    AppendOperandField(AsmLine.RslFieldText, spelling, commaFollows);
  if (recordFull)
    WriteRecordOfItems();
}

namespace {

// Assembles the record whose fields were just read into RslFields (`fault`: what the splitter
// found wrong with it).
void AssembleRecordFields(TRecordFault fault) {
  AsmLine.SymLabelLine.clear();
  AsmLine.ScanPosition = 1;
  AsmLine.LineStartAddress = AsmSegments.LocationCounter;
  AsmLine.LineHasLabel = false;
  AsmLine.SavedLabelsChanged = AsmLabels.LabelsChanged;
  switch (fault) {
  case TRecordFault::None: break;
  case TRecordFault::TooManyFields:
    LineText.AsmErrorText = "Too many fields in record" + RecordSourceText();
    AsmError(AsmErr::BadRslLine);
    return;
  case TRecordFault::Empty: return RslError("Empty record");
  case TRecordFault::EndsInsideField: return RslError("Record ends inside a field");
  case TRecordFault::NoEndField: return RslError("Record ends before its end field");
  case TRecordFault::NoSourceField: return RslError("Record ends without its source text field");
  }
  const TRslField& first = RslField(1);
  if (IsRslMark(first, TRslMark::MacroStart)) {
    int32_t counter = 0;
    if (RslField(2).DataType != 'T' || !ReadDecimal(RslField(2).Data, counter) || counter < 0 ||
        counter > 65535) {
      RslError("Invalid macro counter");
      return;
    }
    AsmModule.MacroCounter = static_cast<uint16_t>(counter);
    AsmModule.InMacro = true;
    return;
  }
  if (IsRslMark(first, TRslMark::MacroEnd)) {
    AsmModule.InMacro = false;
    return;
  }
  if (IsRslMark(first, TRslMark::SourcePlace)) {
    int32_t number = 0;
    if (RslField(2).DataType != 'F')
      return RslError("Missing source file number");
    if (!ReadDecimal(RslField(2).Data, number) || number < 0 || number > 255)
      return RslError("Invalid source file number");
    AssemblerPass.SourceFileNumber = static_cast<uint8_t>(number);
    if (RslField(3).DataType != 'S')
      return RslError("Missing source line number");
    if (!ReadDecimal(RslField(3).Data, number))
      return RslError("Invalid source line number");
    AssemblerPass.SourceLineNumber = number;
    AsmLine.ScanPosition = 4;
  }
  bool labelOnly = false;
  if (IsRslMark(RslField(AsmLine.ScanPosition), TRslMark::Label)) {
    if (RslField(AsmLine.ScanPosition + 1).DataType != 'T')
      return RslError("Data field missing");
    std::string label(RslField(AsmLine.ScanPosition + 1).Data);
    const bool setsGlobal = !label.empty() && label.back() == ':';
    if (setsGlobal)
      label.pop_back();
    if (AsmModule.LocalLabelChar != ' ') {
      if (!label.empty() && label[0] == AsmModule.LocalLabelChar)
        label = AsmModule.LastGlobalLabel + label;
      else if (setsGlobal)
        AsmModule.LastGlobalLabel = label;
    }
    DefineLabel(label, AsmLine.LineStartAddress, false, true);
    AsmLine.LineLabel = label;
    AsmLine.LineHasLabel = true;
    AsmLine.ScanPosition += 2;
    labelOnly = IsRslMark(RslField(AsmLine.ScanPosition), TRslMark::LabelOnly);
  }
  if (!labelOnly && !AssemblerPass.AsmErrorRaised) {
    AsmLine.SyntaxPending = true;
    AsmLine.UndefinedPending = false;
    ++AsmLine.ScanPosition;
    const TRslField& idField = RslField(AsmLine.ScanPosition);
    if (idField.DataType != 'M')
      return RslError("Missing Mnemonic ID");
    int32_t id = 0;
    if (!ReadDecimal(idField.Data, id) || id < 0 || id >= MnemonicCount)
      return RslError("Invalid Mnemonic ID");
    AsmLine.CurrentMnemonicId = id;
    ++AsmLine.ScanPosition;
    if (EmitsInstruction(id))
      StartInstructionLine();
    CallMnemonicHandler();
    if (AsmLine.SyntaxPending)
      AsmError(AsmErr::SyntaxError);
    if (AsmLine.UndefinedPending)
      AsmError(AsmErr::Detail);
  }
  if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && AssemblerPass.SymFileOpen &&
      !AsmLine.SymLabelLine.empty())
    AssemblerPass.SymFileLines.push_back(AsmLine.SymLabelLine);
}

// The record in CurrentLine, read from its text.
void AssembleRecordText() {
  size_t endSlot = 0;
  AssembleRecordFields(SplitFields(LineText.CurrentLine, endSlot));
}

} // namespace

void AssembleRslLine() { AssembleRecordText(); }

void FillCurrentRecordText() {
  if (!AsmLine.RecordTextPending)
    return;
  AsmLine.RecordTextPending = false;
  LineText.CurrentLine = AssemblerPass.ModuleRecords[AsmLine.PendingRecordIndex];
}

void AssembleRslRecord(size_t index) {
  AsmLine.RecordTextPending = false;
  if (AssemblerPass.ModuleRecordsKept) {
    // A line whose effects pass 1 kept needs no assembling.
    if (AssemblerPass.ModuleRecords.RepeatLine(index)) {
      AsmLine.RecordTextPending = true;
      AsmLine.PendingRecordIndex = index;
      return;
    }
    if (AssemblerPass.ModuleRecords.FillFields(index)) {
      AsmLine.RecordTextPending = true;
      AsmLine.PendingRecordIndex = index;
      AssembleRecordFields(TRecordFault::None);
      return;
    }
    LineText.CurrentLine = AssemblerPass.ModuleRecords[index];
    AssembleRecordText();
    return;
  }
  // Appending to the emptied line is the cheapest copy of it.
  LineText.CurrentLine.clear();
  LineText.CurrentLine.append(AssemblerPass.ModuleLines[index]);
  AssembleRecordFields(ReadModuleRecord(index));
}
