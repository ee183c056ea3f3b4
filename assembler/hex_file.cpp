/*
 * Turns byte buffers into Intel HEX or raw binary files and reads them back. SaveHEX builds each
 * record in place with AppendHexRecord and hands the text to a TWholeFileWriter in chunks. LoadHEX
 * splits each line into bytes, checks the length and checksum, and places data records at a base
 * address that the extended address records set. LoadBIN and LoadHEX both fill the whole buffer
 * with FillByte first, so bytes the file never names keep it. Every refusal throws EHexFileError.
 */
#include "assembler/hex_file.h"

#include "platform/file_writer.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Checked by CheckSaveSize for both SaveHEX and SaveBIN. SaveHEX checks before it opens the
// writer.
constexpr size_t kMaxSaveBytes = 0xA00000; // 10 MB
// LoadBIN copies this many bytes at a time and lets the window process pending events between
// steps.
constexpr size_t kBytesBetweenEvents = 4096;

void CheckSaveSize(size_t count) {
  if (count <= kMaxSaveBytes) return;
  char hex[24];
  // The count goes into the message as 8 hex digits: 0xA00001 bytes reads "00A00001".
  std::snprintf(hex, sizeof hex, "%08zX", count);
  throw EHexFileError(std::string("Too many bytes to save (") + hex + "). Max allowed is 10 Mbytes)");
}

[[noreturn]] void ThrowFormatError(const std::string& fileName, const char* what, int line, int position) {
  std::string text = "There is an error in the file " + fileName + " :\n" + what + " at line " +
                     std::to_string(line);
  if (position > 0)
    text += " position " + std::to_string(position) + "\nData was discarded";
  else
    text += "\nData was discarded.";
  throw EHexFileError(text);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendHexRecord(std::string& out, THexRecordType recordType, uint16_t address,
                     std::span<const uint8_t> data) {
  static const char digits[] = "0123456789ABCDEF";
  // Placed with one size step: a program's HEX file is thousands of these.
  const size_t base = out.size();
  // The 11 fixed characters are ":" plus 2 digits each for the count, the type and the sum, and 4
  // for the address. A full 16-byte record takes 43 characters.
  out.resize(base + 11 + 2 * data.size());  // ":", count, address, type, data, sum
  char* p = out.data() + base;
  *p++ = ':';
  uint8_t sum = 0;
  auto put = [&](uint8_t b) {
    *p++ = digits[b >> 4];
    *p++ = digits[b & 15];
    sum = static_cast<uint8_t>(sum + b);
  };
  put(static_cast<uint8_t>(data.size()));
  put(static_cast<uint8_t>(address >> 8));
  put(static_cast<uint8_t>(address & 0xFF));
  put(static_cast<uint8_t>(recordType));
  for (uint8_t b : data) put(b);
  // The checksum is the two's complement of the byte sum, so all of a record's bytes, sum
  // included, add to 0 mod 256, which LoadHEX checks. The end record's bytes 00 00 00 01 sum to 1,
  // giving FF as in ":00000001FF".
  put(static_cast<uint8_t>(-sum));
}

} // namespace

std::string HexRecord(THexRecordType recordType, uint16_t address, std::span<const uint8_t> data) {
  std::string text;
  AppendHexRecord(text, recordType, address, data);
  return text;
}

void THexFile::SaveHEX(std::span<const uint8_t> data) {
  const size_t count = data.size();
  CheckSaveSize(count);
  // The records are made in place in one buffer of moderate size, each ended by CR LF as a text
  // file's lines are.
  constexpr size_t ChunkSize = 1 << 16;
  TWholeFileWriter writer(FileName);
  std::string chunk;
  chunk.reserve(ChunkSize + 64);
  const auto add = [&](THexRecordType recordType, uint16_t address, std::span<const uint8_t> bytes) {
    AppendHexRecord(chunk, recordType, address, bytes);
    chunk += "\r\n";
    // The reserve of ChunkSize + 64 holds the one record of at most 45 characters that can carry
    // the chunk past ChunkSize.
    if (chunk.size() >= ChunkSize) {
      writer.Write(chunk);
      chunk.clear();
    }
  };
  size_t segment = 0;
  // Rows of 16 bytes; the last row holds the 1 to 16 bytes left (none when the buffer is empty).
  const size_t lastRow = count == 0 ? 0 : (count - 1) / 16;
  for (size_t row = 0; row <= lastRow; ++row) {
    // 4096 rows of 16 bytes make 64 KB, so rowSegment is the upper 16 address bits. Row 4096
    // starts at 0x10000, giving segment 1 and payload 00 01. Segment 0 gets no record, since the
    // reader's base starts at 0.
    const size_t rowSegment = row / 4096;
    if (rowSegment > 0 && rowSegment != segment) {
      segment = rowSegment;
      const uint8_t upper[2] = {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment)};
      add(THexRecordType::ExtendedLinearAddress, 0, upper);
    }
    const size_t start = row * 16;
    const size_t length = row < lastRow ? 16 : count - start;
    // The record address is the offset within the segment: row 4097 starts at 0x10010 and is
    // written as 0x0010.
    add(THexRecordType::Data, static_cast<uint16_t>(start - 65536 * segment), data.subspan(start, length));
  }
  // The end record is appended directly, and this Write flushes whatever the chunk holds, however
  // short.
  chunk += ":00000001FF\r\n";
  writer.Write(chunk);
  writer.Finish();
}

