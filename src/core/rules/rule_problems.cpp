/*
 * Finds problems by the game's rules. For each elevation the header has, it checks the exits, then
 * critters standing on blocked hexes, then light words that differ from their prototype's. Spatial
 * scripts whose radius reaches off the grid are checked last, once for the whole map. All reading
 * goes through MapRules, so these checks judge the same objects and blocking as the map view does.
 * Each problem carries a file offset, an elevation and a hex.
 */
#include "core/rules/rule_problems.h"

#include <algorithm>
#include <cstdio>

#include "core/rules/exit_follow.h"
#include "core/rules/exit_targets.h"

namespace hexlor {
namespace {

std::string HexText(int hex) {
  // The coordinates follow from x = hex % kSide and y = hex / kSide.
  return "hex " + std::to_string(hex) + " (x " + std::to_string(hex % hex_grid::kSide) + ", y " +
         std::to_string(hex / hex_grid::kSide) + ")";
}

std::string Where(int hex, int elevation) {
  // Off-grid hexes are printed without coordinates.
  return (hex_grid::OnGrid(hex) ? HexText(hex) : "hex " + std::to_string(hex)) +
         " of elevation " + std::to_string(elevation);
}

// A problem of a top-level object of the map.
MapProblem ObjectProblem(MapProblemKind kind, CObjSet& objects, Record record, int elevation,
                         int hex, std::string text) {
  const Record saved = objects.Current();
  objects.SetCurrent(record);
  // The file offset is taken while the record is current; the record that was current before is
  // restored next.
  MapProblem problem{kind, objects.FileOffset(), std::move(text), record, elevation, hex};
  objects.SetCurrent(saved);
  return problem;
}

std::string ExitName(const ExitDestination& exit) {
  return std::string("the ") + ExitKindName(exit.kind) + " on " + Where(exit.hex, exit.elevation);
}

// Whether the destination hex lies off the grid or is blocked on its map, when that map is at
// hand: this map, or another one the exit leads to that can be read.
const char* DestinationFault(const ExitDestination& exit, MapRules& rules,
                             const ProblemSources& sources) {
  const Place& to = exit.destination;
  // A destination off the grid is reported before any blocking is looked at.
  if (!hex_grid::OnGrid(to.hex)) return "off the grid";
  if (exit.InThisMap(rules.ThisMapNumber())) {
    // An exit to this map is judged against this map's blocking on the destination's elevation.
    return rules.Blocking(to.elevation).Blocked(to.hex) ? "blocked" : nullptr;
  }
  // nullptr means no fault; without other maps at hand, or without a readable target, there is no
  // verdict.
  if (sources.otherMaps == nullptr) return nullptr;
  const FollowTarget target = FollowExit(exit, rules, sources.mapPath);
  if (target.path.empty()) return nullptr;
  const BlockingMap* blocking = sources.otherMaps->Blocking(target.path, to.elevation);
  return blocking != nullptr && blocking->Blocked(to.hex) ? "blocked on that map" : nullptr;
}

void CheckExits(MapDocument& document, MapRules& rules, const ProblemSources& sources,
                int elevation, std::vector<MapProblem>& problems) {
  const MapList& maps = rules.Maps();
  const PlayerStart start = document.header->GetPlayerStart();
  const BlockingMap& blocking = rules.Blocking(elevation);
  // Reach holds only on the start's elevation; on any other elevation it is not checked.
  const ReachMap* reach = start.elevation == elevation ? &rules.Reach() : nullptr;
  for (const ExitDestination& exit : rules.Exits(elevation)) {
    // Exits whose destination is not known are skipped entirely.
    if (!exit.known) continue;
    const auto add = [&](MapProblemKind kind, const std::string& text) {
      problems.push_back(ObjectProblem(kind, *document.objects, exit.record, elevation, exit.hex,
                                       ExitName(exit) + " " + text));
    };
    const bool thisMap = exit.InThisMap(rules.ThisMapNumber());
    // An unknown map is reported only when a list was loaded; because of the else, its destination
    // is then not checked.
    if (!thisMap && !maps.Empty() && maps.Find(exit.map) == nullptr) {
      add(MapProblemKind::kExitToUnknownMap,
          "leads to map " + std::to_string(exit.map) + ", which the game's map list lacks");
    } else if (const char* fault = DestinationFault(exit, rules, sources)) {
      add(MapProblemKind::kExitDestinationBlocked,
          "leads to " + Where(exit.destination.hex, exit.destination.elevation) +
              (thisMap ? " of this map" : " of map " + std::to_string(exit.map)) + ", which is " +
              fault);
    }
    // Unreachability is checked apart from the destination checks, and an empty reach skips it.
    if (reach != nullptr && !reach->Empty() && !reach->ReachesObjectAt(blocking, exit.hex)) {
      add(MapProblemKind::kExitUnreachable, "cannot be reached from the player start");
    }
  }
}

void CheckCritters(MapDocument& document, MapRules& rules, int elevation,
                   std::vector<MapProblem>& problems) {
  const BlockingMap& blocking = rules.Blocking(elevation);
  for (const ObjectFact& object : rules.Facts(elevation).objects) {
    if (object.kind != ObjectKind::kCritter || !hex_grid::OnGrid(object.hex)) continue;
    // The critter's own blocking is subtracted; a blocking critter alone gives 1 - 1 = 0 and is
    // skipped, while one other blocker makes 1.
    if (blocking.Blockers(object.hex) - (object.Blocks() ? 1 : 0) <= 0) continue;
    problems.push_back(ObjectProblem(MapProblemKind::kCritterOnBlockedHex, *document.objects,
                                     object.record, elevation, object.hex,
                                     "the critter on " + Where(object.hex, elevation) +
                                         " stands where another object blocks the hex"));
  }
}

// The light words as the previews read them, of a record and of its prototype.
void CheckLights(MapDocument& document, MapRules& rules, int elevation,
                 std::vector<MapProblem>& problems) {
  for (const ObjectFact& object : rules.Facts(elevation).objects) {
    // The pid splits into the type in bits 24 to 31 and the number in bits 0 to 15.
    const CPro* pro = document.Prototypes().Slot(static_cast<int>(object.pid >> 24), object.pid & 0xFFFF);
    if (pro == nullptr || !pro->IsLoaded()) continue;
    // The prototype's words are clamped to the same ranges as the record's, so only differences
    // inside those ranges are reported.
    const int radius = static_cast<int>(std::min<std::uint32_t>(pro->LightRadius(), kMaxLightRadius));
    const std::int32_t intensity =
        static_cast<std::int32_t>(std::min<std::uint32_t>(pro->LightIntensity(), kFullLight));
    if (object.lightRadius == radius && object.lightIntensity == intensity) continue;
    problems.push_back(ObjectProblem(
        MapProblemKind::kLightMismatch, *document.objects, object.record, elevation, object.hex,
        std::string("the ") + ObjectKindName(object.kind) + " on " + Where(object.hex, elevation) +
            " gives light of radius " + std::to_string(object.lightRadius) + " and intensity " +
            std::to_string(object.lightIntensity) + ", its prototype radius " +
            std::to_string(radius) + " and intensity " + std::to_string(intensity)));
  }
}

// Whether some hex within radius steps of the hex lies off the grid: whether a hex of the
// grid's edge, each of which has a neighbour off the grid, lies closer than radius.
bool CircleLeavesGrid(int hex, std::int32_t radius) {
  if (!hex_grid::OnGrid(hex)) return true;
  if (radius <= 0) return false;
  // A radius wider than the grid's side always counts as leaving the grid.
  if (radius > hex_grid::kSide) return true;
  constexpr int kLast = hex_grid::kSide - 1;
  for (int i = 0; i < hex_grid::kSide; ++i) {
    for (int edge : {hex_grid::HexAt(i, 0), hex_grid::HexAt(i, kLast), hex_grid::HexAt(0, i),
                     hex_grid::HexAt(kLast, i)}) {
      // The scan goes over all four edges; a distance below the radius means the edge hex's
      // off-grid neighbour lies within reach.
      if (hex_grid::Distance(hex, edge) < radius) return true;
    }
  }
  return false;
}

void CheckSpatial(MapRules& rules, const ProblemSources& sources, std::vector<MapProblem>& problems) {
  const std::vector<std::size_t>& offsets = sources.entryOffsets[script_entry::kSpatial];
  for (const SpatialScript& script : rules.Spatial()) {
    if (!CircleLeavesGrid(script.hex, script.radius)) continue;
    char id[12];
    // Eight hex digits after "0x" plus the terminator fit the 12 bytes.
    std::snprintf(id, sizeof id, "0x%08x", script.scriptId);
    const std::size_t at = static_cast<std::size_t>(script.entry);
    // An entry index beyond the known offsets gives offset 0.
    MapProblem problem{MapProblemKind::kSpatialScriptOffGrid, at < offsets.size() ? offsets[at] : 0,
                       std::string("the spatial script ") + id + " on " +
                           Where(script.hex, script.elevation) + " reaches " +
                           std::to_string(script.radius) + " hexes, beyond the grid"};
    problem.elevation = script.elevation;
    problem.hex = script.hex;
    problems.push_back(std::move(problem));
  }
}

}  // namespace

void FindRuleProblems(MapDocument& document, MapRules& rules, const ProblemSources& sources,
                      std::vector<MapProblem>& problems) {
  for (int elevation : document.header->PresentElevations()) {
    CheckExits(document, rules, sources, elevation, problems);
    CheckCritters(document, rules, elevation, problems);
    CheckLights(document, rules, elevation, problems);
  }
  CheckSpatial(rules, sources, problems);
}

}  // namespace hexlor
