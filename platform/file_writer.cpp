#include "platform/file_writer.h"

#include "platform/file_names.h"
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::function<bool(const std::string& fileName)> WriteFaultForTests;

namespace {

struct TPendingFile {
  std::string Target;
  std::string Temporary;
};

struct TFileBatchState {
  bool Open = false;
  std::vector<TPendingFile> Files;
};

TFileBatchState FileBatch;
std::atomic<unsigned> TemporaryCounter{0};

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  NoteFolderChanged();
}

void DiscardPending() {
  for (const TPendingFile& file : FileBatch.Files)
    RemoveQuietly(file.Temporary);
  FileBatch.Files.clear();
}

// The path the new contents replace: the existing file in any case, and through a symbolic
// link the file it points to (replacing the link itself would cut it off from its file).
std::string TargetPath(const std::string& fileName) {
  std::string target = ResolveFileName(fileName);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path real = fs::weakly_canonical(target, ec);
    if (!ec)
      target = real.string();
  }
  return target;
}

// The longest file name (without its folder) that file systems take.
constexpr size_t MaxNameBytes = 255;

// Raises the failure to write fileName; a name the file system refuses as too long is named so,
// as no other reason is needed for it.
[[noreturn]] void RaiseWriteError(const std::string& fileName, int error) {
  if (error == ENAMETOOLONG)
    throw EFileError("Cannot write to file", fileName, NameTooLongReason);
  throw EFileError("Cannot write to file", fileName);
}

