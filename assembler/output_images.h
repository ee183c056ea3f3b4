#pragma once
// The files a successful build leaves for device programmers and other tools: the EEPROM HEX
// image, the raw ROM image and its Intel HEX form, the COFF debug file when COFFEnabled is set;
// then the programs queued by RUNEND start.
//
// An image that cannot be written raises EFileError (or EHexFileError) naming the file, after
// the images this call already wrote have been removed again: the build's driver catches it,
// reports the build as failed with that text and writes nothing further.

#include <cstdint>
#include <string>
#include <sys/types.h>

// Called once after a build without errors: the EEPROM images (HEX as OutputFileName + "E2R.HEX",
// raw as project name + ".E2R"; only when the sources define EEPROM data), the ROM image, the
// HEX image, the COFF file (project name + ".COF"), then the RUNEND programs.
void CreateOutputs();
// Converts the ROM image file into the HEX image file.
void RomToHex();
// Writes the COFF file from the code image and the records of the final pass (coff_file.h),
// which are dropped afterwards.
void SaveCoffFile(const std::string& fileName);

// The EEPROM bytes 0..E2RomSize-1 as Intel HEX (extended segment records) and as a raw file.
void SaveE2RomHex(const std::string& fileName);
void SaveE2RomRaw(const std::string& fileName);

// Starts the programs of AssemblerPass.RunEndList in the project folder, one after another,
// without waiting for them.
void StartRunEndPrograms();
// Starts one program file directly (no shell) with `folder` as its working folder; the child
// is reaped when it ends. Returns its process id, or -1 when it could not be started.
pid_t SpawnDetachedProgram(const std::string& programFile, const std::string& folder);
