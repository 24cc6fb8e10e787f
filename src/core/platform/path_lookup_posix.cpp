// Path lookup on POSIX systems, whose file systems mostly tell letter cases apart: folders
// are listed and their names matched without regard to letter case.
#include "core/platform/path_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hexlor {
namespace {

// File systems with the coarsest time stamps (FAT) count modification times in steps of two
// seconds: a folder changed less than this before it was listed may change again without its
// time stamp moving.
constexpr std::time_t kTimeStampStep = 2;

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

std::string FoldCase(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

bool ModificationTime(const std::string& folder, timespec& changed) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  changed = info.st_mtim;
  return true;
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

struct PathIndex::Listings {
  struct Listing {
    bool readable = false;
    // Each name folded to lower case, with the first name that folds to it; the names that
    // fold to the same as an earlier one (a folder holding "Box" and "box") are kept apart.
    std::unordered_map<std::string, std::string> folded;
    std::unordered_set<std::string> laterNames;
    timespec changed{};  // the folder's modification time when it was listed
    timespec listedAt{};
  };

  // Looks up parts one after another, the first inside the folder current ("" for the
  // current folder); false (found untouched) when one is missing.
  bool FindFrom(std::string current, const std::vector<std::string>& parts, std::string& found);
  // The entry of folder that name means, in match; false when there is none.
  bool Match(const std::string& folder, const std::string& name, std::string& match);
  static bool Matches(const Listing& listing, const std::string& name, std::string& match);
  static Listing List(const std::string& folder);
  static bool Stale(const std::string& folder, const Listing& listing);

  bool probeFirst = false;
  std::unordered_map<std::string, Listing> folders;
  std::unordered_map<std::string, std::string> roots;  // each root found, by its own text
};

PathIndex::Listings::Listing PathIndex::Listings::List(const std::string& folder) {
  Listing listing;
  ::clock_gettime(CLOCK_REALTIME, &listing.listedAt);
  // Taken before the entries are read: a change while they are read makes the listing stale.
  if (!ModificationTime(folder, listing.changed)) return listing;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return listing;
  listing.readable = true;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    auto [place, first] = listing.folded.try_emplace(FoldCase(name), name);
    if (!first) listing.laterNames.insert(std::move(name));
  }
  ::closedir(dir);
  return listing;
}

bool PathIndex::Listings::Stale(const std::string& folder, const Listing& listing) {
  timespec now{};
  if (!ModificationTime(folder, now)) return true;
  return now.tv_sec != listing.changed.tv_sec || now.tv_nsec != listing.changed.tv_nsec ||
         listing.listedAt.tv_sec - listing.changed.tv_sec < kTimeStampStep;
}

bool PathIndex::Listings::Matches(const Listing& listing, const std::string& name,
                                  std::string& match) {
  auto folded = listing.folded.find(FoldCase(name));
  if (folded == listing.folded.end()) return false;
  const bool exact = folded->second == name || listing.laterNames.count(name) != 0;
  match = exact ? name : folded->second;
  return true;
}

bool PathIndex::Listings::Match(const std::string& folder, const std::string& name,
                                std::string& match) {
  auto it = folders.find(folder);
  if (it == folders.end()) {
    struct stat info {};
    if (probeFirst && ::stat(JoinNativePath(folder, name).c_str(), &info) == 0) {
      match = name;
      return true;
    }
    it = folders.emplace(folder, List(folder)).first;
  }
  if (!it->second.readable) {
    // A folder that can be entered but not listed: only the exact name can be tried.
    match = name;
    return true;
  }
  if (Matches(it->second, name, match)) return true;
  if (!Stale(folder, it->second)) return false;
  it->second = List(folder);
  return Matches(it->second, name, match);
}

bool PathIndex::Listings::FindFrom(std::string current, const std::vector<std::string>& parts,
                                   std::string& found) {
  // Each component is looked up in the folder found so far: the current folder before the
  // first component of a relative path; an empty first component is the root of an
  // absolute path.
  for (const std::string& part : parts) {
    std::string match = part;
    if (!part.empty() && part != "." && part != ".." &&
        !Match(current.empty() ? "." : current, part, match)) {
      return false;
    }
    if (current.empty()) {
      current = part.empty() ? "/" : match;
    } else {
      current += (current == "/" ? "" : "/") + match;
    }
  }
  found = std::move(current);
  return true;
}

PathIndex::PathIndex(bool probeFirst) : listings_(std::make_unique<Listings>()) {
  listings_->probeFirst = probeFirst;
}

PathIndex::~PathIndex() = default;

void PathIndex::Forget(const std::string& folder) { listings_->folders.erase(folder); }

bool PathIndex::Find(const std::string& windowsPath, std::string& found) {
  found = NativePath(windowsPath);
  return !found.empty() && listings_->FindFrom("", SplitComponents(found), found);
}

bool PathIndex::Find(const std::string& root, const std::string& relativePath,
                     std::string& found) {
  if (root.empty()) return Find("\\" + relativePath, found);
  auto& roots = listings_->roots;
  auto it = roots.find(root);
  if (it == roots.end()) {
    // The root is found once, probing its exact name first (its folders are seldom listed
    // again); a root that is not there is looked for again next time.
    std::string folder;
    if (PathIndex(true).Find(root, folder)) it = roots.emplace(root, folder).first;
  }
  found = NativePath(root + "\\" + relativePath);
  return it != roots.end() &&
         listings_->FindFrom(it->second, SplitComponents(NativePath(relativePath)), found);
}

std::string FindPathIgnoringCase(const std::string& windowsPath) {
  std::string found;
  PathIndex(true).Find(windowsPath, found);
  return found;
}

}  // namespace hexlor
