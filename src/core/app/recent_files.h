#pragma once

#include <string>
#include <vector>

#include "core/platform/settings_store.h"

namespace hexlor {

// The maps opened last, newest first, at most ten, kept in the editor's settings as the values
// "RecentFile1" .. "RecentFile10" of its key (an empty value ends the list).
class RecentFiles {
 public:
  static constexpr std::size_t kMaxCount = 10;

  RecentFiles(SettingsStore& store, std::string key) : store_(store), key_(std::move(key)) {}

  // Reads the list from the settings; a store that fails reads as an empty list.
  void Load();
  // Puts path first (removing an earlier entry of it) and stores the list.
  void Add(const std::string& path);
  // Takes path out (a map that could not be opened any more) and stores the list.
  void Remove(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  void Save();

  SettingsStore& store_;
  std::string key_;
  std::vector<std::string> paths_;
};

}  // namespace hexlor
