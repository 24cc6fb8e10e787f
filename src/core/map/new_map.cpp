/*
 * Checks the options for a new map and writes its file. The file is a header from MakeMapHeader
 * carrying the player start and no map script, then 10000 cells per present elevation, each with
 * an empty roof and the chosen floor. Empty script blocks follow for every type, then zero object
 * counts. CheckPlayerStart with a `from` start checks only the fields that changed.
 */
#include "core/map/new_map.h"

#include "core/map/script_buf.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::uint16_t kTileIndexMask = 0x0FFF;
constexpr std::size_t kCellsPerElevation = 100 * 100;

}  // namespace

bool CheckPlayerStart(const PlayerStart& start, ElevationSet elevations, std::string& problem,
                      const PlayerStart* from) {
  // A field is checked when there is no `from`, or when it differs there. Example: with x 250
  // stored in `from` and only the direction changed, x is not checked.
  const auto checked = [&](auto field) { return from == nullptr || start.*field != from->*field; };
  const auto onGrid = [](int coordinate) {
    return coordinate >= 0 && coordinate < header::kHexGrid;
  };
  // Position is checked first, then elevation, then direction; only the first failing check is
  // reported.
  if ((checked(&PlayerStart::x) && !onGrid(start.x)) ||
      (checked(&PlayerStart::y) && !onGrid(start.y))) {
    problem = "the player start hex (" + std::to_string(start.x) + ", " + std::to_string(start.y) +
              ") is off the 200 x 200 grid";
  } else if (checked(&PlayerStart::elevation) && !elevations.Has(start.elevation)) {
    problem = "the player cannot start on elevation " + std::to_string(start.elevation) +
              ", which the map does not have";
  } else if (checked(&PlayerStart::direction) &&
             (start.direction < 0 || start.direction >= header::kDirections)) {
    problem = "the player start direction " + std::to_string(start.direction) + " is not 0 to 5";
  } else {
    return true;
  }
  return false;
}

bool CheckNewMapOptions(const NewMapOptions& options, std::string& problem) {
  std::string name;
  if (options.version != 19 && options.version != 20) {
    problem = "the version must be 19 or 20";
    return false;
  }
  if (options.elevations.Empty()) {
    problem = "a map needs at least one elevation";
    return false;
  }
  // 4095 is kTileIndexMask, so the floor tile must fit that 12-bit field.
  if (options.floorTile > kTileIndexMask) {
    problem = "the floor tile " + std::to_string(options.floorTile) + " is beyond 4095";
    return false;
  }
  // NormalizeMapName writes into a throwaway name here; only its verdict matters.
  return NormalizeMapName(options.name, name, problem) &&
         CheckPlayerStart(options.start, options.elevations, problem);
}

bool NewMapBytes(const NewMapOptions& options, std::string& bytes, std::string& problem) {
  std::string name;
  // The options are checked again and the name normalized once more, this time keeping it for the
  // header. out is built locally, so bytes stays untouched on failure.
  if (!CheckNewMapOptions(options, problem) || !NormalizeMapName(options.name, name, problem)) {
    return false;
  }
  std::string out = MakeMapHeader(options.version, name, options.elevations.AbsentFlags(), 0, 0);
  WritePlayerStart(out.data(), options.start);
  WriteBE32(out.data() + header::kMapScriptId, 0xFFFFFFFFu);  // no map script
  const std::size_t cells = kCellsPerElevation * static_cast<std::size_t>(options.elevations.Count());
  // Room for the cells plus the empty sections that follow them.
  out.reserve(out.size() + cells * 4 + 40);
  for (std::size_t i = 0; i < cells; ++i) {
    // Each cell is its roof word, then its floor word, the order MapParts::Tile reads.
    AppendBE16(out, NewMapOptions::kBlankTile);  // roof
    AppendBE16(out, options.floorTile);
  }
  for (int type = 0; type < CScriptBuf::kTypes; ++type) AppendScriptBlocks(out, {});
  // The object total plus one count per possible elevation, absent ones included.
  for (int count = 0; count < 1 + ElevationSet::kMax; ++count) AppendBE32(out, 0);  // objects
  bytes = std::move(out);
  return true;
}

}  // namespace hexlor
