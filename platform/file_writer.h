#pragma once
// Whole-or-nothing file writes. Every file the system writes goes first to a new file in the
// target's folder, which takes the target's name only once it is complete: a full disk, a
// failed write or a crash leaves the old file as it was and no half-written one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The new contents of one file, written piece by piece to a temporary file beside it (found in
// any case) and given its name by Finish. With `durable` the contents reach the disk before they
// replace the old file (for files that hold the user's own settings). A target that exists but
// may not be written (read-only) is refused like a failed write. Every failure raises
// EFileError naming the file; an unfinished writer removes its temporary file.
class TWholeFileWriter {
public:
  // What becomes of a target whose new contents are the bytes it holds already.
  enum class TSameContents { Replace, Keep };
  // With TSameContents::Keep (for a file that is written again and again with the same bytes,
  // such as an intermediate module assembled anew), the pieces are first compared with the
  // target, and only a difference starts the temporary file: a target found the same is left
  // as it is, its time included, and replacing it costs nothing. Outside a file batch only.
  explicit TWholeFileWriter(const std::string& fileName, bool durable = false,
                            TSameContents same = TSameContents::Replace);
  ~TWholeFileWriter();
  TWholeFileWriter(const TWholeFileWriter&) = delete;
  TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;
  void Write(std::string_view piece);
  void Finish();

private:
  [[noreturn]] void Fail();
  // Leaves the comparison: the temporary file gets the bytes found the same so far.
  void StartWriting();

  std::string fileName_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool durable_;
  bool fault_;
  bool exists_ = false;
  unsigned oldMode_ = 0;
  unsigned oldOwner_ = 0;
  unsigned oldGroup_ = 0;
  int sameFd_ = -1;       // the target, read while the pieces are the same as its bytes
  uint64_t sameBytes_ = 0;
  std::string sameBuffer_;
};

// The bytes as the whole new contents of fileName, through a TWholeFileWriter.
void WriteFileWhole(const std::string& fileName, std::string_view bytes, bool durable = false);

// A group of files that replace their old versions together. While one is open, every file
// written waits under a temporary name; Commit gives them all their names, and a batch closed
// without Commit removes them, so the old files stay as they were. Reading a file that waits in
// the batch reads its new contents. A batch opened while another is open joins it: only the
// outer one ends it.
class TFileBatch {
public:
  TFileBatch();
  ~TFileBatch();
  TFileBatch(const TFileBatch&) = delete;
  TFileBatch& operator=(const TFileBatch&) = delete;
  // Renames every waiting file over its target, in the order written; raises EFileError when
  // one cannot take its name (the rest are removed).
  void Commit();

private:
  bool owner_;
};

// The temporary file holding a waiting file's new contents, or "" when none waits.
std::string PendingFileFor(const std::string& fileName);

// Tests only: when set and true for a file name, writing that file fails part-way as on a full
// disk.
extern std::function<bool(const std::string& fileName)> WriteFaultForTests;
