#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/command_set.h"
#include "core/platform/log.h"
#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/platform/drawing_device.h"

namespace hexlor::cli {

// The options that choose the game, shared by the commands that read its resources.
struct GameOptions {
  std::optional<std::string> gameDir;
  std::optional<std::string> dataDir;
};
// A command that reads the game: its description ends with how the game is chosen, and it
// takes --game-dir and --data-dir into options.
CLI::App& AddGameCommand(CommandSet& commands, const std::string& words,
                         const std::string& synopsis, const std::string& description,
                         GameOptions& options, CommandSet::RunCommand run);

// Sets the game and data folders: the stored settings, then the options over them. A data
// folder derived from the stored game folder follows a game folder given as an option.
void ReadLocations(CUtilites& utilities, const GameOptions& options);

// A game location and a workspace over it, as the editor has them, logging to a temporary
// file that goes with the object.
class CliWorkspace {
 public:
  CliWorkspace(const GameOptions& options, Context& context);
  ~CliWorkspace();

  // Runs the initialisation chain; false with the log's last line on stderr when it fails.
  bool Init(Context& context);
  // The log lines written so far.
  std::vector<std::string> LogLines() const;

  CUtilites utilities;
  CLog log;
  NoProgress progress;
  DrawingDeviceFactory deviceFactory;
  Workspace workspace;
};

// Says on stderr, once each, the images the open map asked for and could not have: why, which
// image and how many objects (or tile fields) ask for it. Answers how many there are.
int ReportMissingImages(const CFrmSet& frames, Context& context);

// A type given by number (0..7) or name ("items" .. "intrface"); -1 when it is neither.
int ParseType(const std::string& text, int typeCount);

}  // namespace hexlor::cli
