/*
 * Keeps the recently opened maps as two parallel vectors, the paths and the game folders each was
 * opened with, mirrored into numbered settings values. Load rebuilds both vectors from the store.
 * Every Add or Remove rewrites all slots through Save, so the store matches the list in memory
 * after each change.
 */
#include "core/app/recent_files.h"

#include <algorithm>

namespace hexlor {
namespace {

// Value names count from 1: index 0 gives "RecentFile1".
std::string ValueName(const char* what, std::size_t index) { return what + std::to_string(index + 1); }

}  // namespace

void RecentFiles::Load() {
  paths_.clear();
  games_.clear();
  // A failed read counts as an empty value, which ends the list in the loop below.
  auto read = [this](const std::string& name) {
    const SettingsResult result = store_.Read(key_, name);
    return result.status == SettingsResult::Status::kOk ? result.value : std::string();
  };
  for (std::size_t i = 0; i < kMaxCount; ++i) {
    const std::string path = read(ValueName("RecentFile", i));
    if (path.empty()) break;
    // A path repeated in the settings is kept only at its first, newest, position, and its later
    // game values are skipped with it.
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
    paths_.push_back(path);
    games_.push_back({read(ValueName("RecentGame", i)), read(ValueName("RecentData", i))});
  }
}

void RecentFiles::Add(const std::string& path, const GameFolders& game) {
  if (path.empty()) return;
  const auto known = std::find(paths_.begin(), paths_.end(), path);
  if (known != paths_.end()) {
    // The game entry at the same index is erased first, while the path iterator is still valid for
    // computing that index.
    games_.erase(games_.begin() + (known - paths_.begin()));
    paths_.erase(known);
  }
  paths_.insert(paths_.begin(), path);
  games_.insert(games_.begin(), game);
  // Trimming to kMaxCount drops the oldest entries, which sit at the end.
  if (paths_.size() > kMaxCount) {
    paths_.resize(kMaxCount);
    games_.resize(kMaxCount);
  }
  Save();
}

void RecentFiles::Remove(const std::string& path) {
  const auto known = std::find(paths_.begin(), paths_.end(), path);
  if (known == paths_.end()) return;
  games_.erase(games_.begin() + (known - paths_.begin()));
  paths_.erase(known);
  Save();
}

GameFolders RecentFiles::GameOf(const std::string& path) const {
  const auto known = std::find(paths_.begin(), paths_.end(), path);
  return known == paths_.end() ? GameFolders{} : games_[static_cast<std::size_t>(known - paths_.begin())];
}

void RecentFiles::Save() {
  // All kMaxCount slots are written, and slots past the list get empty values, so a shorter list
  // leaves no stale entries for Load to read.
  for (std::size_t i = 0; i < kMaxCount; ++i) {
    const bool listed = i < paths_.size();
    store_.Write(key_, ValueName("RecentFile", i), listed ? paths_[i] : std::string());
    store_.Write(key_, ValueName("RecentGame", i), listed ? games_[i].game : std::string());
    store_.Write(key_, ValueName("RecentData", i), listed ? games_[i].data : std::string());
  }
}

}  // namespace hexlor
