#include "assembler/output_images.h"

#include "assembler/assembler_state.h"
#include "assembler/coff_file.h"
#include "assembler/hex_file.h"
#include "platform/file_names.h"
#include "platform/file_writer.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kRomBufferSize = 0x40000;


// The EEPROM image holds 65536 bytes; a size counted beyond it covers nothing more to write.
size_t E2RomBytes() {
  const int32_t size = AsmSegments.E2RomSize;
  if (size <= 0) return 0;
  return std::min<size_t>(static_cast<size_t>(size), E2RomImage.size());
}

void SaveRomImage(const std::string& fileName) {
  if (Globals.Options.SwapBytes)
    for (size_t i = 0; i + 1 < CodeImage.size(); i += 2) std::swap(CodeImage[i], CodeImage[i + 1]);
  const int32_t trim = AssemblerPass.TrimBytes;
  const int32_t romSize = std::min<int32_t>(AsmSegments.RomSize, static_cast<int32_t>(CodeImage.size()));
  if (romSize > trim && trim >= 0)
    SaveBinaryFile(fileName, CodeImage.data() + trim, static_cast<size_t>(romSize - trim));
  else
    SaveBinaryFile(fileName, nullptr, 0);
}

// Where a RUNEND name points: as written (relative names against the project folder), else
// the project folder and its file part; "" when neither exists.
std::string ResolveRunFile(const std::string& name, const std::string& folder) {
  const std::string normalized = NormalizeSeparators(name);
  const std::string asWritten =
      !normalized.empty() && normalized[0] == '/' ? normalized : folder + normalized;
  if (FileExists(asWritten)) return ResolveFileName(asWritten);
  const std::string inFolder = folder + ExtractFileName(normalized);
  if (FileExists(inFolder)) return ResolveFileName(inFolder);
  return "";
}

} // namespace

void SaveE2RomHex(const std::string& fileName) {
  const size_t size = E2RomBytes();
  const std::span<const uint8_t> image(E2RomImage.data(), size);
  TTextLines lines;
  size_t address = 0;
  size_t segment = 0;
  size_t taken = 0;
  do {
    taken = std::min<size_t>(16, size - address);
    if ((address >> 16) != segment) {
      segment = address >> 16;
      const uint16_t paragraph = static_cast<uint16_t>(segment << 12);
      const uint8_t field[2] = {static_cast<uint8_t>(paragraph >> 8), static_cast<uint8_t>(paragraph)};
      lines.push_back(HexRecord(THexRecordType::ExtendedSegmentAddress, 0, field));
    }
    if (taken > 0)
      lines.push_back(
          HexRecord(THexRecordType::Data, static_cast<uint16_t>(address), image.subspan(address, taken)));
    address += taken;
  } while (taken == 16);
  lines.push_back(":00000001FF");
  SaveTextFile(fileName, lines);
}

void SaveE2RomRaw(const std::string& fileName) { SaveBinaryFile(fileName, E2RomImage.data(), E2RomBytes()); }

void RomToHex() {
  const std::string base = ProjectFolder() + Globals.OutputFileName;
  THexFile hex;
  hex.FillByte = 0xFF;
  hex.FileName = base + ".rom";
  std::vector<uint8_t> buffer(kRomBufferSize);
  hex.LoadBIN(buffer);
  buffer.resize(static_cast<size_t>(hex.Databits + 1));
  hex.FileName = base + ".hex";
  hex.SaveHEX(buffer);
}

void CreateOutputs() {
  const std::string base = ProjectFolder() + Globals.OutputFileName;
  AsmSegments.RomSize = AsmSegments.RomSize + 1;
  const std::string coffName = ProjectFolder() + ProjectName() + ".COF";
  // The images replace the previous ones together, and only once all of them are complete (with
  // the build's other files when the build opened the batch).
  TFileBatch images;
  try {
    if (AsmSegments.E2RomSize > 0) {
      SaveE2RomHex(base + "E2R.HEX");
      ShowAsmLine("Created " + ResolveFileName(base + "E2R.HEX"));
      // The raw EEPROM image is written here too, so that every image exists before a RUNEND
      // program starts and a failure leaves none of them.
      SaveE2RomRaw(ProjectFolder() + ProjectName() + ".E2R");
    }
    SaveRomImage(base + ".ROM");
    RomToHex();
    // The COFF file is made before the RUNEND programs start (a simulator among them finds it
    // complete, and a failure to write it starts none of them); its line follows theirs.
    if (Globals.Options.COFFEnabled)
      SaveCoffFile(coffName);
    images.Commit();
  } catch (...) {
    DiscardCoffFiles();
    throw;
  }
  StartRunEndPrograms();
  if (Globals.Options.COFFEnabled)
    ShowAsmLine("Created " + ResolveFileName(coffName));
}

void SaveCoffFile(const std::string& fileName) {
  // The code image as the ROM image left it: swapped when SwapBytes swapped it, not trimmed.
  SaveBinaryFile(fileName, BuildCoffFile(AsmSegments.RomSize, CoffTimeStamp()));
  DiscardCoffFiles();
}

pid_t SpawnDetachedProgram(const std::string& programFile, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string argv0 = programFile;
  char* argv[] = {argv0.data(), nullptr};
  pid_t pid = -1;
  const int result = posix_spawn(&pid, programFile.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return -1;
  // The program runs on its own; this thread only collects its exit so that no zombie stays.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return pid;
}

void StartRunEndPrograms() {
  const std::string folder = ProjectFolder();
  for (std::string name : AssemblerPass.RunEndList) {
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
    name = Cp1252ToUtf8(name); // written in a Windows-1252 line, held by the file system as UTF-8
    const std::string file = ResolveRunFile(name, folder);
    if (file.empty()) {
      ShowAsmLine("Warning: Run file \"" + name + "\" not found.");
      continue;
    }
    ShowAsmLine("Running after merge " + name);
    WindowServices().ProcessPendingEvents();
    if (SpawnDetachedProgram(file, folder) < 0) ShowAsmLine("Warning: Run file \"" + name + "\" could not be started.");
  }
}
