#include "assembler/build_driver.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/code_emission.h"
#include "assembler/coff_file.h"
#include "assembler/device_equates.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "assembler/output_images.h"
#include "assembler/register_tracking.h"
#include "base/compile_record.h"
#include "base/line_text.h"
#include "base/string_conversion.h"
#include "platform/file_names.h"
#include "platform/file_writer.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

std::string LinkFolder() { return ProjectEntry(AssemblerPass.LinkList, ProjectFolderEntry); }

// Folder and project name of the build.
std::string ProjectBase() { return LinkFolder() + ProjectEntry(AssemblerPass.LinkList, ProjectNameEntry); }

// A full name; any other entry (a bare name, or one with folders: the project file stores the
// files inside the project folder so) is taken from the project folder.
bool IsFullName(const std::string& entry) {
  return !entry.empty() && (entry[0] == '/' || entry[0] == '\\');
}

void CannotBeLocated(const std::string& name) {
  ShowAsmLine("File \"" + name + "\" cannot be located");
  AssemblerPass.AsmErrorRaised = true;
}

// The size and modification time of a file; false when it cannot be read.
bool FileStamp(const std::string& name, int64_t& size, int64_t& writeTime) {
  struct stat info {};
  if (stat(name.c_str(), &info) != 0)
    return false;
  size = static_cast<int64_t>(info.st_size);
  writeTime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

// The comment lines that end the module's text, where a compiled module keeps its record.
TTextLines TrailingComments(const TLineBuffer& lines) {
  size_t first = lines.size();
  while (first > 0 && !lines[first - 1].empty() && lines[first - 1][0] == ';')
    --first;
  TTextLines comments;
  for (size_t i = first; i < lines.size(); ++i)
    comments.emplace_back(lines[i]);
  return comments;
}

// A compiled module that is older than what it was made from, or made for another device or
// other options, would link code that the sources and the project no longer say: the build
// stops before it, naming the module.
bool RefuseStaleModule(const std::string& fileName) {
  const std::string reason =
      StaleModuleReason(fileName, TrailingComments(AssemblerPass.ModuleLines), DeviceEquatesFile(), Globals.Options);
  if (reason.empty())
    return false;
  ShowAsmLine("Cannot link " + ExtractFileName(fileName) + "; " + reason);
  AssemblerPass.AsmErrorRaised = true;
  return true;
}

// Keeps `lines` (moved from) as the contents of the intermediate module `name` as it is on disk
// now; false, with `lines` left as they are, when the file cannot be looked at. A file this
// build wrote itself stays its own for the rest of the build: another build writing the same
// library module for another device at the same time must not change what this one links
// (a file that vanished still ends the build).
bool KeepRslFile(const std::string& name, TLineBuffer& lines, bool written) {
  TAssemblerPass::TRslFileCopy copy;
  if (!FileStamp(name, copy.Size, copy.WriteTime) && !written)
    return false;
  copy.Written = written;
  copy.Lines = std::move(lines);
  AssemblerPass.RslFileCache[name] = std::move(copy);
  return true;
}

// Keeps the records this build just wrote as the intermediate module `name` (moved from).
void KeepRslRecords(const std::string& name, TRslRecords& records) {
  TAssemblerPass::TRslFileCopy copy;
  FileStamp(name, copy.Size, copy.WriteTime);
  copy.Written = true;
  copy.HasRecords = true;
  copy.Records.swap(records);
  AssemblerPass.RslFileCache[name] = std::move(copy);
}

// Lends a kept copy's lines, and the record fields kept with them, to the module.
void LendRslCopy(TAssemblerPass::TRslFileCopy& copy) {
  if (copy.HasRecords) {
    AssemblerPass.ModuleLines.clear();
    AssemblerPass.ModuleRecords.swap(copy.Records);
    AssemblerPass.ModuleRecordsKept = true;
    copy.Lent = true;
    return;
  }
  AssemblerPass.ModuleLines.swap(copy.Lines);
  AssemblerPass.ModuleFields.Records.swap(copy.Fields.Records);
  AssemblerPass.ModuleFields.Fields.swap(copy.Fields.Fields);
  AssemblerPass.ModuleFieldsKept = true;
  copy.Lent = true;
}

// Loads a module's lines; a file that cannot be read ends the build like a missing module.
// An intermediate module this build already wrote or read, and that has not changed since,
// is lent from the cache; one read now is kept there and lent (ReturnModuleLines gives it back).
bool LoadModuleLines(const std::string& name) {
  AssemblerPass.ModuleFieldsKept = false;
  AssemblerPass.ModuleRecordsKept = false;
  const bool rsl = SameText(ExtractFileExt(name), ".RSL");
  if (rsl) {
    const auto cached = AssemblerPass.RslFileCache.find(name);
    int64_t size = 0;
    int64_t writeTime = 0;
    if (cached != AssemblerPass.RslFileCache.end() && !cached->second.Lent &&
        FileStamp(name, size, writeTime) &&
        (cached->second.Written || (size == cached->second.Size && writeTime == cached->second.WriteTime))) {
      LendRslCopy(cached->second);
      return true;
    }
  }
  try {
    AssemblerPass.ModuleLines = LoadLineBuffer(name);
  } catch (const EFileError&) {
    AssemblerPass.ModuleLines.clear();
    CannotBeLocated(name);
    return false;
  }
  if (rsl && KeepRslFile(name, AssemblerPass.ModuleLines, false))
    LendRslCopy(AssemblerPass.RslFileCache[name]);
  return true;
}

void ReturnModuleLines(const std::string& name) {
  AssemblerPass.ModuleFieldsKept = false;
  AssemblerPass.ModuleRecordsKept = false;
  const auto cached = AssemblerPass.RslFileCache.find(name);
  if (cached == AssemblerPass.RslFileCache.end() || !cached->second.Lent)
    return;
  TAssemblerPass::TRslFileCopy& copy = cached->second;
  if (copy.HasRecords) {
    AssemblerPass.ModuleRecords.swap(copy.Records);
    AssemblerPass.ModuleRecords.clear();
    copy.Lent = false;
    return;
  }
  AssemblerPass.ModuleLines.swap(copy.Lines);
  AssemblerPass.ModuleFields.Records.swap(copy.Fields.Records);
  AssemblerPass.ModuleFields.Fields.swap(copy.Fields.Fields);
  copy.Lent = false;
}

// Empties RslLines for the records of a module, in the spare buffers when a build left some.
void TakeSpareRslBuffers() {
  AssemblerPass.RslLines.swap(AssemblerPass.SpareRslLines);
  AssemblerPass.RslLines.clear();
}

// Keeps the buffers of the largest intermediate module that the build kept, emptied, for the
// records of the next build (the rest of the build's copies are freed).
void KeepSpareRslBuffers() {
  TAssemblerPass::TRslFileCopy* largest = nullptr;
  for (auto& entry : AssemblerPass.RslFileCache) {
    TAssemblerPass::TRslFileCopy& copy = entry.second;
    if (!copy.Lent && copy.HasRecords &&
        (largest == nullptr || copy.Records.PoolCapacity() > largest->Records.PoolCapacity()))
      largest = &copy;
  }
  if (largest == nullptr || largest->Records.PoolCapacity() <= AssemblerPass.SpareRslLines.PoolCapacity())
    return;
  AssemblerPass.SpareRslLines.swap(largest->Records);
  AssemblerPass.SpareRslLines.clear();
}

// Writes the module's .RSL file and keeps its records for the later passes (the records are
// collected anew for the next module).
void SaveRslFile(const std::string& name) {
  AssemblerPass.RslFileCache.erase(name);
  ForceDirectories(ExtractFilePath(name));
  if (AssemblerPass.RslLines.Save(name))
    KeepRslRecords(name, AssemblerPass.RslLines);
  AssemblerPass.RslLines.clear();
}

// The module's file: the name itself, then ".Asm" and ".RSL" beside it, then in Lib and
// Default. Empty when none exists.
std::string SearchModule(const std::string& name) {
  if (FileExists(name))
    return ResolveFileName(name);
  const std::string fileName = ExtractFileName(name);
  const std::string candidates[] = {
      ChangeFileExt(name, ".Asm"),
      ChangeFileExt(name, ".RSL"),
      ExeDir() + "Lib/" + ChangeFileExt(fileName, ".Asm"),
      ExeDir() + "Lib/" + ChangeFileExt(fileName, ".RSL"),
      ExeDir() + "Default/" + ChangeFileExt(fileName, ".Asm"),
      ExeDir() + "Default/" + ChangeFileExt(fileName, ".RSL"),
  };
  for (const std::string& candidate : candidates)
    if (FileExists(candidate))
      return ResolveFileName(candidate);
  return "";
}

// Where each module of the build was found. A module is looked for in every pass, most of the
// names tried do not exist, and each costs a look at its folder: a file found before that is
// still there is taken again.
std::unordered_map<std::string, std::string> LocatedModules;

// SearchModule, taking the file found earlier in the build while it is still there.
std::string LocateModule(const std::string& name) {
  const auto located = LocatedModules.find(name);
  struct stat info {};
  if (located != LocatedModules.end() && stat(located->second.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    return located->second;
  std::string found = SearchModule(name);
  if (!found.empty())
    LocatedModules[name] = found;
  return found;
}

// A folder name for the build's device and options: library modules assemble differently for
// each, and builds for different ones may run at the same time.
std::string BuildVariantKey() {
  std::string text = ExeDir() + '\n' + UpperCase(ProjectEntry(Globals.ProjectList, DeviceFileEntry)) + '\n';
  const TOptionFlags& o = Globals.Options;
  for (const bool flag : {o.IncludePAS, o.WriteSym, o.Tiny, o.LowStructures, o.SmallStack, o.HasMult,
                          o.HasFarCall, o.ROM4K, o.SwapBytes, o.NoConst, o.COFFEnabled, o.OBJEnabled})
    text += flag ? '1' : '0';
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(ContentFingerprint(text)));
  return buffer;
}

// Makes the folder when it is missing; whether files can then be made in it.
bool WritableFolder(const std::string& folder) {
  ForceDirectories(folder);
  return DirectoryExists(folder) && access(ResolveFileName(folder).c_str(), W_OK | X_OK) == 0;
}

// The folder under which this build keeps the library modules' intermediate files: the user's
// cache. A user whose cache cannot be made (a home folder that does not exist or may not be
// written) builds with a private temporary folder instead, removed when the build ends, and is
// told once where the cache could not be made.
const std::string& LibraryRslRoot() {
  std::string& root = AssemblerPass.LibraryRslRoot;
  if (!root.empty())
    return root;
  const std::string cache = UserCacheDir() + "rsl/";
  root = cache;
  if (WritableFolder(cache + BuildVariantKey()))
    return root;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "quillon-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr)
    return root;  // writing the cache then fails and names the file
  NoteFolderChanged();
  AssemblerPass.TemporaryRslFolder = pattern;
  root = IncludeTrailingSeparator(pattern);
  ShowAsmLine("The cache folder " + UserCacheDir() +
              " cannot be made: the library's intermediate files of this build are kept in a "
              "temporary folder");
  return root;
}

void RemoveTemporaryRslFolder() {
  std::string& folder = AssemblerPass.TemporaryRslFolder;
  if (!folder.empty()) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    NoteFolderChanged();
  }
  folder.clear();
  AssemblerPass.LibraryRslRoot.clear();
}

int32_t SourceFileIndex(const std::string& name) {
  const TTextLines& list = AssemblerPass.SourceFileList;
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// The object file, big-endian: a head of 26 bytes, the records that the final pass adds, then
// the source file names, each ended by a zero byte.
void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void CreateObjFile() {
  AssemblerPass.ObjFileName = ProjectBase() + ".obj";
  std::vector<uint8_t>& bytes = AssemblerPass.ObjFileBytes;
  bytes.assign(26, 0);
  PutBigEndian32(bytes, 4, 26);
  bytes[8] = 9;
  const char title[] = "AVR Object File";
  std::copy(title, title + sizeof title, bytes.begin() + 10);  // with its zero byte
  AssemblerPass.ObjFileOpen = true;
}

void FinishObjFile() {
  std::vector<uint8_t>& bytes = AssemblerPass.ObjFileBytes;
  PutBigEndian32(bytes, 0, static_cast<uint32_t>(bytes.size()));
  bytes[9] = static_cast<uint8_t>(AssemblerPass.SourceFileList.size());
  for (const std::string& name : AssemblerPass.SourceFileList) {
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
  }
  SaveBinaryFile(AssemblerPass.ObjFileName, bytes);
}

void CloseObjFile() {
  AssemblerPass.ObjFileOpen = false;
  AssemblerPass.ObjFileBytes.clear();
}

// The symbol file; the report file is written through the same lines.
void CreateSymFile(const std::string& fileName) {
  AssemblerPass.SymFileName = fileName;
  AssemblerPass.SymFileLines.clear();
  AssemblerPass.SymFileOpen = true;
}

void CloseSymFile() {
  if (!AssemblerPass.SymFileOpen)
    return;
  AssemblerPass.SymFileOpen = false;
  SaveTextFile(AssemblerPass.SymFileName, AssemblerPass.SymFileLines);
}

void WriteReportFile(const std::string& fileName) {
  CreateSymFile(fileName);
  TTextLines& lines = AssemblerPass.SymFileLines;
  lines = RegisterTracking.InterruptReport;
  if (AssemblerPass.ReferenceList.empty()) {
    lines.push_back("No conditional code on reference in project");
  } else {
    lines.push_back("Project has conditional code references");
    for (const std::string& name : AssemblerPass.ReferenceList)
      lines.push_back("Referenced label: " + name);
  }
  CloseSymFile();
}

void ShowPassLine() {
  const uint16_t pass = AssemblerPass.PassNumber;
  if (pass == 1)
    ShowAsmLine("Assembly phase, creating RSL files (where required)");
  else if (pass == 2)
    ShowAsmLine("Validation and mapping phase");
  else if (pass < AssemblerPass.FinalPass)
    ShowAsmLine("Fitting attempt " + std::to_string(pass - 2));
}

void StartFinalPass() {
  AssemblerPass.IsFinalPass = true;
  StartPlacementRecord();
  if (Globals.Options.WriteSym) {
    CreateSymFile(ProjectBase() + ".SYM");
    AssemblerPass.SymFileLines.push_back("Quillon AVR, Format version 1");
  }
  if (Globals.Options.COFFEnabled)
    OpenCoffFiles();
  ShowAsmLine("Code creation phase");
  AssemblerPass.ObjActive = Globals.Options.OBJEnabled;
  for (const std::string& name : AssemblerPass.SourceFileList)
    if (SameText(ExtractFileExt(name), ".RSL"))
      AssemblerPass.ObjActive = false;
  if (AssemblerPass.ObjActive)
    CreateObjFile();
}

// The object and symbol files of the final pass (they wait in the build's file batch).
void CloseFinalPassFiles(bool unsettled) {
  if (AssemblerPass.ObjFileOpen && !AssemblerPass.AsmErrorRaised && AssemblerPass.ObjActive)
    FinishObjFile();
  if (AssemblerPass.ObjFileOpen)
    CloseObjFile();
  if (unsettled)
    AssemblerPass.SymFileOpen = false;  // its values are those that did not settle
  else
    CloseSymFile();
}

// After a failure that left the passes (a file that could not be written, a name too long for
// the COFF file): the final pass's files are dropped unwritten.
void AbandonFinalPassFiles() {
  if (AssemblerPass.ObjFileOpen)
    CloseObjFile();
  AssemblerPass.ObjActive = false;
  AssemblerPass.SymFileOpen = false;
  DiscardCoffFiles();
}

// The value of a device equate such as FLASHEND, an address (one with its top bit set, negative,
// stopped the build after pass 1). False when the device file defines none (or none that
// evaluates).
bool DeviceEquate(const char* name, int64_t& value) {
  const int32_t index = FindModuleLabel(0, name);
  if (index < 0)
    return false;
  value = static_cast<uint32_t>(AsmLabels.LabelTable[static_cast<size_t>(index)].Value);
  return true;
}

// A device file without a readable size would let an image through that the device cannot
// hold: the build names the size that it could not check.
void WarnUncheckedSize(const char* equate, const char* what) {
  ShowAsmLine("Warning: the device file " + ExtractFileName(NormalizeSeparators(ProjectDeviceFile())) +
              " gives no value of " + equate + ": " + what + " could not be checked against the " +
              Globals.DeviceName);
}

// Why the pass's reads of program memory cannot reach all its constants ("" when they can): LPM
// reads the first 64 KB, ELPM the 64 KB bank that RAMPZ selects, the same bank for every read,
// since the addresses that the code loads have 16 bits.
std::string UnreachableConstants() {
  // ELPM exists only on devices with more than 64 KB of flash; elsewhere it is no instruction.
  int64_t flashEnd = 0;
  if (AssemblerPass.ExtendedLpmRead && DeviceEquate("FLASHEND", flashEnd) && flashEnd < 0x10000)
    return "The " + Globals.DeviceName + " has no ELPM, which {#E+} reads program memory with: compile with {#E-}";
  const int32_t low = AsmSegments.ConstDataLow;
  const int32_t high = AsmSegments.ConstDataHigh;
  if (low > high || (!AssemblerPass.PlainLpmRead && !AssemblerPass.ExtendedLpmRead))
    return "";
  const std::string span = "Constants at " + HexDigits(static_cast<uint32_t>(low), 5) + "H to " +
                           HexDigits(static_cast<uint32_t>(high), 5) + "H";
  if (low >> 16 != high >> 16)
    return span + " cross a 64 KB boundary: a read of program memory reaches one 64 KB bank";
  if (AssemblerPass.PlainLpmRead && high >= 0x10000)
    return span + " lie above 64 KB, which LPM cannot read: compile with {#E+} and set RAMPZ";
  return "";
}

// Compiled modules name the runtime's cells in their EXTERN line, and the runtime library
// exports them: a build that holds either links code that keeps 2-byte return addresses.
bool LinksCompiledCode() {
  for (const char* name : {"HEAPPTR", "_ADRCACHE_"}) {
    if (AsmLabels.GlobalLabelList.count(name) != 0)
      return true;
    for (int module = 1; module <= std::min<int>(AssemblerPass.MaxModuleNumber, MaxModules); ++module) {
      const int32_t index = FindModuleLabel(module, name);
      if (index >= 0 && AsmLabels.LabelTable[static_cast<size_t>(index)].IsExternal)
        return true;
    }
  }
  return false;
}

// Why the device file cannot serve this build ("" when it can): an end of memory that is no
// address, or compiled code for a device with more flash than that code can run on. Known once
// pass 1 has read the device file and every module.
std::string DeviceRefusal() {
  const std::string fileName = ExtractFileName(NormalizeSeparators(ProjectDeviceFile()));
  for (const char* name : DeviceEndNames) {
    const int32_t index = FindModuleLabel(0, name);
    if (index < 0)
      continue;
    const std::string refusal =
        DeviceEndRefusal(name, AsmLabels.LabelTable[static_cast<size_t>(index)].Value, fileName);
    if (!refusal.empty())
      return refusal;
  }
  int64_t flashEnd = 0;
  if (DeviceEquate("FLASHEND", flashEnd) && flashEnd > MaxCompiledFlashEnd && LinksCompiledCode())
    return FlashTooLargeText(Globals.DeviceName, flashEnd);
  return "";
}

// Images larger than the device's flash or EEPROM cannot be programmed into it, and variables
// beyond its data memory lie nowhere: such a build fails, naming both sizes, before any output
// is written.
bool FitsDevice() {
  const std::string device = Globals.DeviceName;
  // Without the file the build was told so already, by a message box.
  const bool deviceFileRead = DeviceEquatesFileExists();
  int64_t end = 0;
  if (!DeviceEquate("FLASHEND", end)) {
    if (deviceFileRead && AsmSegments.CodeEnd > 0)
      WarnUncheckedSize("FLASHEND", "the size of the code image");
  } else if (AsmSegments.CodeEnd > end + 1) {
    ShowAsmLine("The code image of " + std::to_string(AsmSegments.CodeEnd) + " bytes does not fit the " +
                std::to_string(end + 1) + " bytes of flash of the " + device);
    return false;
  }
  const int64_t eepromBytes = std::max<int64_t>(AsmSegments.E2RomSize, AsmSegments.EepromEnd);
  if (!DeviceEquate("E2END", end)) {
    if (deviceFileRead && eepromBytes > 0)
      WarnUncheckedSize("E2END", "the size of the EEPROM data");
  } else if (eepromBytes > end + 1) {
    ShowAsmLine("The EEPROM data of " + std::to_string(eepromBytes) + " bytes does not fit the " +
                std::to_string(end + 1) + " bytes of EEPROM of the " + device);
    return false;
  }
  // External memory, where a device has it, counts as data memory.
  if (!DeviceEquate("XRAMEND", end) && !DeviceEquate("RAMEND", end)) {
    if (deviceFileRead && AsmSegments.DataEnd > 0)
      WarnUncheckedSize("RAMEND", "where the variables end");
  } else if (AsmSegments.DataEnd - 1 > end) {
    ShowAsmLine("The variables reach address " + HexDigits(static_cast<uint32_t>(AsmSegments.DataEnd - 1), 4) +
                "H, beyond the end of the data memory of the " + device + " at " +
                HexDigits(static_cast<uint32_t>(end), 4) + "H");
    return false;
  }
  return true;
}

std::string CountersText() {
  return "Code " + HexDigits(static_cast<uint32_t>(AsmSegments.CodeCounter), 4) + "H Data " +
         HexDigits(static_cast<uint32_t>(AsmSegments.DataCounter), 2) + "H";
}

void AssembleModules() {
  size_t count = AssemblerPass.LinkList.size();
  AssemblerPass.LibraryModulesAdded = 0;
  for (size_t i = FirstSourceEntry; i < count && !AssemblerPass.AsmErrorRaised; ++i) {
    const std::string entry = AssemblerPass.LinkList[i];
    const bool finalPass = AssemblerPass.IsFinalPass;
    if (finalPass)
      ShowAsmLine(ExtractFileName(entry) + " at start " + CountersText());
    AssembleModule(IsFullName(entry) ? entry : LinkFolder() + entry);
    if (finalPass)
      ShowAsmLine(ExtractFileName(entry) + " at end " + CountersText());
    ++AssemblerPass.ModuleNumber;
    count += AssemblerPass.LibraryModulesAdded;
    AssemblerPass.LibraryModulesAdded = 0;
    count = std::min(count, AssemblerPass.LinkList.size());
  }
}

// The files of the final pass and the outputs go into `outputs`, opened when that pass begins
// (the intermediate modules of pass 1 are written at once: later passes read them).
void RunPasses(std::optional<TFileBatch>& outputs) {
  while (true) {
    AssemblerPass.ModuleNumber = 1;
    AsmLabels.LabelsChanged = false;
    AsmLabels.LabelChangeCount = 0;
    ResetPass();
    AsmSegments.RomSize = 0;
    AsmSegments.CodespAvailable = true;
    AsmSegments.ConstMax = 0;
    ShowPassLine();
    const bool finalPass = AssemblerPass.PassNumber == AssemblerPass.FinalPass;
    if (finalPass) {
      outputs.emplace();
      StartFinalPass();
    }
    else
      AssemblerPass.ObjActive = false;

    AssembleModules();
    if (AssemblerPass.PassNumber == 1 && !AssemblerPass.AsmErrorRaised) {
      const std::string refusal = DeviceRefusal();
      if (!refusal.empty()) {
        ShowAsmLine(refusal);
        AssemblerPass.AsmErrorRaised = true;
      }
    }

    const bool error = AssemblerPass.AsmErrorRaised;
    if (!error && !finalPass)
      SettleBranchCandidates();
    if (TrackingChangedInPass() && AssemblerPass.PassNumber > 1)
      AsmLabels.RecheckNeeded = true;
    // The next pass places the code of CODESP where this pass's constants ended.
    if (!finalPass && !AsmSegments.CodespAvailable && AsmSegments.ConstMax != AsmSegments.CodespStart)
      AsmLabels.RecheckNeeded = true;
    const bool changed = AsmLabels.LabelsChanged || AsmLabels.RecheckNeeded;
    if (!changed && !finalPass && !error)
      ShowAsmLine("Fitting attempt succeeded");
    const bool labelsMoved = AsmLabels.LabelChangeCount > 0;
    if (labelsMoved && AssemblerPass.PassNumber > 2 && !finalPass)
      ShowAsmLine("Fitting attempt ended with " + std::to_string(AsmLabels.LabelChangeCount) +
                  " unresolved references");
    // Code written with label values that still moved would be wrong on the target.
    const bool unsettled = finalPass && changed && !error;
    if (unsettled) {
      if (labelsMoved)
        ShowAsmLine("Label values still changed in the code creation phase (" +
                    std::to_string(AsmLabels.LabelChangeCount) + " changes)");
      else
        ShowAsmLine("Code still changed in the code creation phase");
      AssemblerPass.AsmErrorRaised = true;
    }
    // Code that would read other bytes than its constants is refused, never written.
    const std::string unreachable = finalPass && !AssemblerPass.AsmErrorRaised ? UnreachableConstants() : "";
    if (!unreachable.empty()) {
      ShowAsmLine(unreachable);
      AssemblerPass.AsmErrorRaised = true;
    }
    AsmSegments.CodespStart = AsmSegments.ConstMax;
    if (finalPass)
      CloseFinalPassFiles(unsettled);
    ++AssemblerPass.PassNumber;
    if (!finalPass && !changed && AssemblerPass.PassNumber > 2)
      AssemblerPass.PassNumber = AssemblerPass.FinalPass;
    if (AssemblerPass.AsmErrorRaised || finalPass)
      return;
  }
}

void ShowSummary(bool objWritten) {
  const std::string base = ProjectBase();
  const std::string folder = LinkFolder();
  if (AssemblerPass.AsmErrorRaised) {
    ShowAsmLine("Code creation not completed");
    return;
  }
  ShowAsmLine("Code merging complete. No Errors");
  // Each line names the file as it stands on disk (an existing file keeps its spelling).
  if (objWritten)
    ShowAsmLine("Created " + ResolveFileName(AssemblerPass.ObjFileName));
  else if (Globals.Options.OBJEnabled)
    ShowAsmLine(base + ".OBJ" + " not created due to missing source");
  ShowAsmLine("Created " + ResolveFileName(folder + Globals.OutputFileName + ".ROM"));
  if (AssemblerPass.TrimBytes > 0)
    ShowAsmLine("Trimmed first " + HexDigits(static_cast<uint32_t>(AssemblerPass.TrimBytes), 5) +
                "H bytes from output ROM file");
  ShowAsmLine("Created " + ResolveFileName(folder + Globals.OutputFileName + ".hex"));
  if (Globals.Options.WriteSym)
    ShowAsmLine("Created " + ResolveFileName(base + ".SYM"));
}

} // namespace

// The program's own module folders, whose intermediate files go to the user's cache.
bool InProgramFolder(const std::string& fileName, std::string& folderName) {
  const std::string folder = ExtractFilePath(ResolveFileName(fileName));
  for (const char* sub : {"Lib", "Default"}) {
    if (SameText(folder, ResolveFileName(ExeDir() + sub) + "/")) {
      folderName = sub;
      return true;
    }
  }
  return false;
}

std::string IntermediateFileOf(const std::string& fileName) {
  if (SameText(ExtractFileExt(fileName), ".RSL"))
    return fileName;
  std::string folderName;
  if (!InProgramFolder(fileName, folderName))
    return ChangeFileExt(fileName, ".RSL");
  return LibraryRslRoot() + BuildVariantKey() + "/" + folderName + "/" +
         ChangeFileExt(ExtractFileName(fileName), ".RSL");
}

TLibraryRslScope::TLibraryRslScope() { RemoveTemporaryRslFolder(); }
TLibraryRslScope::~TLibraryRslScope() { RemoveTemporaryRslFolder(); }

void ResetPass() {
  AsmSegments.CurrentSegment = segCODE;
  AsmSegments.LocationCounter = 0;
  AsmSegments.CodeCounter = 0;
  AsmSegments.DataCounter = 0;
  AsmSegments.AbsCounter = 0;
  AsmSegments.ConstCounter = 0;
  AsmSegments.EepromCounter = 0;
  AsmSegments.DataBytePending = false;
  AsmSegments.DataPlacement = TDataPlacement::None;
  AsmSegments.ConstDataLow = INT32_MAX;
  AsmSegments.ConstDataHigh = -1;
  AssemblerPass.PlainLpmRead = false;
  AssemblerPass.ExtendedLpmRead = false;
  // Every pass starts as the build does, so that no line's code depends on the lines after it:
  // a .LPM before EXLPM + stays LPM, a LINK place of a later module moves no earlier code, and
  // a TRIM or EEPROM data that a later pass leaves out (in a dropped IFREF block) is gone.
  AssemblerPass.ExtendedLpm = false;
  AssemblerPass.TrimBytes = 0;
  AsmSegments.ModuleCodeOffset = 0;
  AsmSegments.E2RomSize = 0;
  AsmSegments.CodespInIfref = false;
  for (TSegmentRangeTable& table : AsmSegments.SegmentRanges) {
    table.Current = 0;
    table.Count = 0;
    table.Ranges[0].Start = 0;
    table.Ranges[0].End = 0;
  }
  AsmLabels.PendingByteLabels.clear();
  AsmModule.EndOfModule = false;
  AsmModule.LineIndex = 0;
  AsmLabels.PassShift = {};
  AsmLabels.UnsteadyCount = {};
  AsmLabels.BranchCandidates.clear();
  AsmLabels.RecheckNeeded = false;
  AsmLabels.SkippedIfrefLabels.clear();
  if (AssemblerPass.PassNumber == 1) {
    AsmLabels.Jumps.clear();
    AsmLabels.UnreachableBranches.clear();
    AsmLabels.TrackingMayShrink = false;
    AsmLabels.FixedLabelCount = 0;
    AssemblerPass.ReferenceList.clear();
    AsmLabels.GlobalLabelList.clear();
    AsmLabels.LabelCount = 0;
    AsmLabels.ModuleLabelLists[0].clear();
    AsmLabels.DeviceEquatesRead = false;
    AsmLabels.DefinitionValues.clear();
  }
}

bool AddSourceFile(const std::string& name, bool atLine) {
  TTextLines& files = AssemblerPass.SourceFileList;
  if (files.size() >= UINT8_MAX) {
    LineText.AsmErrorText = "Too many source files in project (at most " + std::to_string(UINT8_MAX) + ")";
    AsmLimitError(AsmErr::Detail, atLine);
    return false;
  }
  files.push_back(name);
  AssemblerPass.SourceFileNumber = static_cast<uint8_t>(files.size());
  return true;
}

void AssembleModule(const std::string& name) {
  AssemblerPass.CurrentModuleFile = name;
  std::string fileName = LocateModule(name);
  if (fileName.empty()) {
    CannotBeLocated(name);
    return;
  }
  const bool pass1 = AssemblerPass.PassNumber == 1;
  const bool fromSource = pass1 && UpperCase(ExtractFileExt(fileName)) != ".RSL";
  if (fromSource) {
    if (UpperCase(ExtractFileExt(fileName)) == ".PAS") {
      const std::string asmName = ChangeFileExt(fileName, ".ASM");
      if (!FileExists(asmName)) {
        CannotBeLocated(asmName);
        return;
      }
      fileName = ResolveFileName(asmName);
    }
    if (!AddSourceFile(fileName, false))
      return;
    AssemblerPass.CurrentModuleFile = fileName;
    TakeSpareRslBuffers();
    if (!LoadModuleLines(fileName) || RefuseStaleModule(fileName))
      return;
    // Most source lines become one record each, which keeps the line and its operands.
    AssemblerPass.RslLines.reserve(AssemblerPass.ModuleLines.size(),
                                   AssemblerPass.ModuleLines.Text().size() * 2);
    AssemblerPass.SourceMode = true;
  } else {
    WindowServices().ProcessPendingEvents();
    if (pass1) {
      if (!AddSourceFile(fileName, false))
        return;
    } else {
      const int32_t index = SourceFileIndex(fileName);
      AssemblerPass.SourceFileNumber = static_cast<uint8_t>(index < 0 ? 1 : index + 1);
    }
    fileName = IntermediateFileOf(fileName);
    if (FileExists(fileName))
      fileName = ResolveFileName(fileName);
    AssemblerPass.CurrentModuleFile = fileName;
    AssemblerPass.RslLines.clear();
    if (!LoadModuleLines(fileName))
      return;
    AssemblerPass.SourceMode = false;
  }
  if (AssemblerPass.IsFinalPass)
    ShowAsmLine("Link: " + ExtractFileName(fileName));
  WindowServices().ProcessPendingEvents();
  AssemblerPass.AsmErrorRaised = false;
  AssembleModuleLines();
  if (fromSource) {
    // The source text is done with: freed before the records are written out, it does not
    // add to the build's peak of memory.
    AssemblerPass.ModuleLines = TLineBuffer{};
    SaveRslFile(IntermediateFileOf(fileName));
  }
  if (AssemblerPass.AsmErrorRaised)
    PositionAssemblyError(fileName);
  ReturnModuleLines(fileName);
}

void LinkProject() {
  const TFileNameLookupScope lookups;
  const TLibraryRslScope libraryRsl;
  InitAsmTables();
  AssemblerPass.RslFileCache.clear();
  LocatedModules.clear();
  AssemblerPass.SingleFileMode = false;
  AssemblerPass.MaxModuleNumber = 0;
  std::fill(CodeImage.begin(), CodeImage.end(), 0xFF);
  std::fill(E2RomImage.begin(), E2RomImage.end(), 0xFF);
  AsmSegments.E2RomSize = 0;
  ClearRegisterTracking();
  AssemblerPass.RunEndList.clear();
  AssemblerPass.ExtendedLpm = false;
  AssemblerPass.TrimBytes = 0;

  if (Globals.ProjectList.size() <= FirstSourceEntry) {
    ShowAsmLine("No sources in project...");
    AssemblerPass.AsmErrorRaised = true;
    return;
  }
  AssemblerPass.SourceFileList.clear();
  AssemblerPass.LinkList = Globals.ProjectList;
  AssemblerPass.FinalPass = BuildFinalPass;
  AssemblerPass.PassNumber = 1;
  AssemblerPass.IsFinalPass = false;
  AssemblerPass.AsmErrorRaised = false;

  // Every file of the final pass and the outputs wait in one batch that takes effect only when
  // the whole build has succeeded: a failed build leaves the previous files as they were.
  std::optional<TFileBatch> outputs;
  try {
    RunPasses(outputs);
  } catch (const std::exception& e) {
    ShowAsmLine(e.what());
    AssemblerPass.AsmErrorRaised = true;
    AbandonFinalPassFiles();
  }
  if (AsmCoff.FilesOpen)
    CloseCoffFiles();
  const bool objWritten = !AssemblerPass.AsmErrorRaised && AssemblerPass.ObjActive;
  const std::string base = ProjectBase();

  if (!AssemblerPass.AsmErrorRaised && !FitsDevice())
    AssemblerPass.AsmErrorRaised = true;
  EndPlacementRecord();
  if (!AssemblerPass.AsmErrorRaised) {
    try {
      if (!outputs)
        outputs.emplace();
      WriteReportFile(base + ".REF");
      CreateOutputs();
    } catch (const std::exception& e) {
      ShowAsmLine(e.what());
      AssemblerPass.AsmErrorRaised = true;
    }
  }
  outputs.reset();
  ShowSummary(objWritten);
  FreeModuleLabelLists();

  if (!AssemblerPass.AsmErrorRaised) {
    // The raw EEPROM image and the report file were written with the other outputs.
    if (AsmSegments.E2RomSize > 0) {
      ShowAsmLine("Project has initialized E2ROM data");
      ShowAsmLine("Created " + ResolveFileName(base + ".E2R"));
    }
    ShowAsmLine("Created " + ResolveFileName(base + ".REF"));
    ShowAsmLine("ROM size  : " + std::to_string(AsmSegments.RomSize) + " bytes");
    ShowAsmLine("E2ROM size: " + std::to_string(AsmSegments.E2RomSize) + " bytes. (For image)");
  }
  if (AsmSegments.CodespAvailable)
    WindowServices().ShowMessageBox(
        TMessageBoxKind::Information,
        "Warning: Your project does not have a constant section declared with \"CODESP\". One "
        "of your sources needs to declare the location of the contant section if it is "
        "required by your project. A missing \"CODESP\" can result in the overwriting of code "
        "by constants as code cannot be located after the constant section by the linker due "
        "to missing information.");
  AssemblerPass.ModuleLines.clear();
  AssemblerPass.ModuleFields = TRslFieldCache{};
  AssemblerPass.ModuleFieldsKept = false;
  AssemblerPass.ModuleRecords = TRslRecords{};
  AssemblerPass.ModuleRecordsKept = false;
  KeepSpareRslBuffers();
  AssemblerPass.RslFileCache.clear();
}
