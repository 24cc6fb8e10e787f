/*
 * Loads the game's name lists in a fixed order: the art list of each art type, the prototype list
 * of each object type, then the scripts list. It takes one progress step per art and prototype
 * list, and cuts one damaged scenery art line back before the lists are used.
 */
#include "core/assets/list_files.h"

namespace hexlor {
namespace {

// Indexed by art type number, so type 4 gives "tiles" and the art list path "art\tiles\tiles.lst".
constexpr const char* kTypeNames[kArtTypes] = {"items", "critters", "scenery", "walls",
                                               "tiles", "misc",     "inven",   "intrface"};

// The scenery art list of the game carries one damaged line; it is cut back to its file name.
void RepairSceneryList(TextList& list) {
  constexpr std::size_t kDamagedLine = 187;
  // The cut happens only when the list reaches that line and the line is longer than 42
  // characters; a shorter list or line is left as read.
  if (list.size() > kDamagedLine && list[kDamagedLine].size() > 42) {
    list[kDamagedLine].resize(13);
  }
}

}  // namespace

const char* TypeName(int type) {
  return type >= 0 && type < kArtTypes ? kTypeNames[type] : "";
}

CListFiles::CListFiles(CUtilites& gameLocation, Progress& progress) {
  failed = true;
  progress.Reset();
  for (int type = 0; type < kArtTypes; ++type) {
    const std::string name = TypeName(type);
    gameLocation.LoadTextList("art\\" + name + "\\" + name + ".lst", artLists_[type]);
    progress.Step();
    // Only types 0..5 have prototype lists, so types 6 and 7 take one progress step each.
    if (type < kObjectTypes) {
      gameLocation.LoadTextList("proto\\" + name + "\\" + name + ".lst", protoLists_[type]);
      progress.Step();
    }
  }
  gameLocation.LoadTextList("scripts\\scripts.lst", scriptList_);
  RepairSceneryList(artLists_[2]);
  failed = false;
}

}  // namespace hexlor
