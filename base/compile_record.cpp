/*
 * Writes and reads back a compile record: comment lines kept after a module's assembly text that
 * say what its compile depended on. During a compile, NoteFileRead and NoteDeviceRead collect
 * sizes and FNV-1a fingerprints into a TCompileRecord, and CompileRecordLines turns that record
 * into lines. The lines are a heading, the device name, an optional device-contents line, the code
 * options and one line per file. Before linking, StaleModuleReason finds the heading among the
 * trailing comments and parses the lines after it in any order. It then checks the files, the
 * device name, the device contents and the options in turn, and returns the first reason it meets.
 * Both sides match the prefixes below exactly, so changing them leaves records already written
 * unread.
 */
#include "base/compile_record.h"

#include "platform/file_names.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// StaleModuleReason looks for this exact line; every line after it is read as part of the record,
// and lines it cannot parse are skipped.
const char* const RecordHeading = "; Compile record: checked by a build before it links this module";
const char* const DevicePrefix = "; Device ";
// This starts with DevicePrefix, so the reader must test it before the shorter prefix.
const char* const DeviceContentsPrefix = "; Device contents ";
const char* const OptionsPrefix = "; Options";

// The options that change the code a module is compiled to: structure addresses of 8 bits
// (Tiny, LowStructures), the stack pointer's high byte left unread (SmallStack), multiply
// instructions in place of runtime calls (HasMult), constants in the code in place of a CONST
// section (NoConst). The others do not: the assembler chooses the forms of calls and jumps at
// every build (HasFarCall, ROM4K), SwapBytes orders the bytes of the output files, and
// IncludePAS, WriteSym, COFFEnabled and OBJEnabled add comments and debug records only.
struct TCodeOption {
  const char* Key;
  bool TOptionFlags::*Flag;
};
// This table fixes the order of the words in CodeOptionsText and of the keys DifferingOptions
// reports.
const TCodeOption CodeOptions[] = {
    {"Tiny", &TOptionFlags::Tiny},         {"LowStructures", &TOptionFlags::LowStructures},
    {"SmallStack", &TOptionFlags::SmallStack}, {"HasMult", &TOptionFlags::HasMult},
    {"NoConst", &TOptionFlags::NoConst},
};

const char* KindWord(TRecordedKind kind) {
  switch (kind) {
  case TRecordedKind::Source:
    return "Source";
  case TRecordedKind::Include:
    return "Include";
  case TRecordedKind::Interface:
    return "Interface";
  }
  // Reached only for a value outside the three enumerators.
  return "Source";
}

bool KindOfWord(const std::string& word, TRecordedKind& kind) {
  for (const TRecordedKind k : {TRecordedKind::Source, TRecordedKind::Include, TRecordedKind::Interface})
    if (word == KindWord(k)) {
      kind = k;
      return true;
    }
  return false;
}

// Recorded files are named relative to this folder, and read names are resolved against it.
fs::path FolderOf(const std::string& fileName) {
  return fs::path(ExpandFileName(fileName)).lexically_normal().parent_path();
}

// The device a device file describes: the files are named after their devices.
std::string DeviceOf(const std::string& deviceFile) {
  return ChangeFileExt(ExtractFileName(NormalizeSeparators(deviceFile)), "");
}

// For example, size 231 with fingerprint 0x8c3f5a0e1d2b4c6f gives "231 8c3f5a0e1d2b4c6f". The hex
// is zero-padded to 16 digits, which the reader requires.
std::string SizeAndFingerprint(uint64_t size, uint64_t fingerprint) {
  char fields[64];
  std::snprintf(fields, sizeof fields, "%" PRIu64 " %016" PRIx64, size, fingerprint);
  return fields;
}

// " 231 8c3f5a0e1d2b4c6f" from `fields`.
bool ReadSizeAndFingerprint(std::istringstream& fields, uint64_t& size, uint64_t& fingerprint) {
  std::string hex;
  if (!(fields >> size >> hex))
    return false;
  // Only exactly 16 lower-case hex digits, as written, are accepted, so stoull cannot overflow 64
  // bits.
  if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
    return false;
  fingerprint = std::stoull(hex, nullptr, 16);
  return true;
}

