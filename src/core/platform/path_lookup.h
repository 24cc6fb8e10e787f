#pragma once

#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hexlor {

// The program writes paths the Windows way, with "\" between folders. These turn such a
// path into one the file system understands.

// Replaces every "\" with the native separator.
std::string NativePath(const std::string& windowsPath);

// The native path of name inside folder: folder, the platform's separator (unless folder
// already ends with one), name. Folders the user sees are built this way.
std::string JoinNativePath(const std::string& folder, const std::string& name);

// Finds existing files and folders for "\"-separated paths: each component is taken with its
// exact letter case when the folder holds it, otherwise the first entry of the folder whose
// name matches without regard to ASCII letter case (game folders copied from Windows keep
// their original letter case).
//
// Each folder is listed once and its listing kept, so looking up many files of the same
// folders (a map open reads hundreds of loose files) lists no folder twice. A name that a
// listing lacks has the folder listed again when the folder has changed since (a file was
// added, removed or renamed), and while its last change is too recent for its time stamp to
// tell a later change apart.
class PathIndex {
 public:
  // probeFirst: a folder is listed only when a name is not there in its exact letter case,
  // which suits a lookup or two (a listing then costs more than a probe).
  explicit PathIndex(bool probeFirst = false) : probeFirst_(probeFirst) {}

  // True with the native path in found when every component was found (a component inside a
  // folder that cannot be listed is taken as it is); otherwise false, with the exact native
  // path, which does not exist, in found.
  bool Find(const std::string& windowsPath, std::string& found);
  // Find for root + "\" + relativePath, where the root folder is found once (the folders on
  // its way are listed only when its exact name is not there) and then kept: only the
  // folders inside it are listed and kept.
  bool Find(const std::string& root, const std::string& relativePath, std::string& found);
  // Drops the listing of a folder, so that the next lookup in it lists it again.
  void Forget(const std::string& folder) { folders_.erase(folder); }

 private:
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

  bool probeFirst_;
  std::unordered_map<std::string, Listing> folders_;
  std::unordered_map<std::string, std::string> roots_;  // each root found, by its own text
};

// PathIndex::Find for one path, probing exact names first and keeping no listings: the found
// path, or the exact native path when nothing matches.
std::string FindPathIgnoringCase(const std::string& windowsPath);

}  // namespace hexlor
