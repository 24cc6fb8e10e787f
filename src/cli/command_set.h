#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace hexlor::cli {

// The commands of hexlor-cli as CLI11 subcommands, built afresh for each command line. Each
// command has a usage line and a description (its help prints them above the options CLI11
// lists) and the function that runs it once its options are parsed and bound.
class CommandSet {
 public:
  using RunCommand = std::function<int(Context&)>;

  explicit CommandSet(CLI::App& top) : top_(top) {}

  // A command named by one word ("info") or a group and a word ("dat list"); the caller adds
  // its options and positional arguments to the answered app.
  CLI::App& Add(const std::string& words, const std::string& synopsis,
                const std::string& description, RunCommand run);

  // The usage lines of every command, in the order they were added.
  const std::vector<std::string>& Synopses() const { return synopses_; }
  // The usage line of a command's app; empty for the top level and the groups.
  std::string SynopsisOf(const CLI::App* app) const;
  // The command the parsed command line chose, or nullptr.
  const RunCommand* Chosen(const CLI::App* leaf) const;

 private:
  struct Command {
    std::string synopsis;
    RunCommand run;
  };

  CLI::App& top_;
  std::map<std::string, CLI::App*> groups_;
  std::map<const CLI::App*, Command> commands_;
  std::vector<std::string> synopses_;
};

// Every command, each file adding its own, in the order the overview lists them.
void AddDatCommands(CommandSet& commands);
void AddResolveCommand(CommandSet& commands);
void AddAssetCommands(CommandSet& commands);
void AddMapCommands(CommandSet& commands);
void AddCheckCommand(CommandSet& commands);
void AddNewMapCommand(CommandSet& commands);
void AddRenderCommand(CommandSet& commands);
void AddMapTextCommands(CommandSet& commands);
void AddDiffMergeCommands(CommandSet& commands);

}  // namespace hexlor::cli
