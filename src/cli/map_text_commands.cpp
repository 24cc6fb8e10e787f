// hexlor-cli export | import: maps as JSON text and back.
#include "cli/command_set.h"
#include "cli/game_options.h"
#include "core/map/map_json.h"
#include "core/platform/file.h"

namespace hexlor::cli {
namespace {

// One instance per command; export and import each bind their own.
struct TextOptions {
  GameOptions game;
  std::string input;
  std::optional<std::string> output;  // export: stdout without it; import: required
};

// ReadInput and WriteOutput report failures on stderr; the callers map a read failure to
// kExitRefused and a write failure to kExitFailed.
bool ReadInput(const std::string& path, std::string& bytes, Context& context) {
  if (ReadWholeFile(path, bytes)) return true;
  context.err << "hexlor-cli: cannot read " << path << '\n';
  return false;
}

// The file is written through WriteFileAtomically.
bool WriteOutput(const std::string& path, const std::string& bytes, Context& context) {
  if (WriteFileAtomically(path, bytes.data(), bytes.size())) return true;
  context.err << "hexlor-cli: cannot write " << path << '\n';
  return false;
}

// The input file is read before the workspace is initialised, so an unreadable file is refused
// without loading the game; the conversion itself needs the workspace.
int Export(const TextOptions& options, Context& context) {
  std::string bytes;
  if (!ReadInput(options.input, bytes, context)) return kExitRefused;
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kExitRefused;
  std::string text;
  std::string problem;
  if (!ExportMapJson(bytes, cli.workspace, text, problem)) {
    context.err << "hexlor-cli: " << options.input << " is refused: " << problem << '\n';
    return kExitRefused;
  }
  // Without -o the text goes to stdout as it is, with no newline added.
  if (!options.output) {
    context.out << text;
    return kExitOk;
  }
  return WriteOutput(*options.output, text, context) ? kExitOk : kExitFailed;
}

// Mirrors Export: the text is read, the workspace is initialised, and the map bytes are built in
// memory; nothing is written unless ImportMapJson succeeds.
int Import(const TextOptions& options, Context& context) {
  std::string text;
  if (!ReadInput(options.input, text, context)) return kExitRefused;
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kExitRefused;
  std::string bytes;
  std::string problem;
  if (!ImportMapJson(text, cli.workspace, bytes, problem)) {
    context.err << "hexlor-cli: " << options.input << " is refused: " << problem << '\n';
    return kExitRefused;
  }
  // -o is registered as required for import, so output always holds a value here.
  if (!WriteOutput(*options.output, bytes, context)) return kExitFailed;
  // Reports the size of the written map in bytes.
  context.out << "wrote " << *options.output << ": " << bytes.size() << " bytes\n";
  return kExitOk;
}

}  // namespace

void AddMapTextCommands(CommandSet& commands) {
  // Separate option objects, captured by each command's lambda, keep the values of export and
  // import apart.
  auto exporting = std::make_shared<TextOptions>();
  CLI::App& exportCommand = AddGameCommand(
      commands, "export", "export [--game-dir DIR] [--data-dir DIR] MAP [-o FILE.json]",
      "Writes a map as JSON text (to stdout without -o): its header, variables, tiles one row\n"
      "a line, script entries and objects one a line, with everything the editor does not\n"
      "interpret kept raw, so that import makes exactly the same file again. The game's\n"
      "prototypes give the records their kinds. docs/map-json.md describes the text.\n",
      exporting->game,
      [exporting](Context& context) { return Export(*exporting, context); });
  exportCommand.add_option("MAP", exporting->input, "the map file")->required();
  exportCommand.add_option("-o", exporting->output, "the JSON file to write")
      ->type_name("FILE.json");

  auto importing = std::make_shared<TextOptions>();
  CLI::App& importCommand = AddGameCommand(
      commands, "import", "import [--game-dir DIR] [--data-dir DIR] FILE.json -o MAP",
      "Makes the map a JSON text of export describes. Every value is checked; the first bad\n"
      "one is refused with its path (such as objects[0].objects[12].pid) and nothing is\n"
      "written. The map is opened as the editor opens it before it is written.\n",
      importing->game,
      [importing](Context& context) { return Import(*importing, context); });
  importCommand.add_option("FILE.json", importing->input, "the JSON text")->required();
  importCommand.add_option("-o", importing->output, "the map to write")
      ->type_name("MAP")
      ->required();
}

}  // namespace hexlor::cli
