#include "platform/file_names.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string exeDirOverride;
std::string exeDirCache;

// The folder listings read while a lookup scope is open. A build looks up the same few names
// pass after pass (library modules under several spellings, their intermediate files), and
// reading a folder for each costs more than the rest of a small build. A listing is read again
// when its folder's modification time moved (another program changed it) and dropped whenever
// this program creates, renames or removes a file (NoteFolderChanged).
struct TFolderListing {
  int64_t ModifiedNs = 0;
  std::vector<std::string> Names;  // in the order the folder lists them
};
struct TFolderListingCache {
  int OpenScopes = 0;
  std::map<std::string, TFolderListing> Listings;
};
TFolderListingCache ListingCache;

int64_t ModifiedNs(const struct stat& info) {
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The names in `folder`, from the cache while it is valid; null when the folder cannot be read.
const std::vector<std::string>* CachedListing(const fs::path& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0)
    return nullptr;
  TFolderListing& listing = ListingCache.Listings[folder.string()];
  if (!listing.Names.empty() && listing.ModifiedNs == ModifiedNs(info))
    return &listing.Names;
  listing.Names.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    ListingCache.Listings.erase(folder.string());
    return nullptr;
  }
  for (const auto& entry : it)
    listing.Names.push_back(entry.path().filename().string());
  listing.ModifiedNs = ModifiedNs(info);
  return &listing.Names;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; an exact match wins.
bool FindEntryAnyCase(const fs::path& folder, const std::string& name, std::string& found) {
  std::error_code ec;
  const fs::path exact = folder / name;
  if (fs::exists(fs::symlink_status(exact, ec)) && !ec) {
    found = name;
    return true;
  }
  const fs::path searched = folder.empty() ? fs::path(".") : folder;
  if (ListingCache.OpenScopes > 0) {
    const std::vector<std::string>* names = CachedListing(searched);
    if (names == nullptr)
      return false;
    for (const std::string& candidate : *names) {
      if (SameText(candidate, name)) {
        found = candidate;
        return true;
      }
    }
    return false;
  }
  fs::directory_iterator it(searched, ec);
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

// `norm` as ResolveFileName spells a path whose every component exists as written: the
// components joined by single separators.
std::string JoinedComponents(const std::string& norm) {
  std::string result;
  result.reserve(norm.size());
  for (size_t i = 0; i < norm.size(); ++i)
    if (norm[i] != '/' || i == 0 || norm[i - 1] != '/')
      result += norm[i];
  return result;
}
} // namespace

TFileNameLookupScope::TFileNameLookupScope() { ++ListingCache.OpenScopes; }

TFileNameLookupScope::~TFileNameLookupScope() {
  if (--ListingCache.OpenScopes == 0)
    ListingCache.Listings.clear();
}

void NoteFolderChanged() { ListingCache.Listings.clear(); }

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
  // Nearly every name asked for exists as written: one look settles it.
  struct stat info {};
  if (lstat(norm.c_str(), &info) == 0)
    return JoinedComponents(norm);
  std::string result;
  size_t pos = 0;
  if (norm[0] == '/') {
    result = "/";
    pos = 1;
  }
  // The folders that lead to it mostly do: the search in other cases starts below the deepest
  // folder that exists as written.
  for (size_t cut = norm.rfind('/'); cut != std::string::npos && cut > 0; cut = norm.rfind('/', cut - 1)) {
    const std::string folder = norm.substr(0, cut);
    if (lstat(folder.c_str(), &info) == 0) {
      result = JoinedComponents(folder);
      if (result.back() != '/')
        result += '/';
      pos = cut + 1;
      break;
    }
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

std::string NonFileKind(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(ResolveFileName(path), ec);
  switch (status.type()) {
  case fs::file_type::not_found:
  case fs::file_type::none:
  case fs::file_type::regular:
    return "";
  case fs::file_type::directory:
    return "a folder";
  case fs::file_type::fifo:
    return "a pipe";
  case fs::file_type::socket:
    return "a socket";
  case fs::file_type::block:
  case fs::file_type::character:
    return "a device";
  default:
    return "an entry of an unknown kind";
  }
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(ResolveFileName(path), ec);
}

void ForceDirectories(const std::string& path) {
  std::error_code ec;
  // Folders that exist already change nothing (the build asks for its folders module by module).
  if (fs::create_directories(ResolveFileName(path), ec))
    NoteFolderChanged();
}

bool DeleteFileAnyCase(const std::string& path) {
  if (!FileExists(path))
    return false;
  std::error_code ec;
  const bool removed = fs::remove(ResolveFileName(path), ec);
  NoteFolderChanged();
  return removed;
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
  return IncludeTrailingSeparator(base) + ProgramFolderName + "/";
}
