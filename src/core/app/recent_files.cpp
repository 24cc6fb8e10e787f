#include "core/app/recent_files.h"

#include <algorithm>

namespace hexlor {
namespace {

std::string ValueName(std::size_t index) { return "RecentFile" + std::to_string(index + 1); }

}  // namespace

void RecentFiles::Load() {
  paths_.clear();
  for (std::size_t i = 0; i < kMaxCount; ++i) {
    const SettingsResult result = store_.Read(key_, ValueName(i));
    if (result.status != SettingsResult::Status::kOk || result.value.empty()) break;
    if (std::find(paths_.begin(), paths_.end(), result.value) == paths_.end()) {
      paths_.push_back(result.value);
    }
  }
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kMaxCount) paths_.resize(kMaxCount);
  Save();
}

void RecentFiles::Remove(const std::string& path) {
  const auto end = std::remove(paths_.begin(), paths_.end(), path);
  if (end == paths_.end()) return;
  paths_.erase(end, paths_.end());
  Save();
}

void RecentFiles::Save() {
  for (std::size_t i = 0; i < kMaxCount; ++i) {
    store_.Write(key_, ValueName(i), i < paths_.size() ? paths_[i] : std::string());
  }
}

}  // namespace hexlor
