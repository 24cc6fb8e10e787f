/*
 * Gives the commands that read the game one way to choose it and load its data. AddGameCommand
 * binds --game-dir and --data-dir into a GameOptions. When such a command runs, CliWorkspace
 * applies those options over the stored locations and builds a workspace that logs to a temporary
 * file and shows warnings on stderr. Init loads the data, and the log file is removed with the
 * object.
 */
#include "cli/game_options.h"

#include <filesystem>
#include <sstream>

#include "core/assets/frame_set.h"
#include "core/assets/list_files.h"
#include "core/platform/counted.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "core/platform/utf8_path.h"

namespace hexlor::cli {
namespace {

// A new file of a name no other file has in the system's temporary folder: the command's
// log, removed when it ends.
std::string TemporaryLogPath() {
  std::error_code code;
  const std::string folder = Utf8Text(std::filesystem::temp_directory_path(code));
  std::string path;
  // When no temporary folder can be found, the current folder takes its place.
  File::CreateTemporaryBeside(JoinNativePath(code ? "." : folder, "hexlor-cli.log"), path);
  return path;
}

}  // namespace

CLI::App& AddGameCommand(CommandSet& commands, const std::string& words,
                         const std::string& synopsis, const std::string& description,
                         GameOptions& options, CommandSet::RunCommand run) {
  CLI::App& command = commands.Add(
      words, synopsis,
      description + "Without --game-dir and --data-dir the stored settings choose the game.\n",
      std::move(run));
  command.add_option("--game-dir", options.gameDir, "the game folder, with its DAT archives")
      ->type_name("DIR");
  command.add_option("--data-dir", options.dataDir,
                     "the local data folder, whose loose files win over archive entries")
      ->type_name("DIR");
  return command;
}

void ReadLocations(CUtilites& utilities, const GameOptions& options) {
  // Stored settings come first. For example, --game-dir G with no stored DataPath also moves the
  // data folder to G's default, while --data-dir always wins last.
  utilities.ReadLocations();
  if (options.gameDir) {
    utilities.gamePath = *options.gameDir;
    if (utilities.ReadRegistryString(kEditorKey, "DataPath").empty()) {
      utilities.dataPath = CUtilites::DefaultDataPath(utilities.gamePath);
    }
  }
  if (options.dataDir) utilities.dataPath = *options.dataDir;
}

// Members are built in declaration order, so utilities, log, progress and deviceFactory exist
// before workspace, which takes them all.
CliWorkspace::CliWorkspace(const GameOptions& options, Context& context)
    : utilities(context.settings, context.prompts),
      log(TemporaryLogPath()),
      workspace(utilities, log, context.prompts, progress, deviceFactory) {
  ReadLocations(utilities, options);
  // Names and descriptions are printed as UTF-8, read in the code page the editor is set to.
  if (CodePage page; ParseCodePage(utilities.ReadRegistryString(kEditorKey, kCodePageValue), page)) {
    workspace.ChooseCodePage(page);
  }
  // Each distinct warning about the game's data goes to stderr once, as it is found.
  workspace.warnings.SetListener([this, &prompts = context.prompts] {
    for (const Warning& warning : workspace.warnings.Take()) {
      prompts.ShowMessage(warning.text, warning.caption, PromptIcon::kWarning);
    }
  });
}

CliWorkspace::~CliWorkspace() {
  std::error_code ignored;
  std::filesystem::remove(Utf8Path(log.Path()), ignored);
}

bool CliWorkspace::Init(Context& context) {
  if (workspace.InitWorkspace()) return true;
  // The last logged line is taken as the reason.
  const std::vector<std::string> lines = LogLines();
  context.err << "hexlor-cli: the game's data cannot be loaded: "
              << (lines.empty() ? std::string("no reason logged") : lines.back()) << '\n';
  return false;
}

int ReportMissingImages(const CFrmSet& frames, Context& context) {
  for (const MissingImage& missing : frames.MissingImages()) {
    context.err << "warning: " << missing.problem << " (" << missing.image;
    switch (missing.askedBy) {
      case MissingImage::AskedBy::kObjects:
        context.err << ", " << Counted(missing.uses, "object", "objects");
        break;
      case MissingImage::AskedBy::kTileFields:
        context.err << ", " << Counted(missing.uses, "tile field", "tile fields");
        break;
      // A marker's line has no use count; it closes right after the image name.
      case MissingImage::AskedBy::kMarker:
        break;
    }
    context.err << ")\n";
  }
  return static_cast<int>(frames.MissingImages().size());
}

std::vector<std::string> CliWorkspace::LogLines() const {
  std::string text;
  ReadWholeFile(log.Path(), text);
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Lines ending in CR LF lose the CR, so messages print cleanly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int ParseType(const std::string& text, int typeCount) {
  for (int type = 0; type < typeCount; ++type) {
    // A type matches its name or its number in plain decimal: "3" gives 3, but "03" matches
    // nothing and gives -1, as does any number at or above typeCount.
    if (text == TypeName(type) || text == std::to_string(type)) return type;
  }
  return -1;
}

}  // namespace hexlor::cli
