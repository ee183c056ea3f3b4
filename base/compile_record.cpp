#include "base/compile_record.h"

#include "platform/file_names.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const RecordHeading = "; Compile record: checked by a build before it links this module";
const char* const DevicePrefix = "; Device ";

const char* KindWord(TRecordedKind kind) {
  switch (kind) {
  case TRecordedKind::Source:
    return "Source";
  case TRecordedKind::Include:
    return "Include";
  case TRecordedKind::Interface:
    return "Interface";
  }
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

fs::path FolderOf(const std::string& fileName) {
  return fs::path(ExpandFileName(fileName)).lexically_normal().parent_path();
}

// The device a device file describes: the files are named after their devices.
std::string DeviceOf(const std::string& deviceFile) {
  return ChangeFileExt(ExtractFileName(NormalizeSeparators(deviceFile)), "");
}

// "; Source 231 8c3f5a0e1d2b4c6f UA.pas": the kind, the size, the fingerprint and the name, which
// may hold blanks, last.
bool ParseFileLine(const std::string& line, const fs::path& folder, TRecordedFile& file) {
  if (line.rfind("; ", 0) != 0)
    return false;
  std::istringstream fields(line.substr(2));
  std::string word;
  std::string fingerprint;
  if (!(fields >> word) || !KindOfWord(word, file.Kind) || !(fields >> file.Size >> fingerprint))
    return false;
  if (fingerprint.size() != 16 || fingerprint.find_first_not_of("0123456789abcdef") != std::string::npos)
    return false;
  file.Fingerprint = std::stoull(fingerprint, nullptr, 16);
  std::string name;
  std::getline(fields >> std::ws, name);
  if (name.empty())
    return false;
  const fs::path path(name);
  file.Path = (path.is_absolute() ? path : folder / path).lexically_normal().string();
  return true;
}

// Whether the file still holds what the compile read; a file that is gone counts as unchanged.
bool Unchanged(const TRecordedFile& file) {
  if (!FileExists(file.Path))
    return true;
  try {
    const std::string bytes = LoadFileContents(ResolveFileName(file.Path));
    return bytes.size() == file.Size && ContentFingerprint(bytes) == file.Fingerprint;
  } catch (const EFileError&) {
    return false;
  }
}

// A source newer than its assembly text, without a record to tell more. A source dated in the
// future (a clock set wrong) cannot be compared and is taken as it is.
bool SourceNewer(const std::string& source, const std::string& asmFileName) {
  std::error_code ec;
  const fs::file_time_type sourceTime = fs::last_write_time(ResolveFileName(source), ec);
  if (ec)
    return false;
  const fs::file_time_type asmTime = fs::last_write_time(ResolveFileName(asmFileName), ec);
  return !ec && sourceTime > asmTime && sourceTime <= fs::file_time_type::clock::now();
}

} // namespace

uint64_t ContentFingerprint(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void NoteFileRead(TCompileRecord& record, const std::string& path) {
  TRecordedFile file;
  if (!record.Files.empty())
    file.Kind = SameText(ExtractFileExt(path), ".QBI") ? TRecordedKind::Interface : TRecordedKind::Include;
  file.Path = ExpandFileName(path);
  const std::string bytes = LoadFileContents(path);
  file.Size = bytes.size();
  file.Fingerprint = ContentFingerprint(bytes);
  record.Files.push_back(std::move(file));
}

TTextLines CompileRecordLines(const TCompileRecord& record, const std::string& asmFileName,
                              const std::string& deviceFile) {
  TTextLines lines = {RecordHeading, DevicePrefix + ExtractFileName(NormalizeSeparators(deviceFile))};
  const fs::path folder = FolderOf(asmFileName);
  for (const TRecordedFile& file : record.Files) {
    const fs::path full = fs::path(file.Path).lexically_normal();
    fs::path name = full.lexically_relative(folder);
    if (name.empty())
      name = full;
    char fields[64];
    std::snprintf(fields, sizeof fields, " %" PRIu64 " %016" PRIx64 " ", file.Size, file.Fingerprint);
    lines.push_back(std::string("; ") + KindWord(file.Kind) + fields + name.string());
  }
  return lines;
}

std::string StaleModuleReason(const std::string& asmFileName, const TTextLines& trailingComments,
                              const std::string& deviceFile) {
  size_t at = 0;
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
  std::vector<TRecordedFile> files;
  for (++at; at < trailingComments.size(); ++at) {
    const std::string& line = trailingComments[at];
    TRecordedFile file;
    if (line.rfind(DevicePrefix, 0) == 0)
      recordedDevice = line.substr(std::string(DevicePrefix).size());
    else if (ParseFileLine(line, folder, file))
      files.push_back(std::move(file));
  }
  const std::string source = files.empty() || files[0].Kind != TRecordedKind::Source
                                 ? ExtractFileName(ResolveFileName(besideSource))
                                 : ExtractFileName(ResolveFileName(files[0].Path));
  const std::string action = "compile " + source + ": ";
  for (const TRecordedFile& file : files) {
    if (Unchanged(file))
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
  if (!recordedDevice.empty() && !SameText(DeviceOf(recordedDevice), DeviceOf(deviceFile)))
    return action + "compiled for " + DeviceOf(recordedDevice) + ", the project's device is " + DeviceOf(deviceFile);
  return "";
}
