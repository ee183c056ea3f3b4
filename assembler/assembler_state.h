#pragma once
// The assembler's shared state: the build and its passes, the module and line being assembled,
// the segments, the labels and the intermediate-module fields. Every handler reads and writes
// these plain structs; each is reset in one place (LinkProject, ResetPass, AssembleModuleLines,
// AssembleFile), and the routines over a struct live in the unit that owns it.

#include "base/line_text.h"
#include "base/macro_store.h"
#include "platform/text_file.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

constexpr int MaxModules = 100;          // label-list slots 1..100
// LabelTable entries 0..MaxLabels: room for a build of MaxModules compiled modules, each of which
// names the registers, bits and vectors of its device again (some 2000 on the largest device),
// besides their own labels.
constexpr int MaxLabels = 300000;
constexpr int32_t CodeImageSize = 256000;
constexpr int32_t E2RomImageSize = 65536;
constexpr int RslFieldCount = 30;        // RslFields 1..30 (+1 for the "X" end mark)
constexpr int MacroArgMax = 9;
constexpr int SegmentRangeCount = 101;   // range tables 0..100
constexpr uint16_t BuildFinalPass = 50;

// One tagged field of an intermediate-module line. DataType is the tag (0 when empty); for the
// tag 'D' the Data is "D" + the digit. Data views the text the field was read from (or the text
// its value had to be rewritten into), which must outlive its use: fields are read afresh for
// every record.
struct TRslField {
  char DataType = 0;
  std::string_view Data;
};

// What a field with the tag 'D' announces about the fields after it; the file spells each as
// "D" and its digit.
enum class TRslMark : char {
  Label = '1',              // a T field with the line's label
  Mnemonic = '2',           // the M field with the mnemonic id
  OperandBeforeComma = '3', // a T field with an operand that a comma followed
  LastOperand = '4',        // a T field with the line's last operand
  LabelOnly = '5',          // nothing: the line holds its label alone
  MacroStart = '7',         // a T field with the counter of the macro expansion that starts
  MacroEnd = '8',           // nothing: the macro expansion ends
  SourcePlace = '9',        // the F and S fields with the line's source file and line index
};

// The field is the D field of `mark` (compared by its value, whatever the field's tag).
inline bool IsRslMark(const TRslField& field, TRslMark mark) {
  return field.Data.size() == 2 && field.Data[0] == 'D' && field.Data[1] == static_cast<char>(mark);
}

// How many characters of text are one of Cs. Counted in blocks of byte-wide sums, a loop the
// compiler turns into vector instructions.
template <char... Cs>
size_t CountCharacters(std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  size_t count = 0;
  while (left > 0) {
    const size_t block = left < 255 ? left : 255;
    uint8_t sum = 0;
    for (size_t i = 0; i < block; ++i)
      sum = static_cast<uint8_t>(sum + ((p[i] == Cs) + ...));
    count += sum;
    p += block;
    left -= block;
  }
  return count;
}

// Lines held in one block of text, each followed by CR LF, which is the form in which they are
// saved: a module of many lines costs two growing blocks instead of one allocation per line.
class TLineBuffer {
public:
  TLineBuffer() = default;
  explicit TLineBuffer(const TTextLines& lines);
  // The lines of a file's contents (without a byte-order mark) as SplitTextContents reads them:
  // CR, LF and CR LF each end a line, and a final line end starts no further line. Contents
  // whose lines all end in CR LF are kept as they are.
  static TLineBuffer FromText(std::string text);

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](size_t i) const {
    const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return std::string_view(text_).substr(starts_[i], end - starts_[i] - 2);
  }
  void push_back(std::string_view line) {
    OpenLine() += line;
    CloseLine();
  }
  // Adds the line made of the pieces, placed in one step.
  void push_back(std::initializer_list<std::string_view> pieces);
  // Builds a line in place: OpenLine gives the text to append it to, CloseLine ends it.
  std::string& OpenLine() {
    starts_.push_back(static_cast<uint32_t>(text_.size()));
    return text_;
  }
  void CloseLine() { text_ += "\r\n"; }
  void clear() {
    text_.clear();
    starts_.clear();
    Unheld.clear();
  }
  void reserve(size_t lines, size_t bytes) {
    starts_.reserve(lines);
    text_.reserve(bytes);
  }
  void swap(TLineBuffer& other) noexcept {
    text_.swap(other.text_);
    starts_.swap(other.starts_);
    Unheld.swap(other.Unheld);
  }
  // The lines, each followed by CR LF.
  const std::string& Text() const { return text_; }
  // True when no line holds a CR or LF of its own.
  bool LineBreaksOnlyAtEnds() const;
  TTextLines Lines() const;
  // What the code page cannot hold, in text order, of a file that a byte-order mark decoded.
  std::vector<TUnheldCharacter> Unheld;

