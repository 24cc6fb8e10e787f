#pragma once

#include <memory>
#include <string>

#include "core/map/map_document.h"
#include "core/map/map_parts.h"
#include "support/game_fixture.h"
#include "writers/map_writer.h"

namespace hexlor::test {

// Prototype numbers of the map fixture's game.
namespace proto {
// Items 1..7 have subtypes 0..6: armor, container, drug, weapon, ammo, misc, key.
inline constexpr int kArmor = 1, kContainer = 2, kDrug = 3, kWeapon = 4, kAmmo = 5, kMiscItem = 6,
                     kKey = 7;
// Scenery 1..6 have subtypes 0..5: portal, stairs, elevator, ladder down, ladder up, generic;
// scenery 7 has the unknown subtype 9.
inline constexpr int kPortal = 1, kLadderDown = 4, kGenericScenery = 6, kOddScenery = 7;
}  // namespace proto

// The positions of the records a walk over an elevation visits, entries included (-1).
std::vector<std::int32_t> Positions(CObjSet& set, int elevation);
// Selects the top-level objects of an elevation that stand on the given positions.
void SelectAt(CObjSet& set, int elevation, const std::vector<std::int32_t>& positions);

// A game whose prototype lists cover every record kind (items, scenery, 2 critters, 2 walls,
// 30 misc), with a workspace over it, for reading and editing maps built in code.
class MapFixture : public WorkspaceFixture {
 public:
  MapFixture();

  // A record of a type and prototype number at a hex (or -1 for an inventory entry), with the
  // extra words its kind has in a version-20 map, the light of its prototype (none), and
  // distinct non-zero values in every word the editor does not name.
  static MapObject Object(int type, int number, std::int32_t position, int elevation = 0);
  // A record as the editor makes a new one: the kind's words and every word the editor does
  // not name 0 (0x30 -1), no light; flags and image id as the fixture's prototypes give them.
  static MapObject NewRecord(int type, int number, std::int32_t position, int elevation = 0);
  // An inventory entry: quantity pieces of item prototype number.
  static MapObject::Entry Item(int number, std::int32_t quantity);
  // A map of the given elevation flags with empty tiles (floor and roof 1) and distinct
  // non-zero values in the header words the editor does not name.
  static MapFile EmptyMap(std::uint32_t flags = 0x0C, std::int32_t version = 20);

  // Writes the map and opens it; null (with the refusal in problem) when refused.
  std::unique_ptr<MapDocument> Open(const MapFile& map);
  std::unique_ptr<MapDocument> OpenBytes(const std::string& bytes);
  // The parts of a map file's bytes; null (with the refusal in problem) when refused.
  std::unique_ptr<MapParts> Parts(const std::string& bytes);

  std::string problem;
};

}  // namespace hexlor::test
