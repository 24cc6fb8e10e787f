#include "core/platform/log.h"

#include <cstdio>

namespace hexlor {

CLog::CLog(std::string path) : path_(std::move(path)) {
  if (std::FILE* file = std::fopen(path_.c_str(), "wb")) std::fclose(file);
}

void CLog::Write(const std::string& text) const {
  // A log that cannot be written is silently skipped: no caller depends on it.
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fwrite("\r\n", 1, 2, file);
  std::fclose(file);
}

}  // namespace hexlor