private:
  std::string text_;
  std::vector<uint32_t> starts_;
};

// Loads a text file's lines as LoadTextFile does, without a string per line.
TLineBuffer LoadLineBuffer(const std::string& fileName);
// Saves the lines as SaveTextFile saves a list of them.
void SaveLineBuffer(const std::string& fileName, const TLineBuffer& lines);

// The fields of each record of an intermediate module as the splitter read them, kept so that
// the later passes of a build need not read the record's text again. Offsets count from the
// record's first character; a record whose fields cannot be told by offsets alone (a value
// rewritten from its spelling, a line too long for 16-bit offsets, too many fields) is read
// from its text every time.
struct TRslFieldCache {
  struct TField {
    uint16_t Start = 0;
    uint16_t Length = 0;
    char DataType = 0;
    bool NoText = false;  // an empty field: its Data views nothing
  };
  enum TRecordState : uint8_t { rsUnread, rsKept, rsTextOnly };
  struct TRecord {
    uint32_t First = 0;  // index of its first field in Fields
    uint8_t Count = 0;   // fields before the "X" end mark
    TRecordState State = rsUnread;
  };
  std::vector<TRecord> Records;  // by line index
  std::vector<TField> Fields;
};

// The record of the line being assembled in pass 1 while it is plain: its label and operands,
// each a length byte and its text, with the mnemonic id and the comma flags. Such a record goes
// into TRslRecords as it stands, where its text would only be read back into the same parts; a
// record that is not plain (a value the field splitter reads by its own rules, too many or too
// long values) is built as text in AsmLine.RslFieldText instead.
struct TRslDraft {
  bool Plain = false;  // the record so far is here, not in RslFieldText
  bool HasLabel = false;
  uint8_t MnemonicId = 0;
  uint8_t OperandCount = 0;
  uint16_t CommaMask = 0;  // bit n: a comma followed operand n
  std::string Pieces;
};

