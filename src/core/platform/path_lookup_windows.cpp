// Path lookup on Windows, whose file systems ignore letter case themselves (with the
// system's own case table, accented letters too): a path is found when it exists.
#include "core/platform/path_lookup.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/utf16.h"

namespace hexlor {

std::string NativePath(const std::string& windowsPath) {
  std::string native = windowsPath;
  std::replace(native.begin(), native.end(), '/', '\\');
  return native;
}

std::string JoinNativePath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
  return folder + "\\" + name;
}

// Nothing is listed, so there is nothing to keep.
struct PathIndex::Listings {};

PathIndex::PathIndex(bool) {}

PathIndex::~PathIndex() = default;

void PathIndex::Forget(const std::string&) {}

bool PathIndex::Find(const std::string& windowsPath, std::string& found) {
  found = NativePath(windowsPath);
  return !found.empty() && ::GetFileAttributesW(Utf16(found).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PathIndex::Find(const std::string& root, const std::string& relativePath,
                     std::string& found) {
  return Find(root.empty() ? "\\" + relativePath : JoinNativePath(root, relativePath), found);
}

std::string FindPathIgnoringCase(const std::string& windowsPath) { return NativePath(windowsPath); }

}  // namespace hexlor
