/*
 * Parses one hexlor-cli command line with CLI11 and runs the command it names. RunCommand builds a
 * fresh CommandSet over a top-level app and lets each command file register its subcommands. It
 * answers an empty line and the help words itself. Otherwise it parses, then either calls the
 * chosen command's function or turns CLI11's error into a short message followed by the help. Run
 * then turns a successful status into a failure when standard output cannot be flushed.
 */
#include "cli/cli.h"

#include <algorithm>

#include "cli/command_set.h"

namespace hexlor::cli {
namespace {

// A command's help: its usage line and description, then the arguments and options CLI11
// lists. A group's help lists its commands.
class UsageFormatter : public CLI::Formatter {
 public:
  explicit UsageFormatter(const CommandSet& commands) : commands_(commands) {}

  // Only the apps of commands have a usage line, so an empty one marks a group; its help lists its
  // subcommands' usage lines instead of options.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    const std::string synopsis = commands_.SynopsisOf(app);
    if (synopsis.empty()) {
      std::string text = "usage: hexlor-cli " + app->get_name() + " COMMAND\nCommands:\n";
      for (const CLI::App* command : app->get_subcommands({})) {
        text += "  " + commands_.SynopsisOf(command) + '\n';
      }
      return text;
    }
    return "usage: hexlor-cli " + synopsis + '\n' + app->get_description() +
           make_positionals(app) + make_groups(app, mode);
  }

 private:
  const CommandSet& commands_;
};

void AddCommands(CommandSet& commands) {
  AddDatCommands(commands);
  AddResolveCommand(commands);
  AddAssetCommands(commands);
  AddMapCommands(commands);
  AddNewMapCommand(commands);
  AddRenderCommand(commands);
  AddMapTextCommands(commands);
  AddDiffMergeCommands(commands);
}

void PrintOverview(const CommandSet& commands, std::ostream& out) {
  out << "usage: hexlor-cli COMMAND [ARGS]   (COMMAND --help tells more)\n"
         "Commands:\n";
  for (const std::string& synopsis : commands.Synopses()) out << "  " << synopsis << '\n';
}

// The command the words reached: the deepest subcommand CLI11 selected.
const CLI::App* Leaf(const CLI::App& top) {
  const CLI::App* app = &top;
  while (!app->get_subcommands().empty()) app = app->get_subcommands().front();
  return app;
}

// What was wrong with a command's words, in the program's own terms.
std::string UsageProblem(const CLI::ParseError& error, const CLI::App& top, const CLI::App& leaf) {
  // For extra words, the first one that looks like an option (a dash and at least one more
  // character) is named; otherwise too many positional words were given.
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    for (const std::string& word : top.remaining(true)) {
      if (word.size() > 1 && word[0] == '-') return "unknown option " + word;
    }
    return "wrong number of arguments";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // The option's name is taken from CLI11's message, up to the first colon.
    const std::string what = error.what();
    return "option " + what.substr(0, what.find(':')) + " needs a value";
  }
  // Names the chosen command's first required option that got no value; if none is found, CLI11's
  // own message is used.
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    for (const CLI::Option* option : leaf.get_options()) {
      if (!option->get_required() || option->count() != 0) continue;
      if (option->get_positional()) return "wrong number of arguments";
      return option->get_name() + " " + option->get_type_name() + " is required";
    }
  }
  return error.what();
}

int RunCommand(const std::vector<std::string>& words, Context& context) {
  CLI::App top("hexlor-cli", "hexlor-cli");
  CommandSet commands(top);
  // The formatter is set before the commands are added, so the subcommands take it over from their
  // parent; it and the CommandSet hold references that last until this function returns.
  top.formatter(std::make_shared<UsageFormatter>(commands));
  top.require_subcommand(1);
  AddCommands(commands);
  if (words.empty() || words[0] == "help" || words[0] == "--help" || words[0] == "-h") {
    PrintOverview(commands, words.empty() ? context.err : context.out);
    // An empty line is a usage error, so the overview goes to stderr with status 2; asking for
    // help prints it to stdout with status 0.
    return words.empty() ? kExitRefused : kExitOk;
  }
  std::vector<std::string> reversed(words.rbegin(), words.rend());  // CLI11 takes them last first
  try {
    top.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    context.out << top.help();
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    const CLI::App& leaf = *Leaf(top);
    // A leaf with no run function is the top level or a group, as with "dat" alone.
    if (commands.Chosen(&leaf) == nullptr) {
      context.err << "hexlor-cli: unknown command \"" << words[0] << "\"\n";
      PrintOverview(commands, context.err);
    } else {
      context.err << "hexlor-cli: " << UsageProblem(error, top, leaf) << '\n' << top.help();
    }
    return kExitRefused;
  }
  // Parsing succeeded, so the leaf is a command, and its options are already bound when its
  // function runs.
  return (*commands.Chosen(Leaf(top)))(context);
}

}  // namespace

int Run(const std::vector<std::string>& words, Context& context) {
  const int status = RunCommand(words, context);
  // Only a status of 0 is checked: unflushed output turns it into kExitFailed, and other statuses
  // pass through.
  return status == kExitOk && !OutputWritten(context) ? kExitFailed : status;
}

bool OutputWritten(Context& context) {
  if (context.out.flush()) return true;
  context.err << "hexlor-cli: cannot write to standard output\n";
  return false;
}

}  // namespace hexlor::cli
