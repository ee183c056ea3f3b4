#pragma once
// What the compile of a unit depended on: the device file it was compiled for (its name and a
// fingerprint of its contents), the project options that change the code it wrote, and every
// file it read (its source, include files and the interface files of the units it uses), each
// with its size and a fingerprint of its bytes. The compiler keeps it as comment lines after the
// END of the unit's assembly text, where the assembler never reads; a build reads it back before it
// links the module and refuses a module whose files no longer hold what its compile read.
//
// Contents rather than modification times decide: a file written again in the same instant as
// the compile, or copied with an older time, is judged by what it holds, and a file saved
// unchanged does not ask for a compile.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/globals.h"
#include "platform/text_file.h"

enum class TRecordedKind : uint8_t { Source, Include, Interface };

struct TRecordedFile {
  TRecordedKind Kind = TRecordedKind::Source;
  std::string Path; // as the compile opened it, a full name
  uint64_t Size = 0;
  uint64_t Fingerprint = 0;
};

struct TCompileRecord {
  std::vector<TRecordedFile> Files; // the source first
  bool DeviceRead = false;          // the device file below was read
  uint64_t DeviceSize = 0;
  uint64_t DeviceFingerprint = 0;
};

// FNV-1a over the bytes.
uint64_t ContentFingerprint(std::string_view bytes);

// Adds the file, with the bytes the compile read from it, to the record; an interface file
// (".QBI") counts as one, any other file after the first as an include file.
void NoteFileRead(TCompileRecord& record, const std::string& path, std::string_view bytes);

// Notes the contents of the device definition file the compile read.
void NoteDeviceRead(TCompileRecord& record, std::string_view bytes);

// The project options that change the code the compiler writes, by their project-file keys,
// those of `options` that are set ("HasMult NoConst"), in a fixed order.
std::string CodeOptionsText(const TOptionFlags& options);

// The comment lines that keep the record in the assembly text `asmFileName`, for the device file
// `deviceFile` and the project options `options`; the files are named relative to the assembly
// text's folder, so a project folder moved or copied as a whole keeps its records.
TTextLines CompileRecordLines(const TCompileRecord& record, const std::string& asmFileName,
                              const std::string& deviceFile, const TOptionFlags& options);

// Why the compiled module `asmFileName` must be compiled again before a build for the device file
// `deviceFile` (the file the build reads, a full name) with the project options `options` may
// link it ("compile UA.pas: its source changed after its compile"), or "" when it may be
// linked. `trailingComments` are the comment lines at the end of its text, where the record
// stands. A module without a record and without a Pascal source beside it (a hand-written
// module) is linked as it is; one without a record that has a source beside it (compiled by a
// version that wrote none) is refused only when the source is newer than its assembly text. A
// recorded file that is gone is not held against the module: a unit given as its compiled files
// alone is linked, as long as it was compiled for the project's device and options. A record
// written before the device file's contents and the options were kept in it is judged on what it
// holds: its files and the device's name.
std::string StaleModuleReason(const std::string& asmFileName, const TTextLines& trailingComments,
                              const std::string& deviceFile, const TOptionFlags& options);
