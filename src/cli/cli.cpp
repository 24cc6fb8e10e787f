#include "cli/cli.h"

#include <functional>

#include "cli/commands.h"
#include "cli/game_options.h"

namespace hexlor::cli {
namespace {

struct Command {
  std::vector<std::string> path;  // the words that name it, such as {"dat", "list"}
  std::string synopsis;  // the command's words and arguments
  std::string description;
  std::set<std::string> valueOptions;
  std::set<std::string> flags;
  std::size_t minPositionals;
  std::size_t maxPositionals;
  std::function<int(const Arguments&, Context&)> run;
};

std::set<std::string> WithOption(std::set<std::string> options, const std::string& option) {
  options.insert(option);
  return options;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {{"dat", "list"},
       "dat list ARCHIVE",
       "Prints the archive's generation, then one line per entry: full name, packing\n"
       "(stored, lzss or zlib), unpacked size, packed size and data offset.\n",
       {}, {}, 1, 1, DatList},
      {{"dat", "extract"},
       "dat extract ARCHIVE NAME [-o FILE]",
       "Writes the unpacked bytes of one entry to FILE, or to stdout. NAME is found as the\n"
       "game finds it: any letter case, trailing blanks ignored.\n",
       {"-o"}, {}, 2, 2, DatExtract},
      {{"dat", "pack"},
       "dat pack --generation 1|2 DIR -o ARCHIVE",
       "Packs every file under DIR, named by its path relative to DIR with \"\\\" separators.\n"
       "Generation 1 compresses with LZSS, generation 2 with zlib.\n",
       {"--generation", "-o"}, {}, 1, 1, DatPack},
      {{"resolve"},
       "resolve [--game-dir DIR] [--data-dir DIR] NAME",
       "Tells where the editor would read the resource NAME (such as \"color.pal\" or\n"
       "\"art\\items\\box.frm\") from: a loose file of the data folder, else patch000.dat,\n"
       "master.dat or critter.dat of the game folder; and its size.\n" +
           std::string(kGameOptionsUsage),
       kGameOptions, {}, 1, 1, Resolve},
      {{"frm"},
       "frm [--game-dir DIR] [--data-dir DIR] NAME -o PNG",
       "Decodes an FRM image, a game resource (\"art\\items\\box.frm\") or a file, through the\n"
       "game's palette and writes its whole sheet (a row of frames per direction) as PNG.\n"
       "Prints the directions, the frames per direction and each frame's size and place.\n" +
           std::string(kGameOptionsUsage),
       WithOption(kGameOptions, "-o"), {}, 1, 1, Frm},
      {{"pro"},
       "pro [--game-dir DIR] [--data-dir DIR] TYPE INDEX",
       "Shows the prototype INDEX (from 1) of TYPE (items .. misc, or 0..5): its file, size,\n"
       "fields, and its name and description from the message files.\n" +
           std::string(kGameOptionsUsage),
       kGameOptions, {}, 2, 2, Pro},
      {{"lst"},
       "lst [--game-dir DIR] [--data-dir DIR] TYPE|scripts [art|proto]",
       "Prints a name list, each line numbered as the editor numbers it: art lists by art index\n"
       "from 0, prototype lists by prototype index from 1, the scripts list by entry number\n"
       "from 0. TYPE is items .. intrface or 0..7; the art list is the default.\n" +
           std::string(kGameOptionsUsage),
       kGameOptions, {}, 1, 2, Lst},
      {{"workspace"},
       "workspace [--game-dir DIR] [--data-dir DIR]",
       "Loads the game's data as the editor does before it opens a map, and prints the log\n"
       "lines that writes. Exit status 2 when a step fails.\n" + std::string(kGameOptionsUsage),
       kGameOptions, {}, 0, 0, WorkspaceCommand},
      {{"info"},
       "info [--game-dir DIR] [--data-dir DIR] MAP",
       "Opens a map as the editor does and prints, as JSON, its version, name, how many\n"
       "elevations it has and which, its player start, its named header words, variable\n"
       "counts, script entries per type and objects per present elevation.\n" +
           std::string(kGameOptionsUsage),
       kGameOptions, {}, 1, 1, Info},
      {{"objects"},
       "objects [--game-dir DIR] [--data-dir DIR] MAP [--elevation N]",
       "Lists the map's objects as JSON, one per line in file order, inventory entries right\n"
       "after their owner with their quantity.\n" + std::string(kGameOptionsUsage),
       WithOption(kGameOptions, "--elevation"), {}, 1, 1, Objects},
      {{"check"},
       "check [--game-dir DIR] [--data-dir DIR] MAP",
       "Opens a map as the editor does, with its prototypes and images. Exit status 0 when it\n"
       "opens, 2 with the reason when it is refused; files it uses that cannot be loaded are\n"
       "listed as warnings.\n" + std::string(kGameOptionsUsage),
       kGameOptions, {}, 1, 1, Check},
      {{"roundtrip"},
       "roundtrip [--game-dir DIR] [--data-dir DIR] MAP -o OUT",
       "Opens a map and saves it unchanged to OUT (the script section is re-blocked).\n" +
           std::string(kGameOptionsUsage),
       WithOption(kGameOptions, "-o"), {}, 1, 1, Roundtrip},
      {{"new"},
       "new [--version 19|20] [--elevations LIST] [--name NAME] [--floor TILE] [--start X,Y]\n"
       "    [--start-elevation E] [--direction D] -o MAP",
       "Writes a new map without objects, scripts or variables: version 20 (or 19), the\n"
       "elevations of LIST (comma-separated, default 0,1,2), the name (default NEWMAP.MAP;\n"
       "eight characters, a dot and three more at most, stored in upper case), every floor\n"
       "tile TILE (default 1, the blank tile), empty roofs, and the player's start: hex X,Y\n"
       "(default 100,100) on elevation E (default the lowest one) facing D (0 to 5, default 0).\n",
       {"--version", "--elevations", "--name", "--floor", "--start", "--start-elevation",
        "--direction", "-o"},
       {}, 0, 0, NewMap},
      {{"render"},
       "render [--game-dir DIR] [--data-dir DIR] MAP [-e N] [--view X,Y] [--size WxH] "
       "[--layers LIST] [--zoom PERCENT] [--grids] [--whole] -o PNG",
       "Draws elevation N (default the map's lowest) of a map as the editor's map view draws it\n"
       "and writes it as PNG. --view is the world point at the top-left corner (default\n"
       "3640,1560, where the editor starts), --size the picture's size (default 640x480). --whole\n"
       "draws everything on the elevation instead. LIST names the layers shown, comma-separated,\n"
       "from items, critters, scenery, walls, floor, misc, roof, blockers, scrollblockers\n"
       "(default: all but blockers and scrollblockers). --zoom is one of the editor's zoom\n"
       "steps, 25, 50, 75, 100 (default), 150, 200, 300 or 400; --grids draws the hex and the\n"
       "tile grid.\n" +
           std::string(kGameOptionsUsage),
       [] {
         std::set<std::string> options = kGameOptions;
         options.insert({"-o", "-e", "--view", "--size", "--layers", "--zoom"});
         return options;
       }(),
       {"--whole", "--grids"}, 1, 1, Render},
  };
  return commands;
}

void PrintOverview(std::ostream& out) {
  out << "usage: hexlor-cli COMMAND [ARGS]   (COMMAND --help tells more)\n"
         "Commands:\n";
  for (const Command& command : Commands()) out << "  " << command.synopsis << '\n';
}

void PrintUsage(const Command& command, std::ostream& out) {
  out << "usage: hexlor-cli " << command.synopsis << '\n' << command.description;
}

bool StartsWith(const std::vector<std::string>& words, const std::vector<std::string>& path) {
  if (words.size() < path.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (words[i] != path[i]) return false;
  }
  return true;
}

bool WantsHelp(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

}  // namespace

int Run(const std::vector<std::string>& words, Context& context) {
  if (words.empty() || words[0] == "help" || words[0] == "--help" || words[0] == "-h") {
    PrintOverview(words.empty() ? context.err : context.out);
    return words.empty() ? kExitRefused : kExitOk;
  }
  for (const Command& command : Commands()) {
    if (!StartsWith(words, command.path)) continue;
    const std::vector<std::string> rest(words.begin() + command.path.size(), words.end());
    if (WantsHelp(rest)) {
      PrintUsage(command, context.out);
      return kExitOk;
    }
    Arguments args;
    std::string error;
    if (!args.Parse(rest, command.valueOptions, command.flags, error)) {
      context.err << "hexlor-cli: " << error << '\n';
      PrintUsage(command, context.err);
      return kExitRefused;
    }
    const std::size_t count = args.Positionals().size();
    if (count < command.minPositionals || count > command.maxPositionals) {
      context.err << "hexlor-cli: wrong number of arguments\n";
      PrintUsage(command, context.err);
      return kExitRefused;
    }
    return command.run(args, context);
  }
  context.err << "hexlor-cli: unknown command \"" << words[0] << "\"\n";
  PrintOverview(context.err);
  return kExitRefused;
}

}  // namespace hexlor::cli