// "; Source 231 8c3f5a0e1d2b4c6f UA.pas": the kind, the size, the fingerprint and the name, which
// may hold blanks, last.
bool ParseFileLine(const std::string& line, const fs::path& folder, TRecordedFile& file) {
  if (line.rfind("; ", 0) != 0)
    return false;
  std::istringstream fields(line.substr(2));
  std::string word;
  if (!(fields >> word) || !KindOfWord(word, file.Kind) || !ReadSizeAndFingerprint(fields, file.Size, file.Fingerprint))
    return false;
  std::string name;
  // std::ws drops the blank before the name, and getline keeps the rest, blanks included.
  std::getline(fields >> std::ws, name);
  if (name.empty())
    return false;
  const fs::path path(name);
  // A relative name is resolved against the assembly text's folder, the inverse of
  // CompileRecordLines.
  file.Path = (path.is_absolute() ? path : folder / path).lexically_normal().string();
  return true;
}

// Whether the file still holds what the compile read; a file that is gone counts as unchanged.
bool Unchanged(const std::string& path, uint64_t size, uint64_t fingerprint) {
  // A read error throws EFileError and counts as a change, not as a file that is gone.
  if (!FileExists(path))
    return true;
  try {
    const std::string bytes = LoadFileContents(ResolveFileName(path));
    return bytes.size() == size && ContentFingerprint(bytes) == fingerprint;
  } catch (const EFileError&) {
    return false;
  }
}

// The keys of the options that differ between two sets, in a fixed order.
std::string DifferingOptions(const std::string& recorded, const std::string& current) {
  // Whole-word test in a blank-separated list, so a leading blank or extra blanks do not matter.
  const auto has = [](const std::string& list, const char* key) {
    std::istringstream words(list);
    for (std::string word; words >> word;)
      if (word == key)
        return true;
    return false;
  };
  std::string differing;
  for (const TCodeOption& option : CodeOptions)
    if (has(recorded, option.Key) != has(current, option.Key))
      differing += (differing.empty() ? "" : ", ") + std::string(option.Key);
  return differing;
}

// A source newer than its assembly text, without a record to tell more. A source dated in the
// future (a clock set wrong) cannot be compared and is taken as it is.
bool SourceNewer(const std::string& source, const std::string& asmFileName) {
  std::error_code ec;
  const fs::file_time_type sourceTime = fs::last_write_time(ResolveFileName(source), ec);
  if (ec)
    return false;
  const fs::file_time_type asmTime = fs::last_write_time(ResolveFileName(asmFileName), ec);
  // An error reading either time gives false, so the module is not refused on a timestamp it
  // cannot read.
  return !ec && sourceTime > asmTime && sourceTime <= fs::file_time_type::clock::now();
}

} // namespace

