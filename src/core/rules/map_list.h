#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/data/utilities.h"

namespace hexlor {

// The game's list of maps, data\maps.txt (Ashvale 2): INI sections "[Map NNN]", NNN the map
// number exits and stairs name, with map_name= (the map's file name without ".map") and
// lookup_name=; lines starting with ";" are comments. A game without the list (Ashvale 1)
// shows map numbers only.
class MapList {
 public:
  static constexpr char kResource[] = "data\\maps.txt";

  struct Entry {
    std::string mapName;
    std::string lookupName;
  };

  // Reads the lines of the list; lines it cannot make sense of are passed over.
  static MapList Parse(const std::vector<std::string>& lines);
  // The game's list, or an empty one when the game has none.
  static MapList Load(CUtilites& gameLocation);

  // The entry of a map number, or null.
  const Entry* Find(std::int32_t number) const;
  // The map's file name ("ashgrove.map") when the list names one that is a plain file name
  // (no folders, nothing that leads out of the maps folder); "" otherwise.
  std::string FileName(std::int32_t number) const;
  bool Empty() const { return entries_.empty(); }

 private:
  std::map<std::int32_t, Entry> entries_;
};

}  // namespace hexlor
