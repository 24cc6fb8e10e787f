// hexlor-cli new: a new, empty map file.
#include "cli/command_set.h"
#include "cli/number_options.h"
#include "core/map/new_map.h"
#include "core/platform/file.h"

namespace hexlor::cli {
namespace {

// The words of the command line, as CLI11 binds them.
struct NewMapArguments {
  // Every option is optional, so an option that is not given leaves the default of NewMapOptions
  // in place.
  std::optional<int> version;
  std::optional<std::string> elevations;
  std::optional<std::string> name;
  std::optional<int> floor;
  std::optional<std::string> start;
  std::optional<int> startElevation;
  std::optional<int> direction;
  std::string output;
};

// Reads the options into a new map's options; false with the reason on stderr.
bool ParseNewMapOptions(const NewMapArguments& args, NewMapOptions& options, Context& context) {
  // refuse returns false, so return refuse(...) both reports the reason and fails the parse.
  auto refuse = [&](const std::string& why) {
    context.err << "hexlor-cli: " << why << '\n';
    return false;
  };
  // value_or keeps the default version when --version is absent; whether the version is valid is
  // left to NewMapBytes.
  options.version = args.version.value_or(options.version);
  // ParseElevationList replaces the set only on success, so the default elevation list survives
  // when the option is absent.
  if (args.elevations && !ParseElevationList(*args.elevations, options.elevations)) {
    return refuse("--elevations takes elevation numbers 0 to 2, comma-separated, such as 0,2");
  }
  if (args.name) options.name = *args.name;
  if (args.floor) {
    // Tile numbers must fit in 16 bits: 65535 is accepted and 65536 or -1 is refused.
    if (*args.floor < 0 || *args.floor > 0xFFFF) return refuse("--floor takes a tile number");
    options.floorTile = static_cast<std::uint16_t>(*args.floor);
  }
  // Parsed as two integers separated by a comma, written straight into the start hex.
  if (args.start && !ParsePair(*args.start, ',', options.start.x, options.start.y)) {
    return refuse("--start takes X,Y: the player's start hex");
  }
  // Computed after --elevations is applied, so with --elevations 2 the start elevation defaults to
  // 2; an empty set falls back to 0.
  options.start.elevation = args.startElevation.value_or(
      options.elevations.Empty() ? 0 : options.elevations.List().front());
  // The default direction is whatever NewMapOptions holds.
  options.start.direction = args.direction.value_or(options.start.direction);
  return true;
}

// Needs no game data: the command is added with commands.Add rather than AddGameCommand, and
// NewMapBytes builds the bytes from the options alone.
int NewMap(const NewMapArguments& args, Context& context) {
  NewMapOptions options;
  if (!ParseNewMapOptions(args, options, context)) return kExitRefused;
  std::string bytes;
  std::string problem;
  // NewMapBytes may still refuse the options, with the reason in problem.
  if (!NewMapBytes(options, bytes, problem)) {
    context.err << "hexlor-cli: " << problem << '\n';
    return kExitRefused;
  }
  // A write failure is kExitFailed; refused options are kExitRefused.
  if (!WriteFileAtomically(args.output, bytes.data(), bytes.size())) {
    context.err << "hexlor-cli: cannot write " << args.output << '\n';
    return kExitFailed;
  }
  context.out << "wrote " << args.output << ": version " << options.version << ", "
              << options.elevations.Count() << " elevation(s), " << bytes.size() << " bytes\n";
  return kExitOk;
}

}  // namespace

void AddNewMapCommand(CommandSet& commands) {
  // Shared with the run lambda, so CLI11 can fill the arguments before NewMap reads them.
  auto args = std::make_shared<NewMapArguments>();
  CLI::App& command = commands.Add(
      "new",
      "new [--version 19|20] [--elevations LIST] [--name NAME] [--floor TILE] [--start X,Y]\n"
      "    [--start-elevation E] [--direction D] -o MAP",
      "Writes a new map without objects, scripts or variables: version 20 (or 19), the\n"
      "elevations of LIST (comma-separated, default 0,1,2), the name (default NEWMAP.MAP;\n"
      "eight characters, a dot and three more at most, stored in upper case), every floor\n"
      "tile TILE (default 1, the blank tile), empty roofs, and the player's start: hex X,Y\n"
      "(default 100,100) on elevation E (default the lowest one) facing D (0 to 5, default 0).\n",
      [args](Context& context) { return NewMap(*args, context); });
  command.add_option("--version", args->version, "19 or 20")->type_name("19|20");
  command.add_option("--elevations", args->elevations, "the elevations, such as 0,2")
      ->type_name("LIST");
  command.add_option("--name", args->name, "the map's name")->type_name("NAME");
  command.add_option("--floor", args->floor, "the floor tile of every cell")->type_name("TILE");
  command.add_option("--start", args->start, "the player's start hex")->type_name("X,Y");
  command.add_option("--start-elevation", args->startElevation, "the player's start elevation")
      ->type_name("E");
  command.add_option("--direction", args->direction, "the player's direction, 0 to 5")
      ->type_name("D");
  command.add_option("-o", args->output, "the map to write")->type_name("MAP")->required();
}

}  // namespace hexlor::cli
