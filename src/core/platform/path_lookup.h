#pragma once

#include <memory>
#include <string>

namespace hexlor {

// The program writes paths the Windows way, with "\" between folders. These turn such a
// path into one the file system understands.

// Replaces every "\" with the native separator (on Windows, every "/" with "\").
std::string NativePath(const std::string& windowsPath);

// The native path of name inside folder: folder, the platform's separator (unless folder
// already ends with one), name. Folders the user sees are built this way.
std::string JoinNativePath(const std::string& folder, const std::string& name);

// Finds existing files and folders for "\"-separated paths: each component is taken with its
// exact letter case when the folder holds it, otherwise the first entry of the folder whose
// name matches without regard to ASCII letter case (game folders copied from Windows keep
// their original letter case). On Windows the file system itself ignores letter case the
// Windows way: a path is found when it exists, and nothing is listed or kept.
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
  explicit PathIndex(bool probeFirst = false);
  ~PathIndex();
  PathIndex(const PathIndex&) = delete;
  PathIndex& operator=(const PathIndex&) = delete;

  // True with the native path in found when every component was found (a component inside a
  // folder that cannot be listed is taken as it is); otherwise false, with the exact native
  // path, which does not exist, in found.
  bool Find(const std::string& windowsPath, std::string& found);
  // Find for root + "\" + relativePath, where the root folder is found once (the folders on
  // its way are listed only when its exact name is not there) and then kept: only the
  // folders inside it are listed and kept.
  bool Find(const std::string& root, const std::string& relativePath, std::string& found);
  // Drops the listing of a folder, so that the next lookup in it lists it again.
  void Forget(const std::string& folder);

 private:
  // The folders listed and the roots found, where the file system needs them.
  struct Listings;
  std::unique_ptr<Listings> listings_;
};

// PathIndex::Find for one path, probing exact names first and keeping no listings: the found
// path, or the exact native path when nothing matches.
std::string FindPathIgnoringCase(const std::string& windowsPath);

}  // namespace hexlor
