/*
 * Counts the distinct prototypes that a map's object records use, and how many of those the
 * prototype set cannot load. The object-set overload walks every present elevation and gathers
 * (type, number) pairs into a set, so each prototype is counted once. It then puts back the object
 * set's current record and loads each pair. The bytes overload parses header, tiles and objects
 * from one reader in that order, then hands over to the object-set overload.
 */
#include "core/map/prototype_census.h"

#include <set>
#include <utility>

#include "core/map/map_reader.h"
#include "core/map/tile_set.h"

namespace hexlor {

PrototypeCensus TakePrototypeCensus(CObjSet& objects, const CMap& header, CProSet& prototypes) {
  std::set<std::pair<int, int>> seen;
  const Record saved = objects.Current();
  for (int elevation : header.PresentElevations()) {
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      int type = 0, number = 0;
      objects.GetPid(type, number);
      seen.emplace(type, number);
    }
  }
  // The walk moves the object set's current record, so it is put back before anything else uses
  // the set.
  objects.SetCurrent(saved);
  PrototypeCensus census;
  for (const auto& [type, number] : seen) {
    ++census.used;
    // A number outside 1..0xFFFF cannot go through the 16-bit load, so it counts as missing
    // without any lookup.
    if (number < 1 || number > 0xFFFF) {
      ++census.missing;
      continue;
    }
    prototypes.LoadPro(type, static_cast<std::uint16_t>(number), 0);
    const CPro* pro = prototypes.Slot(type, static_cast<std::uint32_t>(number));
    if (pro == nullptr || !pro->IsLoaded()) ++census.missing;
  }
  return census;
}

PrototypeCensus TakePrototypeCensus(const std::string& bytes, Workspace& workspace) {
  if (!workspace.prototypes) return {};
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  CMap header(reader);
  if (header.failed) return {};
  CTileSet tiles(reader, header.Presence(), nullptr);
  if (tiles.failed) return {};
  CObjSet objects(reader, header, *workspace.prototypes);
  if (reader.Failed()) return {};
  return TakePrototypeCensus(objects, header, *workspace.prototypes);
}

}  // namespace hexlor