// The records of an intermediate module as pass 1 writes them, kept decoded: the later passes
// of a build take each record's file and line numbers, label, mnemonic id and operand texts from
// here and split no text, and the module's .RSL text is made again from them when it is saved
// or shown in an error message. A record costs a few bytes beside its operand and source texts,
// where its text would cost five times that. A record that the field splitter would not read
// plainly (quoted text, ">" in a value, a line too long) is kept as its text and split as read
// from the file.
class TRslRecords {
public:
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // The record's text, as the .RSL file holds it (without its line end).
  std::string operator[](size_t i) const;
  // Adds a record given as text; `spans` are the pieces of its text in order.
  void push_back(std::initializer_list<std::string_view> spans);
  // Adds the plain record `draft` decoded: its text would be "<\D9><\F" fileNumber "><\S"
  // lineIndex ">", its label, mnemonic and operand fields, then "<\N><\O" + sourceText + ">".
  // False (nothing added) when the splitter would not read that text plainly (a value with a
  // quote or ">", more than 30 fields, a line past 16-bit positions): it is then added as text.
  bool AddDraft(uint8_t fileNumber, uint32_t lineIndex, const TRslDraft& draft, std::string_view sourceText);
  void clear() {
    records_.clear();
    pool_.clear();
    effects_.clear();
  }
  void reserve(size_t records, size_t poolBytes) {
    records_.reserve(records);
    pool_.reserve(poolBytes);
    effects_.reserve(records);
  }
  void swap(TRslRecords& other) noexcept {
    records_.swap(other.records_);
    pool_.swap(other.pool_);
    effects_.swap(other.effects_);
  }
  size_t PoolCapacity() const { return pool_.capacity(); }
  TTextLines Lines() const;
  // Writes the records as the .RSL file `fileName`, each followed by CR LF; true when reading
  // the file back gives the same records (no line holds a line break of its own and the first
  // does not begin with a byte-order mark). Raises EFileError as SaveBinaryFile does.
  bool Save(const std::string& fileName) const;
  // Fills AsmLine.RslFields with the fields of record i as the splitter reads them from its
  // text; false when the record is kept as text (the caller splits it).
  bool FillFields(size_t i) const;
  // Keeps with the last record what its line did when pass 1 watched it (AsmLine.Effects),
  // when the line is repeatable.
  void KeepLineEffects();
  // In a pass after pass 1: does for record i what assembling it would do (its register marks,
  // its word, the line state an error message reads) and returns true, when pass 1 kept its
  // effects; else false, with nothing done.
  bool RepeatLine(size_t i) const;
  // Repeats the run of such lines from record `first` on (up to `end`) together, where their
  // words can be placed plainly (PlainWordRoom): the effect is that of RepeatLine for each, the
  // line state as the last one leaves it. Returns how many it repeated (0: none).
  size_t RepeatLines(size_t first, size_t end) const;

private:
  // rfBareLine: the record's source text is its line in bare form (a tab, the mnemonic, then the
  // operands after one blank, joined by commas), as the compiler writes its lines; it is made
  // from the fields, not kept.
  enum : uint8_t { rfText = 1, rfLabel = 2, rfBareLine = 4 };
  struct TRecord {
    uint32_t Start = 0;      // its data in pool_
    uint32_t LineIndex = 0;  // S field
    uint8_t FileNumber = 0;  // F field
    uint8_t MnemonicId = 0;  // M field
    uint16_t CommaMask = 0;  // bit n: a comma followed operand n (D3)
    uint8_t OperandCount = 0;
    uint8_t Flags = 0;
  };
  // pool_ holds per record: a text record its length (4 bytes) and text; a decoded one its
  // label (a length byte and the text) when it has one, each operand the same way, then the
  // source text with a 2-byte length (unless rfBareLine).
  std::vector<TRecord> records_;
  std::string pool_;
  // By record (as far as any record has them): the kept effects of its line, 0 for none. Bits
  // 0-15 hold the one word it emits; bit 16 is set, bits 17-18 count the registers it marks
  // and bits 19-23 and 24-28 name them.
  std::vector<uint32_t> effects_;
  void AppendText(std::string& out, size_t i) const;
  // The line state that assembling record i leaves, for a repeated line starting at lineStart
  // (the syntax and data-byte steps are the caller's).
  void StartRepeatedLine(size_t i, int32_t lineStart) const;
  // Room enough for record i's text, and the text written at out (returns its length).
  size_t TextRoom(size_t i) const;
  size_t PutText(char* out, size_t i) const;
};