void THexFile::LoadBIN(std::span<uint8_t> data) {
  const std::vector<uint8_t> bytes = LoadBinaryFile(FileName);
  // The size is checked before the fill, so a file that is too large leaves data untouched.
  if (bytes.size() > data.size()) throw EHexFileError("The file is too large. Data was discarded.");
  std::fill(data.begin(), data.end(), FillByte);
  for (size_t i = 0; i < bytes.size(); i += kBytesBetweenEvents) {
    const size_t end = std::min(bytes.size(), i + kBytesBetweenEvents);
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.begin() + static_cast<std::ptrdiff_t>(end),
              data.begin() + static_cast<std::ptrdiff_t>(i));
    WindowServices().ProcessPendingEvents();
  }
  // An empty file gives -1.
  Databits = static_cast<int32_t>(bytes.size()) - 1;
}

void THexFile::SaveBIN(std::span<const uint8_t> data) {
  CheckSaveSize(data.size());
  SaveBinaryFile(FileName, data.data(), data.size());
}

void THexFile::LoadHEX(std::span<uint8_t> data) {
  const TTextLines lines = LoadTextFile(FileName);
  std::fill(data.begin(), data.end(), FillByte);
  uint32_t base = 0;
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string& text = lines[index];
    const int lineNumber = static_cast<int>(index) + 1;
    if (text.empty()) continue;
    if (text[0] != ':') ThrowFormatError(FileName, "[Invalid Record Marker]", lineNumber, 0);
    // Every character after the marker must be a hex digit; pairs form the record's bytes.
    std::vector<uint8_t> bytes;
    // Hex digit pairs are read from index 1. Reported positions are 1-based: a bad high digit is
    // reported at pos + 1, a bad or missing low digit at pos + 2. ":0" fails at position 3.
    for (size_t pos = 1; pos < text.size(); pos += 2) {
      const int high = HexDigit(text[pos]);
      const int low = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
      if (high < 0 || low < 0)
        ThrowFormatError(FileName, "[Invalid Data]", lineNumber, static_cast<int>(pos + (high < 0 ? 1 : 2)));
      bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    // The count byte must match the data bytes plus the 5 fixed ones: count, two address bytes,
    // type and checksum. ":10..." needs 21 bytes.
    if (bytes.size() < 5 || bytes.size() != static_cast<size_t>(bytes[0]) + 5)
      ThrowFormatError(FileName, "[Invalid Record Length]", lineNumber, 0);
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0) ThrowFormatError(FileName, "[Invalid Checksum]", lineNumber, 0);
    const uint8_t length = bytes[0];
    const uint16_t address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    const auto type = static_cast<THexRecordType>(bytes[3]);
    const uint8_t* payload = bytes.data() + 4;
    switch (type) {
    case THexRecordType::Data:
      for (uint8_t i = 0; i < length; ++i) {
        // The sum is done in 64 bits so base + address + i cannot wrap. A byte past the buffer
        // throws after the earlier bytes of the file were already stored.
        const uint64_t at = uint64_t{base} + address + i;
        if (at >= data.size()) throw EHexFileError("The file is too large. Data was discarded.");
        data[at] = payload[i];
      }
      break;
    case THexRecordType::EndOfFile:
      if (length != 0) ThrowFormatError(FileName, "[Invalid Record Length]", lineNumber, 0);
      if (address != 0) ThrowFormatError(FileName, "[Invalid Start Address]", lineNumber, 0);
      // Lines after the end record are never read. A file with no end record just ends the loop
      // without an error.
      return;
    case THexRecordType::ExtendedSegmentAddress:
    case THexRecordType::ExtendedLinearAddress: {
      // A segment address counts paragraphs of 16 bytes, a linear one the upper 16 address bits.
      const bool linear = type == THexRecordType::ExtendedLinearAddress;
      if (length != 2 || address != 0)
        throw EHexFileError(std::string("Invalid field for the Extended ") + (linear ? "Linear" : "Segment") +
                            " Address Record at line " + std::to_string(lineNumber));
      // Each record replaces the base. Segment payload 12 34 gives 0x12340; linear payload 00 01
      // gives 0x10000.
      base = static_cast<uint32_t>(payload[0] << 8 | payload[1]) << (linear ? 16 : 4);
      break;
    }
    case THexRecordType::StartSegmentAddress:
    case THexRecordType::StartLinearAddress:
      // Start addresses mean nothing to a memory image.
      if (length != 4) ThrowFormatError(FileName, "[Invalid Record Length]", lineNumber, 0);
      break;
    default:
      ThrowFormatError(FileName, "[Invalid Record Type]", lineNumber, 0);
    }
  }
}

int32_t AppendFile(std::ostream& dest, const std::string& srcFileName) {
  const std::vector<uint8_t> bytes = LoadBinaryFile(srcFileName);
  dest.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!dest) throw EFileError("Cannot write after appending", srcFileName);
  // The byte count is returned as int32_t.
  return static_cast<int32_t>(bytes.size());
}
