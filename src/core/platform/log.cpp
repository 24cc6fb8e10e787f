/*
 * Creates the log file at construction and appends each line by reopening it. It also picks the
 * log's folder: beside the program, or the user's data folder.
 */
#include "core/platform/log.h"

#include <filesystem>

#include "core/platform/environment.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "core/platform/utf8_path.h"

namespace hexlor {

// The File returned is dropped at once; only its creation and truncation matter.
CLog::CLog(std::string path) : path_(std::move(path)) { File::CreateAlways(path_); }

void CLog::Write(const std::string& text) const {
  // A log that cannot be written is silently skipped: no caller depends on it.
  const std::string line = text + "\r\n";
  File::OpenAppend(path_).Write(line.data(), line.size());
}

std::string ChooseLogPath(const std::string& programFolder) {
  const std::string beside = JoinNativePath(programFolder, kLogName);
  // The trial open creates the file when it is missing.
  if (File::OpenAppend(beside).IsOpen()) return beside;
  const std::string folder = UserDataFolder();
  // With no user folder, the program folder's path is kept even though it could not be opened, so
  // later writes fail quietly.
  if (folder.empty()) return beside;
  std::error_code ignored;
  std::filesystem::create_directories(Utf8Path(folder), ignored);
  return JoinNativePath(folder, kLogName);
}

}  // namespace hexlor
