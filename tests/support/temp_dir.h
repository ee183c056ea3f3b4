#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end.

#include <string>

class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  // The folder with a trailing separator.
  const std::string& Path() const { return path_; }
  // Path() + relative name.
  std::string operator/(const std::string& name) const { return path_ + name; }
  // Writes text exactly as given (no line-end conversion); creates sub-folders.
  void Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;

private:
  std::string path_;
};

// Reads a whole file as bytes ("" plus a test failure when it cannot be read).
std::string ReadFileBytes(const std::string& fileName);
