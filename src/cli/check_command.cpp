// hexlor-cli check: one map as the editor opens it, or many maps with their problems.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "cli/command_set.h"
#include "cli/game_options.h"
#include "cli/number_options.h"
#include "core/rules/map_batch_check.h"
#include "core/map/map_document.h"

namespace hexlor::cli {
namespace {

using nlohmann::json;

struct CheckOptions {
  GameOptions game;
  std::vector<std::string> paths;
  bool json = false;
  bool strict = false;
  std::vector<std::string> ignore;  // kind keys left out
  // Empty means one worker per hardware thread, decided in CheckMany.
  std::optional<unsigned> jobs;
};

// One map as the editor opens it, with its prototypes and images; the files it uses that
// cannot be loaded are warnings. Scripts rely on this form's output and exit status.
int CheckOne(const CheckOptions& options, Context& context) {
  // Only paths[0] is read; Check calls this only with exactly one path.
  const std::string& path = options.paths[0];
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kExitRefused;
  std::string problem;
  const std::unique_ptr<MapDocument> document = MapDocument::Open(path, cli.workspace, problem);
  if (!document) {
    context.err << "hexlor-cli: " << path << " is refused: " << problem << '\n';
    return kExitRefused;
  }
  // Prototypes and images are loaded before counting, so ReportMissingImages sees every image that
  // failed to load.
  document->LoadPrototypes(cli.progress);
  document->LoadImages(cli.progress);
  const int missing = ReportMissingImages(*cli.workspace.frames, context);
  context.out << path << ": ok, " << document->objects->TotalCount() << " objects on "
              << document->header->elevations << " elevation(s) ("
              << ElevationsText(*document->header) << "); " << missing
              << " file(s) the map uses could not be loaded\n";
  return kExitOk;
}

// "  120/500 maps, 85 maps/s, 4 s left" on stderr, redrawn in place, at most ten times a
// second; cleared at the end.
class ProgressLine {
 public:
  // Nothing is drawn until Show first draws, so a non-terminal stderr or an empty run leaves
  // nothing behind.
  explicit ProgressLine(Context& context) : context_(context) {}
  ~ProgressLine() {
    // Overwrites the widest line drawn with spaces and returns the cursor, so later output starts
    // on a clean line.
    if (shown_) context_.err << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  }

  void Show(std::size_t done, std::size_t total) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    // The first draw and the final one (done == total) always go through; others are skipped
    // within 100 ms of the last.
    if (!context_.errIsTerminal || (shown_ && done < total && now - last_ < std::chrono::milliseconds(100))) {
      return;
    }
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Before any time has passed the rate is 0 and the time left shows 0. With 120 of 500 done
    // after 1.41 s the rate is about 85.1, so 85 maps/s and 380 / 85.1 ≈ 4.5, rounded to 4 s left.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const long left = rate > 0 ? std::lround(static_cast<double>(total - done) / rate) : 0;
    const std::string line = "  " + std::to_string(done) + "/" + std::to_string(total) +
                             " maps, " + std::to_string(std::lround(rate)) + " maps/s, " +
                             std::to_string(left) + " s left";
    // Padding to the widest line so far erases the tail of a longer earlier line, such as one with
    // more digits.
    width_ = std::max(width_, line.size());
    context_.err << '\r' << line << std::string(width_ - line.size(), ' ') << std::flush;
    shown_ = true;
  }

