#include "core/platform/path_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace hexlor {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

// The name of an entry of folder that equals name without regard to ASCII letter case.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name,
                           std::string& found) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool matched = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      matched = true;
      break;
    }
  }
  ::closedir(dir);
  return matched;
}

}  // namespace

std::string NativePath(const std::string& windowsPath) {
  std::string native = windowsPath;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string JoinNativePath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FindPathIgnoringCase(const std::string& windowsPath) {
  const std::string exact = NativePath(windowsPath);
  if (exact.empty() || Exists(exact)) return exact;

  // Components after the first are looked up in the folder found so far; an empty folder
  // text after the first component is the root of an absolute path.
  const std::vector<std::string> parts = SplitComponents(exact);
  std::string current;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const std::string prefix = i == 0 ? "" : current + "/";
    if (part.empty() || part == "." || part == ".." || Exists(prefix + part)) {
      current = prefix + part;
      continue;
    }
    const std::string folder = i == 0 ? "." : current.empty() ? "/" : current;
    std::string match;
    if (!FindEntryIgnoringCase(folder, part, match)) return exact;
    current = prefix + match;
  }
  return current;
}

}  // namespace hexlor
