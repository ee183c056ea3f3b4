#include "platform/file_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string exeDirOverride;
std::string exeDirCache;

// The entry of `folder` whose name equals `name` ignoring ASCII case; an exact match wins.
bool FindEntryAnyCase(const fs::path& folder, const std::string& name, std::string& found) {
  std::error_code ec;
  const fs::path exact = folder / name;
  if (fs::exists(fs::symlink_status(exact, ec)) && !ec) {
    found = name;
    return true;
  }
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec)
    return false;
  for (const auto& entry : it) {
    const std::string candidate = entry.path().filename().string();
    if (SameText(candidate, name)) {
      found = candidate;
      return true;
    }
  }
  return false;
}
} // namespace

std::string NormalizeSeparators(const std::string& path) {
  std::string out = path;
  for (auto& c : out)
    if (c == '\\')
      c = '/';
  return out;
}

std::string ResolveFileName(const std::string& path) {
  const std::string norm = NormalizeSeparators(path);
  if (norm.empty())
    return norm;
  std::string result;
  size_t pos = 0;
  if (norm[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= norm.size()) {
    size_t next = norm.find('/', pos);
    if (next == std::string::npos)
      next = norm.size();
    const std::string part = norm.substr(pos, next - pos);
    const bool last = next >= norm.size();
    if (!part.empty()) {
      std::string found = part;
      if (resolving && part != "." && part != "..") {
        const fs::path folder = result.empty() ? fs::path(".") : fs::path(result);
        if (!FindEntryAnyCase(folder, part, found)) {
          found = part;
          resolving = false;
        }
      }
      result += found;
      if (!last)
        result += '/';
    } else if (!last && !result.empty() && result.back() != '/') {
      result += '/';
    }
    pos = next + 1;
  }
  return result;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(ResolveFileName(path), ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(ResolveFileName(path), ec);
}

void ForceDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(ResolveFileName(path), ec);
}

bool DeleteFileAnyCase(const std::string& path) {
  if (!FileExists(path))
    return false;
  std::error_code ec;
  return fs::remove(ResolveFileName(path), ec);
}

std::string ExtractFilePath(const std::string& fileName) {
  const size_t sep = fileName.find_last_of("/\\");
  return sep == std::string::npos ? std::string() : fileName.substr(0, sep + 1);
}

std::string ExtractFileName(const std::string& fileName) {
  const size_t sep = fileName.find_last_of("/\\");
  return sep == std::string::npos ? fileName : fileName.substr(sep + 1);
}

std::string ExtractFileExt(const std::string& fileName) {
  const size_t dot = fileName.find_last_of("./\\");
  if (dot == std::string::npos || fileName[dot] != '.')
    return std::string();
  return fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& newExt) {
  const size_t dot = fileName.find_last_of("./\\");
  if (dot == std::string::npos || fileName[dot] != '.')
    return fileName + newExt;
  return fileName.substr(0, dot) + newExt;
}

std::string IncludeTrailingSeparator(const std::string& folder) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
    return folder;
  return folder + '/';
}

std::string ExpandFileName(const std::string& fileName) {
  std::error_code ec;
  const fs::path p = fs::absolute(NormalizeSeparators(fileName), ec);
  return ec ? fileName : p.lexically_normal().string();
}

std::string UpperCase(const std::string& text) {
  std::string out = text;
  for (auto& c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerCase(const std::string& text) {
  std::string out = text;
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z')
      x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z')
      y = static_cast<char>(y - 'a' + 'A');
    if (x != y)
      return false;
  }
  return true;
}

const std::string& ExeDir() {
  if (!exeDirOverride.empty())
    return exeDirOverride;
  if (exeDirCache.empty()) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    exeDirCache = IncludeTrailingSeparator(ec ? fs::current_path().string() : exe.parent_path().string());
  }
  return exeDirCache;
}

void SetExeDir(const std::string& folder) {
  exeDirOverride = folder.empty() ? std::string() : IncludeTrailingSeparator(folder);
}

std::string UserCacheDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      const passwd* user = getpwuid(geteuid());
      home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/tmp";
    }
    base = IncludeTrailingSeparator(home) + ".cache";
  }
  return IncludeTrailingSeparator(base) + "quillon-avr/";
}
