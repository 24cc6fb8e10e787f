// hexlor-cli info | objects | check | roundtrip: maps as the editor reads them.
#include <nlohmann/json.hpp>

#include "cli/command_set.h"
#include "cli/game_options.h"
#include "cli/number_options.h"
#include "core/map/map_document.h"
#include "core/map/prototype_replace.h"
#include "core/platform/counted.h"
#include "core/rules/map_rules.h"

namespace hexlor::cli {
namespace {

using nlohmann::json;

// The workspace and the map opened over it; false (with the refusal on stderr) when either
// cannot be had.
struct OpenMap {
  // The workspace is only constructed here; it is initialised inside Open, so document stays null
  // until Open has succeeded.
  OpenMap(const GameOptions& options, Context& context) : cli(options, context) {}

  // Initialises the workspace before the map because MapDocument::Open reads the map through
  // cli.workspace; a failed Init returns false without any message added here.
  bool Open(const std::string& path, Context& context) {
    if (!cli.Init(context)) return false;
    std::string problem;
    // On failure Open returns null and leaves its reason in problem, which becomes the refusal
    // text.
    document = MapDocument::Open(path, cli.workspace, problem);
    if (!document) {
      context.err << "hexlor-cli: " << path << " is refused: " << problem << '\n';
      return false;
    }
    return true;
  }