// The build and its passes.
struct TAssemblerPass {
  TTextLines LinkList;                 // the fixed entries (TProjectEntry), then the modules
  TTextLines SourceFileList;           // files assembled in pass 1; file number = index + 1
  uint8_t SourceFileNumber = 0;
  int32_t SourceLineNumber = 0;        // zero-based line index in that file
  uint16_t PassNumber = 0;             // 1 source, 2 validation, 3.. fitting, FinalPass
  uint8_t FinalPass = BuildFinalPass;  // 2 in single-file assembly
  bool IsFinalPass = false;            // bytes and debug records are stored only then
  uint8_t ModuleNumber = 0;            // 1 for the first module of each pass
  uint16_t MaxModuleNumber = 0;        // highest module number that received a label list
  uint16_t LibraryModulesAdded = 0;    // LIBRARY modules appended while this module ran
  std::string CurrentModuleFile;       // the .RSL name from pass 2 on
  TLineBuffer ModuleLines;             // the module's lines (source or .RSL)
  TRslRecords RslLines;                // the .RSL records collected in pass 1
  // Emptied buffers of the last build's largest intermediate module, kept for the next build's
  // records: memory already in use costs no page faults when it is written again.
  TRslRecords SpareRslLines;
  // The lines of each .RSL file as this build wrote or read it, by file name, with the file's
  // size and modification time then: later passes take the lines from here instead of reading
  // the file again while the file is still the same.
  struct TRslFileCopy {
    TLineBuffer Lines;
    TRslRecords Records;    // in place of Lines for a file this build wrote (HasRecords)
    bool HasRecords = false;
    int64_t Size = -1;
    int64_t WriteTime = 0;  // nanoseconds
    bool Lent = false;      // Lines are in ModuleLines while the module is assembled
    bool Written = false;   // this build wrote the file: its lines hold whatever the disk says
    TRslFieldCache Fields;  // lent to ModuleFields with the lines
  };
  std::map<std::string, TRslFileCopy> RslFileCache;
  // The split records of ModuleLines while they are lent from RslFileCache (ModuleFieldsKept).
  TRslFieldCache ModuleFields;
  bool ModuleFieldsKept = false;
  // The module's records when they are lent decoded (ModuleLines is then empty).
  TRslRecords ModuleRecords;
  bool ModuleRecordsKept = false;
  bool SourceMode = false;             // lines are source lines (pass 1 of a module with source)
  bool AsmErrorRaised = false;         // the stop flag: set by the first AsmError
  bool ErrorWithoutLine = false;       // the error reported is not at a line to mark
  bool SingleFileMode = false;         // one .ASM file assembled from the editor
  bool ExtendedLpm = false;            // EXLPM seen
  // The pass assembled a .LPM as LPM, or as ELPM: the reads of program memory that compiled code
  // and the runtime library make, which reach the constants only in the first 64 KB, or in the
  // 64 KB bank that RAMPZ selects.
  bool PlainLpmRead = false;
  bool ExtendedLpmRead = false;
  int32_t TrimBytes = 0;               // TRIM
  bool ObjActive = false;              // object-file records are being written
  bool MnemonicListReady = false;      // MnemonicList filled
  // Where this build keeps the intermediate modules of the program's library modules: the
  // user's cache, or when that cannot be made a private temporary folder (TemporaryRslFolder,
  // removed when the build ends). Empty until the build first needs it.
  std::string LibraryRslRoot;
  std::string TemporaryRslFolder;

  TTextLines RunEndList;               // programs queued by RUNEND
  TTextLines ReferenceList;            // labels whose IFREF blocks were kept (final pass)
  // Register tracking (TrackingList, CurrentTracking, InterruptReport): register_tracking.h.

  // Symbol file during the final pass (then the report file); lines are kept and saved on close.
  std::string SymFileName;
  TTextLines SymFileLines;
  bool SymFileOpen = false;
  // Object file, built in memory and saved when finished.
  std::string ObjFileName;
  std::vector<uint8_t> ObjFileBytes;
  bool ObjFileOpen = false;
};
extern TAssemblerPass AssemblerPass;

// The line being assembled. CurrentLine itself is LineText.CurrentLine (shared with the compiler).
struct TAsmLineState {
  std::string RawLine;                 // the source line before upper-casing (quoted text)
  int32_t LineStartAddress = 0;        // LocationCounter at the start of the line
  std::string LineLabel;               // the line's label (EQU, DEF, DVAR, MACRO use it)
  bool LineHasLabel = false;
  bool SavedLabelsChanged = false;     // LabelsChanged before the line
  bool SyntaxPending = false;          // set before the handler; cleared when it accepts
  bool UndefinedPending = false;       // an undefined name was read (pass 2 on): Detail
  int32_t CurrentMnemonicId = -1;
  std::string RslFieldText;            // the record being built in pass 1 (unless RslDraft.Plain)
  TRslDraft RslDraft;
  // The record being assembled was lent decoded: CurrentLine gets its text only when an error
  // message shows it (FillCurrentRecordText).
  bool RecordTextPending = false;
  size_t PendingRecordIndex = 0;
  bool RslLinePending = false;         // the line is to produce a record
  uint16_t RslItemCount = 0;           // operands followed by a comma in the record so far
  std::string SymLabelLine;            // symbol-file line prepared by a definition
  // Where the source line being assembled came from (taken before it runs, so an INCLUDE line
  // keeps the module's file number and its own index in its record).
  int32_t LineSourceIndex = 0;
  uint8_t LineFileNumber = 0;
  // What a plain instruction line did, watched in pass 1 so that the later passes can repeat
  // it without assembling the line again: the words it emitted and the registers it marked.
  // A line stays repeatable only while it reads no name (a label, a device name, a register
  // alias), every expression it reads evaluates and its registers are written as registers.
  struct TLineEffects {
    bool Watching = false;
    bool Repeatable = false;
    uint8_t Words = 0;
    uint16_t FirstWord = 0;
    uint8_t MarkCount = 0;
    std::array<uint8_t, 2> Marks{};
  } Effects;

