#pragma once
// Raw and Intel HEX images of a byte buffer. The ROM image goes through this class on its way to
// the HEX file; device programmers and other tools read what it writes.

#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

// A HEX or raw file that does not fit the buffer or breaks the record format.
class EHexFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class THexFile {
public:
  std::string FileName;  // the file that the methods read or write
  uint8_t FillByte = 0;  // put into every byte of the buffer before loading
  int32_t Databits = 0;  // after LoadBIN: bytes read - 1

  // Writes every byte of data to FileName as Intel HEX: 16-byte data records, an extended
  // linear address record before each further 64 KB, then the end record.
  void SaveHEX(std::span<const uint8_t> data);
  // Reads the raw file FileName into data from index 0 (the rest keeps FillByte).
  void LoadBIN(std::span<uint8_t> data);
  void SaveBIN(std::span<const uint8_t> data);
  // Reads an Intel HEX file into data (the rest keeps FillByte).
  void LoadHEX(std::span<uint8_t> data);
};

// Copies the file srcFileName to the end of dest; returns its size in bytes.
int32_t AppendFile(std::ostream& dest, const std::string& srcFileName);

// The types of Intel HEX records.
enum class THexRecordType : uint8_t {
  Data = 0,
  EndOfFile = 1,
  ExtendedSegmentAddress = 2,
  StartSegmentAddress = 3,
  ExtendedLinearAddress = 4,
  StartLinearAddress = 5,
};

// One Intel HEX record: ":", count, address, type, data, checksum, upper-case digits.
std::string HexRecord(THexRecordType recordType, uint16_t address, std::span<const uint8_t> data);
