/*
 * Builds an in-memory test map whose objects cycle through three kinds and are spread round-robin
 * over the first elevations. Each object's elevation and hex come from its index alone, so the
 * same arguments always give the same map.
 */
#include "bench/busy_map.h"

#include "support/map_fixture.h"

namespace hexlor::bench {

using test::MapFixture;
namespace proto = test::proto;

MapFile BusyMap(int objects, int elevations, bool inventories) {
  // The mask handed to EmptyMap depends only on how many elevations are used: 0x00 for three or
  // more, 0x08 for two, 0x0C for one.
  const std::uint32_t absent = elevations >= 3 ? 0x00 : elevations == 2 ? 0x08 : 0x0C;
  MapFile map = MapFixture::EmptyMap(absent);
  for (int i = 0; i < objects; ++i) {
    const int elevation = i % elevations;
    // Objects that share i / elevations share a hex on different elevations; e.g. with three
    // elevations, i = 7 lands on elevation 1 at 201 + 2 * 7 = 215.
    const std::int32_t position = 201 + i / elevations * 7;
    MapObject object = i % 3 == 0   ? MapFixture::Object(1, 1, position, elevation)
                       : i % 3 == 1 ? MapFixture::Object(2, proto::kGenericScenery, position, elevation)
                                    : MapFixture::Object(0, proto::kWeapon, position, elevation);
    // Only critters (i % 3 == 0) get an inventory, and only when asked; the items have position
    // -1.
    if (i % 3 == 0 && inventories) {
      object.inventory = {{5, MapFixture::Object(0, proto::kAmmo, -1)},
                          {1, MapFixture::Object(0, proto::kDrug, -1)}};
    }
    map.objects[elevation].push_back(object);
  }
  return map;
}

}  // namespace hexlor::bench
