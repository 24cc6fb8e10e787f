// hexlor-cli resolve
#include "cli/command_set.h"
#include "cli/game_options.h"
#include "core/data/utilities.h"

namespace hexlor::cli {
namespace {

// Options the command line fills in: the game and data folders, and the resource name, which is a
// required positional argument.
struct ResolveOptions {
  GameOptions game;
  std::string name;
};

// Reads the folders into a fresh utilities object, opens the resource by name, and prints where it
// comes from and its size. A name that cannot be opened returns kExitRefused and writes both
// folders to the error stream.
int Resolve(const ResolveOptions& options, Context& context) {
  CUtilites utilities(context.settings, context.prompts);
  ReadLocations(utilities, options.game);

  const std::string& name = options.name;
  const ResourceHandle handle = utilities.OpenResource(name);
  if (handle == kInvalidResource) {
    context.err << "hexlor-cli: \"" << name << "\" is found nowhere (data folder \""
                << utilities.dataPath << "\", game folder \"" << utilities.gamePath << "\")\n";
    return kExitRefused;
  }
  std::uint32_t high = 0;
  // The size comes in two 32-bit halves: the return value is the low half and high receives the
  // upper half. A high of 1 with a return of 0 gives 4294967296.
  const std::uint64_t size = utilities.ResourceSize(handle, &high) | (std::uint64_t{high} << 32);
  context.out << name << ": " << utilities.ResourceSource(handle) << ", " << size << " bytes\n";
  utilities.CloseResource(handle);
  return kExitOk;
}

}  // namespace

void AddResolveCommand(CommandSet& commands) {
  // The options sit behind a shared pointer so that the parser's bindings and the run callback,
  // both of which outlive this function, refer to the same object.
  auto options = std::make_shared<ResolveOptions>();
  CLI::App& command = AddGameCommand(
      commands, "resolve", "resolve [--game-dir DIR] [--data-dir DIR] NAME",
      "Tells where the editor would read the resource NAME (such as \"color.pal\" or\n"
      "\"art\\items\\box.frm\") from: a loose file of the data folder, else patch000.dat,\n"
      "master.dat or critter.dat of the game folder; and its size.\n",
      options->game,
      [options](Context& context) { return Resolve(*options, context); });
  command.add_option("NAME", options->name, "the resource's name")->required();
}

}  // namespace hexlor::cli
