#pragma once

#include <string>
#include <vector>

#include "core/platform/settings_store.h"

namespace hexlor {

// The game a map was opened with: its game folder and local data folder.
struct GameFolders {
  std::string game;
  std::string data;
  bool operator==(const GameFolders&) const = default;
};

// The maps opened last, newest first, at most ten, kept in the editor's settings as the values
// "RecentFile1" .. "RecentFile10" of its key (an empty value ends the list), each with the
// game it was opened with in "RecentGameN" and "RecentDataN".
class RecentFiles {
 public:
  static constexpr std::size_t kMaxCount = 10;

  RecentFiles(SettingsStore& store, std::string key) : store_(store), key_(std::move(key)) {}

  // Reads the list from the settings; a store that fails reads as an empty list.
  void Load();
  // Puts path first (removing an earlier entry of it), with the game it was opened with, and
  // stores the list.
  void Add(const std::string& path, const GameFolders& game = {});
  // Takes path out (a map that could not be opened any more) and stores the list.
  void Remove(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }
  // The game the map at path was last opened with; empty folders when it is not in the list
  // (or was listed before the games were kept).
  GameFolders GameOf(const std::string& path) const;

 private:
  void Save();

  SettingsStore& store_;
  std::string key_;
  std::vector<std::string> paths_;
  std::vector<GameFolders> games_;  // by the index of paths_
};

}  // namespace hexlor
