#pragma once

#include <memory>
#include <string>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "core/platform/log.h"
#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/platform/drawing_device.h"

namespace hexlor::cli {

// The options that choose the game, shared by the commands that read its resources.
inline const std::set<std::string> kGameOptions = {"--game-dir", "--data-dir"};
inline constexpr char kGameOptionsUsage[] =
    "Without --game-dir and --data-dir the stored settings choose the game.\n";

// Sets the game and data folders: the stored settings, then the options over them. A data
// folder derived from the stored game folder follows a game folder given as an option.
void ReadLocations(CUtilites& utilities, const Arguments& args);

// A game location and a workspace over it, as the editor has them, logging to a temporary
// file that goes with the object.
class CliWorkspace {
 public:
  CliWorkspace(const Arguments& args, Context& context);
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

// A type given by number (0..7) or name ("items" .. "intrface"); -1 when it is neither.
int ParseType(const std::string& text, int typeCount);

}  // namespace hexlor::cli
