/*
 * Answers rule queries for the open map from caches stamped with the document's revision. Current
 * refreshes an elevation's facts whenever the revision has moved. It drops that elevation's
 * blocking and exits, but only marks its light stale, so Light can update the existing map instead
 * of building a new one. Reach and the spatial scripts keep their own revision stamps, and reach
 * also rebuilds when the player start changes. A returned reference holds until a later call
 * rebuilds the same cache.
 */
#include "core/rules/map_rules.h"

namespace hexlor {

MapRules::MapRules(Workspace& workspace, MapDocument& document)
    : workspace_(workspace), document_(document) {}

MapRules::Elevation& MapRules::Current(int elevation) {
  // An elevation the map lacks (a start elevation out of range, say) has no objects.
  const bool present = document_.header->HasElevation(elevation);
  // Elevations the header lacks all share the single absent_ entry, whose facts hold no objects.
  Elevation& entry = present ? elevations_[static_cast<std::size_t>(elevation)] : absent_;
  // Entries start at kNever, so the first call on an elevation always reads its facts.
  if (entry.revision == document_.Revision()) return entry;
  entry.revision = document_.Revision();
  entry.facts = present ? ReadElevationFacts(*document_.objects, elevation) : ElevationFacts{elevation, {}};
  entry.blocking.reset();
  entry.exits.reset();
  // The light map is kept on purpose; Light sees this flag and updates it from the new facts.
  entry.lightCurrent = false;
  return entry;
}

const BlockingMap& MapRules::Blocking(int elevation) {
  Elevation& entry = Current(elevation);
  if (!entry.blocking) entry.blocking.emplace(entry.facts);
  return *entry.blocking;
}

const LightMap& MapRules::Light(int elevation) {
  Elevation& entry = Current(elevation);
  if (!entry.light) {
    entry.light.emplace(entry.facts);
  } else if (!entry.lightCurrent) {
    entry.light->Update(entry.facts);
  }
  entry.lightCurrent = true;
  return *entry.light;
}

const std::vector<ExitDestination>& MapRules::Exits(int elevation) {
  Elevation& entry = Current(elevation);
  if (!entry.exits) entry.exits = ExitDestinations(entry.facts, document_.header->version);
  return *entry.exits;
}

const ReachMap& MapRules::Reach() {
  const PlayerStart start = document_.header->GetPlayerStart();
  // Blocking(start.elevation) may itself refresh that elevation first, so reach always builds on
  // blocking of the same revision.
  if (!reach_ || reachRevision_ != document_.Revision() || !(reachStart_ == start)) {
    const BlockingMap& blocking = Blocking(start.elevation);
    reach_.emplace(blocking, hex_grid::HexAt(start.x, start.y));
    reachRevision_ = document_.Revision();
    reachStart_ = start;
  }
  return *reach_;
}

const std::vector<SpatialScript>& MapRules::Spatial() {
  if (!spatial_ || spatialRevision_ != document_.Revision()) {
    spatial_ = SpatialScripts(document_.objects->Scripts());
    spatialRevision_ = document_.Revision();
  }
  return *spatial_;
}

std::int32_t MapRules::ThisMapNumber() const {
  return static_cast<std::int32_t>(document_.header->Word(header::kMapNumber));
}

const MapList& MapRules::Maps() {
  // Loaded at most once and never checked against the revision; a list given to SetMaps first is
  // used as is.
  if (!maps_) maps_ = MapList::Load(workspace_.gameLocation);
  return *maps_;
}

std::string MapRules::MapName(std::int32_t number) {
  const MapList::Entry* entry = Maps().Find(number);
  return entry != nullptr ? entry->mapName : std::string();
}

std::string MapRules::ScriptName(std::int32_t number) const {
  if (!workspace_.lists) return {};
  const TextList& scripts = workspace_.lists->ScriptList();
  // A negative number, or one past the list's end, answers "" just as a missing list does.
  if (number < 0 || static_cast<std::size_t>(number) >= scripts.size()) return {};
  return CUtilites::ScriptName(scripts[static_cast<std::size_t>(number)]);
}

}  // namespace hexlor