  // Operand scanning: a character position (source mode, 1-based) or a field index into
  // RslFields (intermediate-module mode, 1-based).
  uint32_t ScanPosition = 1;
  std::string CurrentToken;
  bool CommaFollows = false;
  std::string TermText;                // the last term read by the expression reader
  std::string TermOperator;
  // RslFields[1..30] hold the fields of the current record; the slot after the last gets "X".
  // Their Data views the record's line, or the slot's entry of RslFieldTexts when the value
  // differs from its spelling in the line (a doubled quote in quoted text reads as one).
  std::array<TRslField, RslFieldCount + 2> RslFields{};
  std::array<std::string, RslFieldCount + 2> RslFieldTexts{};
};
extern TAsmLineState AsmLine;

// The module being assembled: reset by AssembleModuleLines for every module and pass.
struct TAsmModuleState {
  int32_t LineIndex = 0;               // zero-based index in ModuleLines
  bool EndOfModule = false;
  int32_t ModuleCodeBase = 0, ModuleDataBase = 0, ModuleConstBase = 0, ModuleEepromBase = 0;
  char LocalLabelChar = ' ';           // LLCHAR; ' ' for none
  std::string LastGlobalLabel;         // last label written with a final ":"
  std::array<std::string, 32> RegisterAliases{};  // DEFREG
  bool HasRegisterAliases = false;                 // some DEFREG name is set

  // Conditional assembly.
  uint16_t IfDepth = 0;
  uint16_t SkipDepth = 0;
  bool SkippingLines = false;
  bool IfRefActive = false;
  // The DEFREG names as the skipped block found them, for its end.
  std::array<std::string, 32> AliasesBeforeSkip{};
  bool HadAliasesBeforeSkip = false;
  uint16_t VaryingIfDepth = 0;  // the outermost open IF block whose condition may flip; 0 none

  // Include file (one at a time).
  TTextLines IncludeLines;
  std::vector<TUnheldCharacter> IncludeUnheld; // what the include file's code page cannot hold
  bool IncludeActive = false;
  int32_t IncludeLineIndex = 0;
  std::string AsmIncludeFileName;
  uint8_t IncludeSavedFileNumber = 0;  // the including module's file number

  // Macros.
  std::string MacroName;
  std::array<std::string, MacroArgMax> MacroArgs{};
  uint16_t MacroArgCount = 0;
  uint16_t MacroCounter = 0;           // macro calls in the module
  int32_t MacroLineIndex = 0;          // index in MacroStore of the next body line
  bool ExpandingMacro = false;         // lines come from a macro body
  bool InMacro = false;                // the current line is a macro body line
  uint16_t MacroChainLength = 0;       // macros called from bodies in a row
  size_t MacroExpansionBytes = 0;      // text of the body lines expanded since the call
};
extern TAsmModuleState AsmModule;

// Segments and counters.
enum TAsmSegment : uint8_t { segCODE = 0, segDATA = 1, segABS = 2, segCONST = 3, segE2DATA = 4 };

struct TSegmentRange {
  int32_t Start = 0;
  int32_t End = 0;                     // one past the last byte
  uint8_t Flags = 0;
};
struct TSegmentRangeTable {
  std::array<TSegmentRange, SegmentRangeCount> Ranges{};
  uint16_t Current = 0;
  uint16_t Count = 0;
};

enum class TDataPlacement : uint8_t { None, Placed, Unknown };

