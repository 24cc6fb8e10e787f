/*
 * Registers commands as CLI11 subcommands and creates a group app the first time one is named.
 * Each command's usage line and run function are kept under its app, so help and dispatch can find
 * them after parsing.
 */
#include "cli/command_set.h"

namespace hexlor::cli {

CLI::App& CommandSet::Add(const std::string& words, const std::string& synopsis,
                          const std::string& description, RunCommand run) {
  CLI::App* parent = &top_;
  std::string name = words;
  const std::size_t space = words.find(' ');
  if (space != std::string::npos) {
    const std::string group = words.substr(0, space);
    name = words.substr(space + 1);
    // The group app is made once and reused by later commands of the group; it demands one
    // subcommand, so the group alone fails to parse.
    CLI::App*& app = groups_[group];
    if (app == nullptr) {
      app = top_.add_subcommand(group);
      app->require_subcommand(1);
    }
    parent = app;
  }
  CLI::App* command = parent->add_subcommand(name, description);
  commands_[command] = {synopsis, std::move(run)};
  synopses_.push_back(synopsis);
  return *command;
}

std::string CommandSet::SynopsisOf(const CLI::App* app) const {
  auto it = commands_.find(app);
  return it == commands_.end() ? std::string() : it->second.synopsis;
}

const CommandSet::RunCommand* CommandSet::Chosen(const CLI::App* leaf) const {
  auto it = commands_.find(leaf);
  return it == commands_.end() ? nullptr : &it->second.run;
}

}  // namespace hexlor::cli
