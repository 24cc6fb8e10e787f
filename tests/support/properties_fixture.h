#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "support/map_fixture.h"
#include "writers/text_writers.h"

namespace hexlor::test {

// The map fixture's game with a scripts list and item texts, as the properties window reads
// them. Items have text number 100 * prototype number; the weapon's texts are given.
class PropertiesFixture : public MapFixture {
 public:
  PropertiesFixture() {
    PutList("scripts\\scripts.lst",
            {"gate.int ; Town gate # local_vars=2", "  bell.int;Bell tower", "lamp.int"});
    Put("text\\english\\game\\pro_item.msg",
        WriteMsg({{400, "Short sword"}, {401, "A plain blade."}}));
    ReloadWorkspace();
  }

  // A one-elevation map of the given version: a wall at hex 500 with flags 0x10, then a
  // weapon at hex 1000 with flags 0x20, then the extra objects.
  static MapFile TwoObjectMap(std::int32_t version = 20, const std::vector<MapObject>& more = {}) {
    MapFile map = EmptyMap(0x0C, version);
    MapObject wall = Object(3, 1, 500);
    wall.flags = 0x10;
    MapObject weapon = Object(0, proto::kWeapon, 1000);
    weapon.flags = 0x20;
    map.objects[0] = {wall, weapon};
    map.objects[0].insert(map.objects[0].end(), more.begin(), more.end());
    return map;
  }
};

// Selects the top-level objects at the given hexes of elevation 0; answers the last one's
// record.
inline Record SelectAt(CObjSet& objects, const std::vector<std::int32_t>& positions) {
  Record last = kNoRecord;
  ObjectWalk walk;
  for (Record r = objects.First(0, walk); r != kNoRecord; r = objects.Next(walk, 0)) {
    for (std::int32_t position : positions) {
      if (objects.GetPosition() != position) continue;
      objects.Select();
      last = r;
    }
  }
  return last;
}

}  // namespace hexlor::test