struct TAsmSegmentState {
  TAsmSegment CurrentSegment = segCODE;
  int32_t LocationCounter = 0;
  int32_t CodeCounter = 0, DataCounter = 0, AbsCounter = 0, ConstCounter = 0, EepromCounter = 0;
  int32_t ModuleCodeOffset = 0;        // LINK's third operand
  int32_t RomSize = 0;
  int32_t E2RomSize = 0;
  int32_t ConstMax = 0;
  int32_t CodespStart = 0;             // not reset by a build: carried from the last pass
  // The lowest and the highest code address of the pass's constants (the CONST segment's data,
  // and with NoConst the data of CODE); Low above High while there are none.
  int32_t ConstDataLow = INT32_MAX;
  int32_t ConstDataHigh = -1;
  bool CodespAvailable = true;
  bool CodespInIfref = false;          // a CODESP of this pass stood in an IFREF block
  uint8_t PendingDataByte = 0;
  bool DataBytePending = false;
  // Where the pass's variables start: not yet placed (the data counter at 0), placed by LINK,
  // ORG or the device's RAMSTART, or entered with no start known, which no variable may use.
  TDataPlacement DataPlacement = TDataPlacement::None;
  int32_t BranchOffset = 0;
  // Indexed by TAsmSegment.
  std::array<TSegmentRangeTable, 5> SegmentRanges{};
  // During the final pass of a build: the number of the module that placed each byte, 0 for
  // none, of program memory (by code-image position), data memory (addresses below 65536) and
  // EEPROM; and one past the highest code-image position, data and EEPROM address placed,
  // reserved bytes included.
  std::vector<uint8_t> CodeOwners, DataOwners, EepromOwners;
  int64_t CodeEnd = 0;
  int64_t DataEnd = 0;
  int64_t EepromEnd = 0;
};
extern TAsmSegmentState AsmSegments;

// The linker's code image and the EEPROM image.
extern std::vector<uint8_t> CodeImage;   // CodeImageSize bytes
extern std::vector<uint8_t> E2RomImage;  // E2RomImageSize bytes

// Labels of the build.
// A label that names no address of a segment (an equate, an external, a device name).
constexpr uint8_t NoAddressSegment = 0xFF;

struct TAsmLabel {
  int32_t Value = 0;
  bool IsExternal = false;
  bool Referenced = false;
  bool IsVariable = false;
  // The pass in which the label was last defined and how often it was defined in that pass: a
  // name given values again and again (DEF) is compared definition by definition between passes.
  uint16_t DefinedInPass = 0;
  uint16_t PassDefinitions = 0;
  // Fitting: the segment whose address a line label names.
  uint8_t AddressSegment = NoAddressSegment;
  // Fitting: the unsteady-item count of that segment where the line label was defined.
  uint32_t UnsteadyMark = 0;
};

// One definition of a label in the current pass, as DefineLabel made it: EQU and the like give
// it another value afterwards, and so does the word alignment of code after an odd data byte.
struct TDefinitionPoint {
  int32_t Index = -1;         // LabelTable entry; -1 for none
  uint16_t Point = 0;         // the label's definitions before this one in the pass
  bool HasPrevious = false;   // the same definition gave a value in the previous pass
  int32_t Previous = 0;       // that value
  int32_t ValueBefore = 0;    // the label's value before this definition
  bool Counted = false;       // counted as a change in LabelChangeCount
};

struct TJumpRecord {
  int32_t LineStart = 0;
  uint8_t Segment = 0;
  uint8_t Form = 0;
  bool Seen = false;
};

// A relative branch out of reach in a fitting pass whose target lay ahead: once the pass has
// placed the target, the branch is known to stay out of reach when nothing that may shrink lies
// between them.
struct TBranchCandidate {
  uint64_t Key = 0;           // module number and intermediate-module line, as for jumps
  int32_t Target = -1;        // LabelTable entry
  int32_t Base = 0;           // the address right after the branch in this pass
  int32_t Reach = 0;          // the farthest forward distance in bytes
  uint32_t Mark = 0;          // the segment's unsteady-item count at the branch
  uint8_t Segment = 0;
};

