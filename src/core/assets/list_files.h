#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/utilities.h"
#include "core/platform/progress.h"

namespace hexlor {

// Object types 0..5 and art types 0..7 share their first six numbers.
inline constexpr int kObjectTypes = 6;
inline constexpr int kArtTypes = 8;
// "items", "critters", "scenery", "walls", "tiles", "misc", "inven", "intrface".
const char* TypeName(int type);

using TextList = std::vector<std::string>;

// The game's name lists: the art list of each art type (line n names the image of art index
// n), the prototype list of each object type (line n names prototype index n + 1) and the
// scripts list. Loaded once and never changed; a list that cannot be found stays empty.
class CListFiles {
 public:
  // Loads every list, one progress step per art and prototype list.
  CListFiles(CUtilites& gameLocation, Progress& progress);

  const TextList& ArtList(int type) const { return artLists_.at(type); }
  const TextList& ProtoList(int type) const { return protoLists_.at(type); }
  const TextList& ScriptList() const { return scriptList_; }

  bool failed = true;

 private:
  std::array<TextList, kArtTypes> artLists_;
  std::array<TextList, kObjectTypes> protoLists_;
  TextList scriptList_;
};

}  // namespace hexlor
