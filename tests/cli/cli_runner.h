#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/game_fixture.h"

namespace hexlor::cli {

// What one command line answered.
struct Result {
  int status;
  std::string out;
  std::string err;
};

inline Result RunCli(const std::vector<std::string>& words, SettingsStore& settings,
                     UserPrompts& prompts) {
  std::ostringstream out, err;
  Context context{out, err, settings, prompts};
  const int status = Run(words, context);
  return {status, out.str(), err.str()};
}

// A standard output that takes nothing, as a full disk or a closed pipe does.
class RefusingBuffer : public std::streambuf {
 protected:
  int overflow(int) override { return traits_type::eof(); }
};

// Runs a command on a fixture's game: its game and data folders are given as options.
inline Result RunOnGame(std::vector<std::string> words, test::GameFixture& game) {
  words.insert(words.end(),
               {"--game-dir", game.dir.File("game"), "--data-dir", game.dir.File("data")});
  return RunCli(words, game.settings, game.prompts);
}

}  // namespace hexlor::cli