 private:
  Context& context_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_;
  std::size_t width_ = 0;
  bool shown_ = false;
};

// A refused map counts only as refused, so maps minus refused minus troubled gives those that
// opened with no problem left.
void PrintText(const std::vector<MapCheck>& checks, Context& context) {
  std::size_t refused = 0, troubled = 0, problems = 0;
  for (const MapCheck& check : checks) {
    context.out << check.path << ": ";
    if (!check.opened) {
      context.out << "refused: " << check.refusal << '\n';
      ++refused;
      continue;
    }
    if (check.problems.empty()) {
      context.out << "ok\n";
      continue;
    }
    context.out << check.problems.size() << " problem(s)\n";
    for (const MapProblem& problem : check.problems) {
      context.out << "  offset " << problem.offset << ": " << problem.text << '\n';
    }
    ++troubled;
    problems += check.problems.size();
  }
  context.out << checks.size() << " map(s): " << checks.size() - refused - troubled << " ok, "
              << troubled << " with problems (" << problems << " in all), " << refused
              << " refused\n";
}

void PrintJson(const std::vector<MapCheck>& checks, Context& context) {
  json maps = json::array();
  for (const MapCheck& check : checks) {
    json map = {{"path", check.path}, {"opened", check.opened}};
    // The refusal appears only for maps that did not open; problems is always an array, empty when
    // there are none.
    if (!check.opened) map["refusal"] = check.refusal;
    json problems = json::array();
    for (const MapProblem& problem : check.problems) {
      problems.push_back({{"kind", MapProblemKey(problem.kind)},
                          {"severity", ProblemSeverityName(problem.Severity())},
                          {"offset", problem.offset},
                          {"text", problem.text}});
    }
    map["problems"] = std::move(problems);
    maps.push_back(std::move(map));
  }
  context.out << json{{"maps", std::move(maps)}}.dump(2) << '\n';
}

// Takes the problems of the kinds ignored out of the checks.
void LeaveOut(const std::vector<std::string>& keys, std::vector<MapCheck>& checks) {
  std::set<MapProblemKind> ignored;
  // Dereferencing is sound only because the --ignore check rejects every key MapProblemKindOfKey
  // does not know.
  for (const std::string& key : keys) ignored.insert(*MapProblemKindOfKey(key));
  for (MapCheck& check : checks) {
    std::erase_if(check.problems, [&](const MapProblem& problem) { return ignored.count(problem.kind) != 0; });
  }
}

int CheckMany(const CheckOptions& options, Context& context) {
  std::vector<std::string> maps;
  std::string problem;
  if (!FindMapFiles(options.paths, maps, problem)) {
    context.err << "hexlor-cli: " << problem << '\n';
    return kExitRefused;
  }
  if (maps.empty()) {  // a wrong folder must not pass for a clean one
    context.err << "hexlor-cli: no maps found\n";
    return kExitRefused;
  }
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kExitRefused;
  // What the game's data lacks becomes the maps' problems: no warnings on the way.
  cli.workspace.warnings.SetListener([&cli] { cli.workspace.warnings.Take(); });
  // hardware_concurrency may report 0, so at least one worker is used.
  const unsigned workers = options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<MapCheck> checks;
  {
    ProgressLine progress(context);
    checks = CheckMaps(maps, cli.workspace, workers,
                       [&](std::size_t done, std::size_t total) { progress.Show(done, total); });
  }
  // Ignored kinds are dropped before printing and before the exit status is decided, so they
  // affect neither.
  LeaveOut(options.ignore, checks);
  if (options.json) {
    PrintJson(checks, context);
  } else {
    PrintText(checks, context);
  }
  bool refused = false, troubled = false;
  for (const MapCheck& check : checks) {
    refused = refused || !check.opened;
    for (const MapProblem& problem : check.problems) {
      // Hints never make a map troubled; only errors and warnings count for --strict.
      troubled = troubled || problem.Severity() != ProblemSeverity::kHint;
    }
  }
  // A refused map always fails the run; problems fail it only with --strict.
  return refused || (options.strict && troubled) ? kExitRefused : kExitOk;
}

int Check(const CheckOptions& options, Context& context) {
  std::error_code code;
  // The one-map form needs a single path, no option and no folder; anything else goes to
  // CheckMany. An unreadable path does not count as a folder and goes to CheckOne, which reports
  // why it is refused.
  const bool oneMap = options.paths.size() == 1 && !options.json && !options.strict &&
                      !options.jobs && options.ignore.empty() &&
                      !std::filesystem::is_directory(options.paths[0], code);
  return oneMap ? CheckOne(options, context) : CheckMany(options, context);
}

}  // namespace

void AddCheckCommand(CommandSet& commands) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App& command = AddGameCommand(
      commands, "check",
      "check [--game-dir DIR] [--data-dir DIR] [--json] [--strict] [--ignore KEY]... [--jobs N] "
      "DIR|MAP...",
      "With one MAP: opens it as the editor does, with its prototypes and images. Exit status\n"
      "0 when it opens, 2 with the reason when it is refused; files it uses that cannot be\n"
      "loaded are listed as warnings.\n"
      "With folders, several maps, or an option: checks every .map under the folders and each\n"
      "MAP on all cores and lists per map whether it opens (or why not, with the offset) and\n"
      "its problems, each an error, a warning or a hint:\n"
      "  error:   missingPrototype, offGrid, noScriptEntry, unknownScript, inventoryOnKind,\n"
      "           sharedScriptId, exitToUnknownMap\n"
      "  warning: missingImage, duplicate, exitDestinationBlocked, critterOnBlockedHex,\n"
      "           spatialScriptOffGrid\n"
      "  hint:    exitUnreachable, lightMismatch\n"
      "--json prints the same for tools; --ignore KEY leaves a kind out. Exit status 2 when a\n"
      "map is refused (with --strict also when one has an error or a warning) or when the\n"
      "folders hold no map, else 0. A progress line shows on a terminal.\n",
      options->game,
      [options](Context& context) { return Check(*options, context); });
  command.add_option("MAPS", options->paths, "maps and folders of maps")->required();
  command.add_flag("--json", options->json, "print the checks as JSON");
  command.add_flag("--strict", options->strict,
                   "exit status 2 when a map has an error or a warning too");
  command.add_option("--ignore", options->ignore, "leave out the problems of a kind (repeatable)")
      ->type_name("KEY")
      ->allow_extra_args(false)
      ->check([](const std::string& key) {
        // Unknown keys are refused while parsing, before any map is read, which LeaveOut relies
        // on.
        return MapProblemKindOfKey(key) ? std::string() : "unknown problem kind " + key;
      });
  command.add_option("--jobs", options->jobs, "how many maps are checked at once (all cores)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
}

}  // namespace hexlor::cli
