#pragma once

#include <string>

namespace hexlor {

// The program writes paths the Windows way, with "\" between folders. These turn such a
// path into one the file system understands.

// Replaces every "\" with the native separator.
std::string NativePath(const std::string& windowsPath);

// The native path of name inside folder: folder, the platform's separator (unless folder
// already ends with one), name. Folders the user sees are built this way.
std::string JoinNativePath(const std::string& folder, const std::string& name);

// Finds an existing file or folder for a "\"-separated path: the exact path when it exists,
// otherwise the path whose components match without regard to letter case (game folders
// copied from Windows keep their original letter case). When nothing matches, answers the
// exact native path, which then does not exist.
std::string FindPathIgnoringCase(const std::string& windowsPath);

}  // namespace hexlor
