// hexlor-cli diff | merge: two versions of a map compared, three merged, by what they mean.
// Their exit statuses follow diff's and git's: 0 the same (merged cleanly), 1 different
// (conflicts), 2 trouble (a map refused or unreadable, OUT not written).
#include "cli/command_set.h"
#include "cli/game_options.h"
#include "core/map/map_diff_text.h"
#include "core/map/map_merge.h"
#include "core/platform/file.h"

namespace hexlor::cli {
namespace {

// These numbers match kExitOk, kExitFailed and kExitRefused, but here 1 means a difference or a
// conflict, not a failure of the system.
constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

struct DiffOptions {
  GameOptions game;
  std::string oldMap;
  std::string newMap;
  bool json = false;
};

struct MergeOptions {
  GameOptions game;
  std::string base;
  std::string ours;
  std::string theirs;
  std::string output;
  bool json = false;
};

// A map file's bytes and parts; null (and why on stderr) when it cannot be read or is refused.
std::unique_ptr<MapParts> ReadMap(const std::string& path, Workspace& workspace, std::string& bytes,
                                  Context& context) {
  // bytes is filled for the caller even when the map is refused; Diff compares the two files' raw
  // bytes.
  if (!ReadWholeFile(path, bytes)) {
    context.err << "hexlor-cli: cannot read " << path << '\n';
    return nullptr;
  }
  std::string problem;
  // Reading takes the workspace, so callers load the game's data with Init before reading maps.
  std::unique_ptr<MapParts> parts = MapParts::Read(bytes, workspace, problem);
  if (!parts) context.err << "hexlor-cli: " << path << " is refused: " << problem << '\n';
  return parts;
}

int Diff(const DiffOptions& options, Context& context) {
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kTrouble;
  std::string oldBytes, newBytes;
  // Both maps are read before either is checked, so a problem with each is reported in one run.
  const auto old = ReadMap(options.oldMap, cli.workspace, oldBytes, context);
  const auto now = ReadMap(options.newMap, cli.workspace, newBytes, context);
  if (!old || !now) return kTrouble;
  const MapDiff diff = DiffMaps(*old, *now);
  context.out << (options.json ? DiffJson(diff) : DiffText(diff));
  // A difference that was not shown is trouble, not an answer.
  if (!OutputWritten(context)) return kTrouble;
  // The status compares the files' bytes, not the computed diff: identical files answer 0 and any
  // byte difference answers 1.
  return oldBytes == newBytes ? kSame : kDifferent;
}

int Merge(const MergeOptions& options, Context& context) {
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kTrouble;
  std::string bytes[3];
  // All three maps are read before any is checked, so each refusal is reported.
  const auto base = ReadMap(options.base, cli.workspace, bytes[0], context);
  const auto ours = ReadMap(options.ours, cli.workspace, bytes[1], context);
  const auto theirs = ReadMap(options.theirs, cli.workspace, bytes[2], context);
  if (!base || !ours || !theirs) return kTrouble;
  MergeResult merged;
  std::string problem;
  // When the merge fails, OUT is left untouched and the status is 2.
  if (!MergeMaps(*base, *ours, *theirs, cli.workspace, merged, problem)) {
    context.err << "hexlor-cli: " << problem << '\n';
    return kTrouble;
  }
  // OUT is written before the conflicts are printed; if writing fails, the status is 2 and nothing
  // goes to stdout.
  if (!WriteFileAtomically(options.output, merged.bytes.data(), merged.bytes.size())) {
    context.err << "hexlor-cli: cannot write " << options.output << '\n';
    return kTrouble;
  }
  context.out << (options.json ? ConflictJson(merged.conflicts) : ConflictText(merged.conflicts));
  // OUT is written either way, so the status stays what the merge found; stderr says when the
  // list of conflicts was lost.
  OutputWritten(context);
  // Conflicting units already hold OURS in OUT, so 1 only reports that the list of conflicts is
  // not empty.
  return merged.conflicts.empty() ? kSame : kDifferent;
}

}  // namespace

void AddDiffMergeCommands(CommandSet& commands) {
  // The options live in a shared object captured by the run function, since CLI11 writes into it
  // by reference while parsing; diffing->game receives --game-dir and --data-dir.
  auto diffing = std::make_shared<DiffOptions>();
  CLI::App& diff = AddGameCommand(
      commands, "diff", "diff [--game-dir DIR] [--data-dir DIR] OLD NEW [--json]",
      "Tells what changed from map OLD to map NEW, by meaning: header words and variables by\n"
      "name, elevations, the changed tile cells as rectangles, script entries by id, objects\n"
      "added, removed, moved and changed (each field by the name the JSON text gives it) with\n"
      "their inventory entries, and bytes the editor does not interpret as raw differences.\n"
      "Text, or JSON with --json. Exit status as diff's: 0 when the files are byte-identical,\n"
      "1 when they differ, 2 when a map cannot be read or is refused.\n",
      diffing->game, [diffing](Context& context) { return Diff(*diffing, context); });
  diff.add_option("OLD", diffing->oldMap, "the map before")->required();
  diff.add_option("NEW", diffing->newMap, "the map after")->required();
  diff.add_flag("--json", diffing->json, "JSON instead of text");

  auto merging = std::make_shared<MergeOptions>();
  CLI::App& merge = AddGameCommand(
      commands, "merge", "merge [--game-dir DIR] [--data-dir DIR] BASE OURS THEIRS -o OUT [--json]",
      "Merges two versions of a map (OURS, THEIRS) made from BASE, unit by unit: a header word,\n"
      "a variable, a tile cell, an object's field, an inventory entry, a script entry. Changes\n"
      "to different units merge; a unit changed two ways, or an object removed on one side and\n"
      "changed on the other, is a conflict: OUT takes OURS for it and the conflicts are listed\n"
      "(text, or JSON with --json). OUT is opened as the editor opens a map before it is\n"
      "written. Exit status as git's merge drivers: 0 merged cleanly, 1 conflicts, 2 when a\n"
      "map is refused or OUT cannot be written (OUT is then not written). As a git merge\n"
      "driver: hexlor-cli merge %O %A %B -o %A (docs/git.md).\n",
      merging->game, [merging](Context& context) { return Merge(*merging, context); });
  // Three positional maps, then -o; used as a git driver, OUT names the same file as OURS.
  merge.add_option("BASE", merging->base, "the common ancestor")->required();
  merge.add_option("OURS", merging->ours, "our version")->required();
  merge.add_option("THEIRS", merging->theirs, "their version")->required();
  merge.add_option("-o", merging->output, "the merged map to write")->type_name("OUT")->required();
  merge.add_flag("--json", merging->json, "conflicts as JSON");
}

}  // namespace hexlor::cli
