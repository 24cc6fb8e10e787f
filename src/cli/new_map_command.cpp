// hexlor-cli new: a new, empty map file.
#include "cli/commands.h"
#include "cli/number_options.h"
#include "core/map/new_map.h"
#include "core/platform/file.h"

namespace hexlor::cli {
namespace {

// Reads the options into a new map's options; false with the reason on stderr.
bool ParseNewMapOptions(const Arguments& args, NewMapOptions& options, Context& context) {
  auto refuse = [&](const std::string& why) {
    context.err << "hexlor-cli: " << why << '\n';
    return false;
  };
  std::int32_t number = 0;
  if (args.Has("--version") && !ParseInt(args.Value("--version"), options.version)) {
    return refuse("--version takes 19 or 20");
  }
  if (args.Has("--elevations") && !ParseElevationList(args.Value("--elevations"), options.elevations)) {
    return refuse("--elevations takes elevation numbers 0 to 2, comma-separated, such as 0,2");
  }
  if (args.Has("--name")) options.name = args.Value("--name");
  if (args.Has("--floor")) {
    if (!ParseInt(args.Value("--floor"), number) || number < 0 || number > 0xFFFF) {
      return refuse("--floor takes a tile number");
    }
    options.floorTile = static_cast<std::uint16_t>(number);
  }
  if (args.Has("--start") &&
      !ParsePair(args.Value("--start"), ',', options.start.x, options.start.y)) {
    return refuse("--start takes X,Y: the player's start hex");
  }
  options.start.elevation = options.elevations.Empty() ? 0 : options.elevations.List().front();
  if (args.Has("--start-elevation") &&
      !ParseInt(args.Value("--start-elevation"), options.start.elevation)) {
    return refuse("--start-elevation takes an elevation number");
  }
  if (args.Has("--direction") && !ParseInt(args.Value("--direction"), options.start.direction)) {
    return refuse("--direction takes a direction 0 to 5");
  }
  return true;
}

}  // namespace

int NewMap(const Arguments& args, Context& context) {
  if (!args.Has("-o")) {
    context.err << "hexlor-cli: -o MAP is required\n";
    return kExitRefused;
  }
  NewMapOptions options;
  if (!ParseNewMapOptions(args, options, context)) return kExitRefused;
  std::string bytes;
  std::string problem;
  if (!NewMapBytes(options, bytes, problem)) {
    context.err << "hexlor-cli: " << problem << '\n';
    return kExitRefused;
  }
  const std::string path = args.Value("-o");
  if (!WriteFileAtomically(path, bytes.data(), bytes.size())) {
    context.err << "hexlor-cli: cannot write " << path << '\n';
    return kExitFailed;
  }
  context.out << "wrote " << path << ": version " << options.version << ", "
              << options.elevations.Count() << " elevation(s), " << bytes.size() << " bytes\n";
  return kExitOk;
}

}  // namespace hexlor::cli