// A new file beside `target` (in its folder, so that it can take the target's name at once),
// hidden and named after it; -1 with errno when none can be made. The target's name is cut so
// that the temporary name fits wherever the target's name fits.
int CreateTemporary(const std::string& target, std::string& temporary) {
  const std::string folder = ExtractFilePath(target);
  const std::string name = ExtractFileName(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix =
        "." + std::to_string(getpid()) + "-" + std::to_string(TemporaryCounter++) + ".tmp";
    const size_t room = MaxNameBytes - 1 - suffix.size();
    temporary = folder + "." + name.substr(0, std::min(name.size(), room)) + suffix;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int error = errno;
    NoteFolderChanged();
    errno = error;
    if (fd >= 0 || error != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

} // namespace

TWholeFileWriter::TWholeFileWriter(const std::string& fileName, bool durable, TSameContents same)
    : fileName_(fileName), target_(TargetPath(fileName)), durable_(durable),
      fault_(WriteFaultForTests && WriteFaultForTests(fileName)) {
  struct stat old {};
  exists_ = stat(target_.c_str(), &old) == 0;
  if (!exists_ && errno == ENAMETOOLONG)
    RaiseWriteError(fileName_, ENAMETOOLONG);
  // A file that nobody may write is read-only also for root, whom access() lets through: the
  // user marked it so to keep it.
  if (exists_ && (S_ISDIR(old.st_mode) || access(target_.c_str(), W_OK) != 0 ||
                  (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
    throw EFileError("Cannot write to file", fileName_);
  oldMode_ = old.st_mode & 07777;
  oldOwner_ = old.st_uid;
  oldGroup_ = old.st_gid;
  if (same == TSameContents::Keep && exists_ && S_ISREG(old.st_mode) && !fault_ && !FileBatch.Open) {
    sameFd_ = open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    if (sameFd_ >= 0)
      return;
  }
  fd_ = CreateTemporary(target_, temporary_);
  if (fd_ < 0)
    RaiseWriteError(fileName_, errno);
}

TWholeFileWriter::~TWholeFileWriter() {
  if (sameFd_ >= 0)
    close(sameFd_);
  if (fd_ >= 0)
    close(fd_);
  if (!temporary_.empty())
    RemoveQuietly(temporary_);
}

namespace {

// Reads up to `size` bytes of fd at `offset` into buffer (resized to what was read); false on
// a read error.
bool ReadAt(int fd, uint64_t offset, size_t size, std::string& buffer) {
  buffer.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, buffer.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    done += static_cast<size_t>(n);
  }
  buffer.resize(done);
  return true;
}

} // namespace

void TWholeFileWriter::StartWriting() {
  const int same = sameFd_;
  sameFd_ = -1;
  fd_ = CreateTemporary(target_, temporary_);
  if (fd_ < 0) {
    const int error = errno;
    close(same);
    RaiseWriteError(fileName_, error);
  }
  constexpr size_t Step = 1 << 16;
  for (uint64_t at = 0; at < sameBytes_; at += Step) {
    const size_t size = static_cast<size_t>(std::min<uint64_t>(Step, sameBytes_ - at));
    if (!ReadAt(same, at, size, sameBuffer_) || sameBuffer_.size() != size ||
        !WriteAll(fd_, sameBuffer_.data(), size)) {
      close(same);
      Fail();
    }
  }
  close(same);
  sameBuffer_ = std::string();
}

void TWholeFileWriter::Fail() {
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
  RemoveQuietly(temporary_);
  temporary_.clear();
  throw EFileError("Cannot write to file", fileName_);
}

void TWholeFileWriter::Write(std::string_view piece) {
  if (sameFd_ >= 0) {
    if (ReadAt(sameFd_, sameBytes_, piece.size(), sameBuffer_) && sameBuffer_ == piece) {
      sameBytes_ += piece.size();
      return;
    }
    StartWriting();
  }
  if (fault_) {
    // As a full disk: part of the bytes go out, then the write fails.
    WriteAll(fd_, piece.data(), piece.size() / 2);
    Fail();
  }
  if (!WriteAll(fd_, piece.data(), piece.size()))
    Fail();
}

void TWholeFileWriter::Finish() {
  if (sameFd_ >= 0) {
    // The same bytes, and no more of them in the target: nothing to replace.
    if (ReadAt(sameFd_, sameBytes_, 1, sameBuffer_) && sameBuffer_.empty()) {
      close(sameFd_);
      sameFd_ = -1;
      return;
    }
    StartWriting();
  }
  if (fault_)
    Fail();
  bool ok = true;
  if (exists_) {
    // The new file keeps the old one's permissions (and its owner, where that may be given).
    ok = fchmod(fd_, static_cast<mode_t>(oldMode_)) == 0;
    if (oldOwner_ != geteuid() || oldGroup_ != getegid())
      (void)!fchown(fd_, oldOwner_, oldGroup_);
  }
  if (ok && durable_)
    ok = fsync(fd_) == 0;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || !ok)
    Fail();
  std::string temporary;
  temporary.swap(temporary_);
  if (FileBatch.Open) {
    for (TPendingFile& file : FileBatch.Files) {
      if (file.Target == target_) {
        RemoveQuietly(file.Temporary);
        file.Temporary = temporary;
        return;
      }
    }
    FileBatch.Files.push_back({target_, temporary});
    return;
  }
  const int renamed = std::rename(temporary.c_str(), target_.c_str());
  const int error = errno;
  NoteFolderChanged();
  if (renamed != 0) {
    RemoveQuietly(temporary);
    RaiseWriteError(fileName_, error);
  }
}

void WriteFileWhole(const std::string& fileName, std::string_view bytes, bool durable) {
  TWholeFileWriter writer(fileName, durable);
  writer.Write(bytes);
  writer.Finish();
}

TFileBatch::TFileBatch() : owner_(!FileBatch.Open) { FileBatch.Open = true; }

TFileBatch::~TFileBatch() {
  if (!owner_)
    return;
  DiscardPending();
  FileBatch.Open = false;
}

void TFileBatch::Commit() {
  std::vector<TPendingFile> files;
  files.swap(FileBatch.Files);
  for (size_t i = 0; i < files.size(); ++i) {
    const int renamed = std::rename(files[i].Temporary.c_str(), files[i].Target.c_str());
    const int error = errno;
    NoteFolderChanged();
    if (renamed == 0)
      continue;
    for (size_t k = i; k < files.size(); ++k)
      RemoveQuietly(files[k].Temporary);
    RaiseWriteError(files[i].Target, error);
  }
}

std::string PendingFileFor(const std::string& fileName) {
  if (FileBatch.Files.empty())
    return std::string();
  const std::string target = TargetPath(fileName);
  for (const TPendingFile& file : FileBatch.Files)
    if (SameText(file.Target, target))
      return file.Temporary;
  return std::string();
}
