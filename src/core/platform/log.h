#pragma once

#include <string>

namespace hexlor {

// The program's plain-text log. Each line is appended by opening the file, writing the
// line with CR LF and closing the file again, so nothing logged is lost when the program
// dies. Lines are written exactly as given: no time stamp, no level, no formatting.
class CLog {
 public:
  // Creates the log file empty, replacing the file of an earlier run.
  explicit CLog(std::string path);

  void Write(const std::string& text) const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline constexpr char kLogName[] = "hexlor.log";

// Where the editor's log goes: kLogName in programFolder (the executable's folder) when a
// file can be written there, otherwise in the user's data folder for the program
// (UserDataFolder, made when missing).
std::string ChooseLogPath(const std::string& programFolder);

}  // namespace hexlor