  CliWorkspace cli;
  // Each command dereferences this only after Open has returned true.
  std::unique_ptr<MapDocument> document;
};

// Describes the record the set currently stands on as one JSON object; Objects calls it right
// after First or Next has moved the walk.
json RecordJson(CObjSet& set) {
  // Zero-initialised because GetPid and GetHex fill them through references, and GetHex is called
  // only for records placed on a hex.
  int pidType = 0, pidNumber = 0, x = 0, y = 0;
  set.GetPid(pidType, pidNumber);
  // scriptId is cast to int32, so the JSON always holds it as a signed 32-bit number.
  json object = {
      {"offset", set.FileOffset()},
      {"kind", ObjectKindName(set.CurrentKind())},
      {"pid", {{"type", pidType}, {"number", pidNumber}}},
      {"fid", set.GetRawFid()},
      {"offsetX", set.GetOffsetX()},
      {"offsetY", set.GetOffsetY()},
      {"direction", set.GetDirection()},
      {"elevation", set.GetElevation()},
      {"flags", set.GetFlags()},
      {"scriptId", static_cast<std::int32_t>(set.GetScriptId())},
      {"scriptNumber", set.GetScriptNumber()},
      {"inventoryCount", set.GetInventoryCount()},
  };
  // Inventory entries carry a quantity and have no hex of their own, so each record gets exactly
  // one of the keys quantity or hex.
  if (set.IsInventoryEntry()) {
    object["quantity"] = set.GetQuantity();
  } else {
    set.GetHex(x, y);
    object["hex"] = {{"x", x}, {"y", y}};
  }
  return object;
}

// The header's named words, by their keys.
json HeaderJson(const CMap& header) {
  // Started as an explicit object, so an empty word list prints {} rather than null.
  json words = json::object();
  for (const HeaderWordInfo& word : HeaderWords()) {
    // Each word is printed as a signed 32-bit value.
    words[word.key] = static_cast<std::int32_t>(header.Word(word.offset));
  }
  return words;
}

// A hex number counts along rows 200 hexes wide: hex 20150 gives x 150 (20150 % 200) and y 100
// (20150 / 200).
json HexJson(int hex) { return {{"x", hex % 200}, {"y", hex / 200}}; }

// Where an exit leads: its map number and (when the game's map list knows it) name, and the
// hex and elevation there; an Ashvale 1 ladder's one word raw.
json ExitJson(const ExitDestination& exit, MapRules& rules) {
  // kind, hex and elevation are always present; the remaining keys depend on whether the
  // destination could be read.
  json out = {{"kind", ExitKindName(exit.kind)}, {"hex", HexJson(exit.hex)}, {"elevation", exit.elevation}};
  // An exit whose destination is not known carries only its raw word, with no map or destination
  // keys.
  if (!exit.known) {
    out["raw"] = exit.raw;
    return out;
  }
  out["map"] = exit.map;
  // An empty name means the map list has none for this number, so mapName is left out rather than
  // printed empty.
  if (const std::string name = rules.MapName(exit.map); !name.empty()) out["mapName"] = name;
  out["destinationHex"] = HexJson(exit.destination.hex);
  out["destinationElevation"] = exit.destination.elevation;
  return out;
}

// A spatial script's hex, elevation, radius and script number; scriptName is added only when the
// rules return a non-empty name.
json SpatialScriptJson(const SpatialScript& script, MapRules& rules) {
  json out = {{"hex", HexJson(script.hex)},
              {"elevation", script.elevation},
              {"radius", script.radius},
              {"script", script.script}};
  if (const std::string name = rules.ScriptName(script.script); !name.empty()) out["scriptName"] = name;
  return out;
}

// Each registered command gets its own MapOptions; a command reads only the fields it registered
// options for.
struct MapOptions {
  GameOptions game;
  std::string map;
  std::optional<int> elevation;  // objects: only this elevation
  std::string output;            // roundtrip, replace
  std::string from, to;          // replace: TYPE:NUMBER
};

// Every per-elevation array follows PresentElevations, so perElevation[i] counts the objects of
// presentElevations[i].
int Info(const MapOptions& options, Context& context) {
  OpenMap map(options.game, context);
  if (!map.Open(options.map, context)) return kExitRefused;
  const CMap& header = *map.document->header;
  CObjSet& objects = *map.document->objects;
  json scripts = json::array();
  // One count per script type from 0 to kTypes - 1, so an array index is the type number.
  for (int type = 0; type < CScriptBuf::kTypes; ++type) scripts.push_back(objects.Scripts().Count(type));
  json perElevation = json::array();
  for (int e : header.PresentElevations()) perElevation.push_back(objects.ElevationCount(e));
  const PlayerStart start = header.GetPlayerStart();
  // Built over the opened document; it supplies the exits, the spatial scripts and the map and
  // script names.
  MapRules rules(map.cli.workspace, *map.document);
  json exits = json::array();
  // Exits are gathered elevation by elevation, in present order, into one flat array; each entry
  // names its own elevation.
  for (int e : header.PresentElevations()) {
    for (const ExitDestination& exit : rules.Exits(e)) exits.push_back(ExitJson(exit, rules));
  }
  json spatial = json::array();
  for (const SpatialScript& script : rules.Spatial()) spatial.push_back(SpatialScriptJson(script, rules));
  const json info = {
      {"version", header.version},
      {"name", header.Name()},
      {"elevations", header.elevations},
      {"presentElevations", header.PresentElevations()},
      {"playerStart",
       {{"hex", {{"x", start.x}, {"y", start.y}}},
        {"elevation", start.elevation},
        {"direction", start.direction}}},
      {"header", HeaderJson(header)},
      {"localVariables", header.localVarCount},
      {"globalVariables", header.globalVarCount},
      {"scriptEntries", scripts},
      {"objects", {{"perElevation", perElevation}, {"total", objects.TotalCount()}}},
      {"exits", exits},
      {"spatialScripts", spatial},
  };
  // Indented two spaces, unlike Objects, which prints one compact object per line.
  context.out << info.dump(2) << '\n';
  return kExitOk;
}

// Every present elevation is walked even when --elevation is given; records on other elevations
// are only skipped when printing.
int Objects(const MapOptions& options, Context& context) {
  OpenMap map(options.game, context);
  if (!map.Open(options.map, context)) return kExitRefused;
  const CMap& header = *map.document->header;
  // -1 means every elevation; CheckMapElevation writes the chosen elevation here only when the map
  // has it.
  int only = -1;
  if (options.elevation && !CheckMapElevation(*options.elevation, header, only, context)) {
    return kExitRefused;
  }
  CObjSet& set = *map.document->objects;
  for (int e : header.PresentElevations()) {
    ObjectWalk walk;
    // The walk keeps the position between First and Next; kNoRecord ends the elevation.
    for (Record r = set.First(e, walk); r != kNoRecord; r = set.Next(walk, e)) {
      // dump() without indentation keeps each record on a single line.
      if (only == -1 || only == e) context.out << RecordJson(set).dump() << '\n';
    }
  }
  return kExitOk;
}

// Writes the opened document back out with no edits; a failed save is kExitFailed rather than
// kExitRefused, because the input itself was accepted.
int Roundtrip(const MapOptions& options, Context& context) {
  OpenMap map(options.game, context);
  if (!map.Open(options.map, context)) return kExitRefused;
  std::string error;
  if (!map.document->Save(options.output, error)) {
    context.err << "hexlor-cli: " << error << '\n';
    return kExitFailed;
  }
  context.out << "saved " << options.output << '\n';
  return kExitOk;
}

// Both TYPE:NUMBER pairs are parsed before the map is opened, so a malformed option is refused
// without loading the workspace.
int Replace(const MapOptions& options, Context& context) {
  // targets.elevation starts at -1 and is changed only by a valid --elevation.
  ReplaceTargets targets{false, 0, 0, -1};
  std::int32_t toType = 0, toNumber = 0;
  if (!ParsePair(options.from, ':', targets.fromType, targets.fromNumber) ||
      !ParsePair(options.to, ':', toType, toNumber)) {
    context.err << "hexlor-cli: --from and --to take TYPE:NUMBER, such as 0:12 for item 12\n";
    return kExitRefused;
  }
  OpenMap map(options.game, context);
  if (!map.Open(options.map, context)) return kExitRefused;
  if (options.elevation &&
      !CheckMapElevation(*options.elevation, *map.document->header, targets.elevation, context)) {
    return kExitRefused;
  }
  std::string problem;
  // A negative result means the replacement is refused with problem set; zero or more is the
  // number of changed records, and the map is saved even when that number is 0.
  const int changed = ReplacePrototype(*map.document, targets, toType, toNumber, problem);
  if (changed < 0) {
    context.err << "hexlor-cli: nothing replaced: " << problem << '\n';
    return kExitRefused;
  }
  // problem is reused for the save error; nothing was written when this fails.
  if (!map.document->Save(options.output, problem)) {
    context.err << "hexlor-cli: " << problem << '\n';
    return kExitFailed;
  }
  context.out << Counted(changed, "object", "objects") << " changed from "
              << PrototypeText(targets.fromType, targets.fromNumber) << " to "
              << PrototypeText(toType, toNumber) << "; saved " << options.output << '\n';
  return kExitOk;
}

// A command that opens one map: its options and its MAP argument.
CLI::App& AddMapCommand(CommandSet& commands, const std::string& name,
                        const std::string& synopsis, const std::string& description,
                        int (*run)(const MapOptions&, Context&),
                        const std::shared_ptr<MapOptions>& options) {
  // The lambda captures the shared options, so they outlive registration; CLI11 fills them before
  // run reads *options.
  CLI::App& command = AddGameCommand(
      commands, name, synopsis, description, options->game,
      [options, run](Context& context) { return run(*options, context); });
  // MAP is a required positional argument of every map command.
  command.add_option("MAP", options->map, "the map file")->required();
  return command;
}

}  // namespace

// Each command gets its own options object; info needs no extra options, so its object is made
// inline.
void AddMapCommands(CommandSet& commands) {
  AddMapCommand(commands, "info", "info [--game-dir DIR] [--data-dir DIR] MAP",
                "Opens a map as the editor does and prints, as JSON, its version, name, how many\n"
                "elevations it has and which, its player start, its named header words, variable\n"
                "counts, script entries per type, objects per present elevation, where its exit\n"
                "grids, stairs and ladders lead (with the map's name from the game's data\\maps.txt\n"
                "when it has one) and its spatial scripts.\n",
                Info, std::make_shared<MapOptions>());
  // Kept so that --elevation can be bound to this command's own options after registration.
  auto objects = std::make_shared<MapOptions>();
  AddMapCommand(commands, "objects", "objects [--game-dir DIR] [--data-dir DIR] MAP [--elevation N]",
                "Lists the map's objects as JSON, one per line in file order, inventory entries right\n"
                "after their owner with their quantity.\n",
                Objects, objects)
      .add_option("--elevation", objects->elevation, "only the objects of this elevation")
      ->type_name("N");
  // check is registered here, between objects and roundtrip.
  AddCheckCommand(commands);
  auto roundtrip = std::make_shared<MapOptions>();
  AddMapCommand(commands, "roundtrip", "roundtrip [--game-dir DIR] [--data-dir DIR] MAP -o OUT",
                "Opens a map and saves it unchanged to OUT (the script section is re-blocked).\n",
                Roundtrip, roundtrip)
      .add_option("-o", roundtrip->output, "the map to write")
      ->type_name("OUT")
      ->required();
  // replace also binds --from, --to, --elevation and -o to its own options after registration.
  auto replace = std::make_shared<MapOptions>();
  CLI::App& command = AddMapCommand(
      commands, "replace",
      "replace [--game-dir DIR] [--data-dir DIR] MAP --from TYPE:NUMBER --to TYPE:NUMBER [--elevation N] -o OUT",
      "Gives every object of one prototype (inventory entries too) another prototype of the same\n"
      "object type, on every elevation or on one, and saves the map to OUT. Each record takes the\n"
      "new prototype's image and keeps its other fields; it is refused when an inventory would be\n"
      "lost. Prints how many objects changed. TYPE: 0 items, 1 critters, 2 scenery, 3 walls, 5 misc.\n",
      Replace, replace);
  command.add_option("--from", replace->from, "the prototype to replace")->type_name("TYPE:NUMBER")->required();
  command.add_option("--to", replace->to, "the prototype to put in its place")->type_name("TYPE:NUMBER")->required();
  command.add_option("--elevation", replace->elevation, "only the objects of this elevation")->type_name("N");
  command.add_option("-o", replace->output, "the map to write")->type_name("OUT")->required();
}

}  // namespace hexlor::cli