// 64-bit FNV-1a: each byte is XORed in, then multiplied by the FNV prime.
uint64_t ContentFingerprint(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void NoteFileRead(TCompileRecord& record, const std::string& path, std::string_view bytes) {
  TRecordedFile file;
  // The first file noted keeps the default kind Source, so the source must be noted before any
  // other file.
  if (!record.Files.empty())
    file.Kind = SameText(ExtractFileExt(path), ".QBI") ? TRecordedKind::Interface : TRecordedKind::Include;
  file.Path = ExpandFileName(path);
  file.Size = bytes.size();
  file.Fingerprint = ContentFingerprint(bytes);
  record.Files.push_back(std::move(file));
}

void NoteDeviceRead(TCompileRecord& record, std::string_view bytes) {
  record.DeviceRead = true;
  record.DeviceSize = bytes.size();
  record.DeviceFingerprint = ContentFingerprint(bytes);
}

std::string CodeOptionsText(const TOptionFlags& options) {
  std::string text;
  for (const TCodeOption& option : CodeOptions)
    if (options.*option.Flag)
      text += (text.empty() ? "" : " ") + std::string(option.Key);
  return text;
}

TTextLines CompileRecordLines(const TCompileRecord& record, const std::string& asmFileName,
                              const std::string& deviceFile, const TOptionFlags& options) {
  TTextLines lines = {RecordHeading, DevicePrefix + ExtractFileName(NormalizeSeparators(deviceFile))};
  if (record.DeviceRead)
    lines.push_back(DeviceContentsPrefix + SizeAndFingerprint(record.DeviceSize, record.DeviceFingerprint));
  const std::string optionsText = CodeOptionsText(options);
  // With no code option set, this writes "; Options" alone, which the reader still takes as a
  // recorded, empty set.
  lines.push_back(OptionsPrefix + (optionsText.empty() ? "" : " " + optionsText));
  const fs::path folder = FolderOf(asmFileName);
  for (const TRecordedFile& file : record.Files) {
    const fs::path full = fs::path(file.Path).lexically_normal();
    // lexically_relative gives an empty path when no relative form exists (another root), and then
    // the full name is kept; a file outside the folder gets ".." components.
    fs::path name = full.lexically_relative(folder);
    if (name.empty())
      name = full;
    lines.push_back(std::string("; ") + KindWord(file.Kind) + " " + SizeAndFingerprint(file.Size, file.Fingerprint) +
                    " " + name.string());
  }
  return lines;
}

std::string StaleModuleReason(const std::string& asmFileName, const TTextLines& trailingComments,
                              const std::string& deviceFile, const TOptionFlags& options) {
  size_t at = 0;
  // Without the heading, only the timestamp fallback for a ".pas" beside the module applies.
  while (at < trailingComments.size() && trailingComments[at] != RecordHeading)
    ++at;
  const std::string besideSource = ChangeFileExt(asmFileName, ".pas");
  if (at == trailingComments.size()) {
    if (FileExists(besideSource) && SourceNewer(besideSource, asmFileName))
      return "compile " + ExtractFileName(ResolveFileName(besideSource)) + ": its source changed after its compile";
    return "";
  }
  const fs::path folder = FolderOf(asmFileName);
  std::string recordedDevice;
  bool deviceContentsRecorded = false;
  uint64_t deviceSize = 0;
  uint64_t deviceFingerprint = 0;
  bool optionsRecorded = false;
  std::string recordedOptions;
  std::vector<TRecordedFile> files;
  // A repeated device or options line overwrites the earlier value, while file lines accumulate.
  for (++at; at < trailingComments.size(); ++at) {
    const std::string& line = trailingComments[at];
    TRecordedFile file;
    if (line.rfind(DeviceContentsPrefix, 0) == 0) {
      std::istringstream fields(line.substr(std::string(DeviceContentsPrefix).size()));
      deviceContentsRecorded = ReadSizeAndFingerprint(fields, deviceSize, deviceFingerprint);
    } else if (line.rfind(DevicePrefix, 0) == 0) {
      recordedDevice = line.substr(std::string(DevicePrefix).size());
    } else if (line == OptionsPrefix || line.rfind(OptionsPrefix + std::string(" "), 0) == 0) {
      optionsRecorded = true;
      recordedOptions = line.substr(std::string(OptionsPrefix).size());
    } else if (ParseFileLine(line, folder, file)) {
      files.push_back(std::move(file));
    }
  }
  // The message names the recorded source when the first file is one, else the ".pas" beside the
  // module.
  const std::string source = files.empty() || files[0].Kind != TRecordedKind::Source
                                 ? ExtractFileName(ResolveFileName(besideSource))
                                 : ExtractFileName(ResolveFileName(files[0].Path));
  const std::string action = "compile " + source + ": ";
  // Files are checked in recorded order, so a changed source is reported before its include or
  // interface files.
  for (const TRecordedFile& file : files) {
    if (Unchanged(file.Path, file.Size, file.Fingerprint))
      continue;
    switch (file.Kind) {
    case TRecordedKind::Source:
      return action + "its source changed after its compile";
    case TRecordedKind::Include:
      return action + "its include file " + ExtractFileName(file.Path) + " changed after its compile";
    case TRecordedKind::Interface:
      return action + "an interface it uses (" + ExtractFileName(file.Path) + ") changed after its compile";
    }
  }
  // Device names are compared without folder and extension, so a device file moved to another
  // folder does not count as a different device.
  if (!recordedDevice.empty() && !SameText(DeviceOf(recordedDevice), DeviceOf(deviceFile)))
    return action + "compiled for " + DeviceOf(recordedDevice) + ", the project's device is " + DeviceOf(deviceFile);
  // Skipped for a record without a device-contents line, or when the build names no device file.
  if (deviceContentsRecorded && !deviceFile.empty() && !Unchanged(deviceFile, deviceSize, deviceFingerprint))
    return action + "its device file " + ExtractFileName(deviceFile) + " changed after its compile";
  if (optionsRecorded) {
    // For example, recorded " Tiny HasMult" against current "HasMult NoConst" gives "Tiny,
    // NoConst". Options outside CodeOptions are never compared.
    const std::string differing = DifferingOptions(recordedOptions, CodeOptionsText(options));
    if (!differing.empty())
      return action + "compiled with other CPU options (" + differing + ")";
  }
  return "";
}