// An empty label table with room for every entry: memory that is only reserved costs nothing
// until an entry is used.
std::vector<TAsmLabel> ReservedLabelTable();

// Names are only ever looked up, never listed in order: hashing beats comparing along a tree.
using TLabelList = std::unordered_map<std::string, int32_t>;

struct TAsmLabelState {
  // Entries 0..MaxLabels; the table grows to the highest entry a build has used (its room is
  // reserved at once and never moves, so references to entries stay valid).
  std::vector<TAsmLabel> LabelTable = ReservedLabelTable();
  int32_t LabelCount = 0;
  // Slots 1..MaxModules: label name -> LabelTable index. A slot exists (has a list) only from
  // the module's pass 1 until the end of the build. Slot 0 holds the device's equates, entered
  // once per build and seen by every module under the names that it does not define itself.
  std::array<TLabelList, MaxModules + 1> ModuleLabelLists{};
  bool DeviceEquatesRead = false;      // slot 0 is filled for this build
  TLabelList GlobalLabelList;  // exported name -> module number
  bool LabelsChanged = false;
  int32_t LabelChangeCount = 0;
  // The pass computed something from a state that the next pass will not find again, although
  // its labels may have kept their values: a jump ahead took its shortest form in pass 2, a
  // label ahead was estimated with the code before it moved, a skipped IFREF block's name was
  // used after the block, a register set of .PUSH/.POP or the place of CODESP changed. The pass
  // then counts as changed whatever the labels did (an equate that settles a label again must
  // not undo that): the code creation phase repeats a pass only when it will compute the same.
  bool RecheckNeeded = false;
  // The names that IFREF lines of this pass found unused, so that their blocks were skipped.
  std::unordered_set<int32_t> SkippedIfrefLabels;
  bool LabelRedefined = false;
  int32_t LabelPreviousValue = 0;
  // The values of every definition in the pass of each label defined more than once in a pass,
  // by LabelTable index; a label defined once compares its single value.
  std::map<int32_t, std::vector<int32_t>> DefinitionValues;
  TDefinitionPoint LastDefinition;     // the latest DefineLabel
  // Labels defined right behind an odd data byte in program memory: they name the byte after
  // it when more data follows, and the word after the pad byte when code follows.
  struct TPendingByteLabel {
    TDefinitionPoint Definition;
    std::string Name;
  };
  std::vector<TPendingByteLabel> PendingByteLabels;
  // Per segment, how far the line labels defined so far in this pass moved since the previous
  // pass: a label not yet reached in this pass is estimated at its old value plus that shift.
  std::array<int32_t, 5> PassShift{};
  int32_t PreviousPassShift = 0;  // the shift before the latest line label, for EQU's undo
  // Each pseudo-jump by module number and intermediate-module line: its line's address in the
  // latest pass and the form it took. A jump never goes back to a shorter form within a build,
  // so fitting only grows code and must end.
  std::unordered_map<uint64_t, TJumpRecord> Jumps;
  TJumpRecord* CurrentJump = nullptr;
  bool ForwardEstimate = false;  // an operand read since the last jump used an estimated label
  // Reporting a branch out of reach as soon as no fitting can bring it in reach. Items whose
  // size may shrink in a later pass, or that place a segment anew, count per segment in each
  // pass; between two points of equal count only items lie that never shrink (pseudo-jumps
  // only grow, IFREF blocks are only added from pass 2 on, and in a build that succeeds every
  // RJMP takes its word), so a distance between them can only grow.
  std::array<uint32_t, 5> UnsteadyCount{};
  bool VaryingValueRead = false; // an operand read a value that fitting may change
  bool TrackingMayShrink = false;  // a REGNOT may take registers off a .PUSH or .POP
  int32_t FixedLabelCount = 0;   // entries below it: the device's equates, fixed for the build
  int32_t OperandLabel = -1;     // the entry whose value the last name read took; -1 for none
  uint16_t OperandLabelReads = 0;  // names read since the branch began its operand
  std::vector<TBranchCandidate> BranchCandidates;  // of this pass
  std::unordered_set<uint64_t> UnreachableBranches;  // settled out of reach for good
};
extern TAsmLabelState AsmLabels;
