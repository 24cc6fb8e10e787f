/*
 * Offers and applies the fixes for map problems. FixesOf checks each problem against the map as it
 * is now and answers only fixes that would work. ApplyFix runs FixesOf again to keep only the
 * problems still offering the chosen fix. It then makes every edit inside one document.Change, so
 * the whole batch is one history step, and puts the object set's current record back.
 */
#include "core/rules/problem_fixes.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>

#include "core/platform/counted.h"

namespace hexlor {
namespace {

// Written into field 16, the script id, to leave an object without a script.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The record's own bytes (its inventory entries not included).
std::vector<std::uint8_t> RecordBytes(CObjSet& objects, Record record) {
  objects.SetCurrent(record);
  const std::size_t size = objects.SizeOf(objects.CurrentKind());
  const std::vector<std::uint8_t>& bytes = objects.Bytes();
  // The record is used as a byte offset; a record whose size would run past the bytes reads as
  // empty.
  if (record >= bytes.size() || size > bytes.size() - record) return {};
  return {bytes.begin() + static_cast<std::ptrdiff_t>(record),
          bytes.begin() + static_cast<std::ptrdiff_t>(record + size)};
}

bool ExactDuplicate(const MapProblem& problem, CObjSet& objects) {
  if (problem.other == kNoRecord) return false;
  const Record saved = objects.Current();
  const std::vector<std::uint8_t> first = RecordBytes(objects, problem.other);
  // An empty first copy never matches, so a record that cannot be read is never called a
  // duplicate.
  const bool same = !first.empty() && first == RecordBytes(objects, problem.record);
  objects.SetCurrent(saved);
  return same;
}

// The record's own script number (0x44) when the scripts list has it.
std::optional<std::int32_t> RecordScript(const MapProblem& problem, CObjSet& objects,
                                         std::size_t scriptCount) {
  const Record saved = objects.Current();
  objects.SetCurrent(problem.record);
  const std::int32_t number = objects.GetScriptNumber();
  objects.SetCurrent(saved);
  // Only a number inside the scripts list counts, so the make-entry fix is offered just for those.
  if (number < 0 || static_cast<std::size_t>(number) >= scriptCount) return std::nullopt;
  return number;
}

bool TopLevel(const MapProblem& problem, CObjSet& objects) {
  const Record saved = objects.Current();
  objects.SetCurrent(problem.record);
  const bool top = !objects.IsInventoryEntry();
  objects.SetCurrent(saved);
  return top;
}

// The free hex nearest to a critter's: the first hex, in rings of growing distance (each ring
// in direction order), that nothing blocks and no critter moved before takes. kNoHex when
// there is none.
int NearestFreeHex(const BlockingMap& blocking, int from, const std::set<int>& taken = {}) {
  std::vector<std::uint8_t> seen(hex_grid::kCount, 0);
  std::deque<int> queue{from};
  // from indexes seen directly, so it must be a hex of the grid; from itself is never answered,
  // even when free.
  seen[static_cast<std::size_t>(from)] = 1;
  while (!queue.empty()) {
    const int hex = queue.front();
    queue.pop_front();
    // Blocked hexes are still queued below, so the search goes past walls to the nearest free hex
    // by steps, not by walkable path.
    if (hex != from && !blocking.Blocked(hex) && taken.count(hex) == 0) return hex;
    for (int around : hex_grid::Neighbours(hex)) {
      if (around == hex_grid::kNoHex || seen[static_cast<std::size_t>(around)] != 0) continue;
      seen[static_cast<std::size_t>(around)] = 1;
      queue.push_back(around);
    }
  }
  return hex_grid::kNoHex;
}

// Removes the top-level records as one change; the selection goes with them.
std::size_t RemoveRecords(const std::vector<Record>& records, CObjSet& objects) {
  // Everything is deselected first so that only these records are deleted.
  objects.DeselectAll();
  for (Record record : records) {
    objects.SetCurrent(record);
    objects.Select();
  }
  // The count is all the records or 0, by what DeleteSelected answers.
  return !records.empty() && objects.DeleteSelected() ? records.size() : 0;
}

}  // namespace

std::vector<FixOffer> FixesOf(const MapProblem& problem, MapDocument& document, MapRules& rules,
                              std::size_t scriptCount) {
  CObjSet& objects = *document.objects;
  // A problem tied to no record offers no fix.
  if (problem.record == kNoRecord) return {};
  switch (problem.kind) {
    case MapProblemKind::kDuplicate:
      if (ExactDuplicate(problem, objects)) return {{ProblemFix::kRemoveDuplicate, "Remove the duplicate"}};
      break;
    case MapProblemKind::kNoScriptEntry: {
      std::vector<FixOffer> offers{{ProblemFix::kClearScriptId, "Clear the script id"}};
      if (const auto number = RecordScript(problem, objects, scriptCount)) {
        offers.push_back({ProblemFix::kMakeScriptEntry,
                          "Make a script entry running script " + std::to_string(*number)});
      }
      return offers;
    }
    case MapProblemKind::kMissingPrototype:
      if (TopLevel(problem, objects)) return {{ProblemFix::kRemoveObject, "Remove the object", true}};
      break;
    case MapProblemKind::kCritterOnBlockedHex:
      // The move is offered only when some free hex exists.
      if (NearestFreeHex(rules.Blocking(problem.elevation), problem.hex) != hex_grid::kNoHex) {
        return {{ProblemFix::kMoveCritter, "Move it to the nearest free hex", true}};
      }
      break;
    default:
      break;
  }
  return {};
}

std::string ApplyFix(ProblemFix fix, const std::vector<MapProblem>& problems,
                     MapDocument& document, MapRules& rules, std::size_t scriptCount) {
  std::vector<MapProblem> fixable;
  for (const MapProblem& problem : problems) {
    const std::vector<FixOffer> offers = FixesOf(problem, document, rules, scriptCount);
    // Problems that no longer offer this fix, for example already fixed ones, drop out here.
    if (std::any_of(offers.begin(), offers.end(), [&](const FixOffer& o) { return o.fix == fix; })) {
      fixable.push_back(problem);
    }
  }
  if (fixable.empty()) return {};
  CObjSet& objects = *document.objects;
  const Record saved = objects.Current();
  std::vector<Record> records;
  for (const MapProblem& problem : fixable) records.push_back(problem.record);
  const auto count = static_cast<std::int64_t>(fixable.size());
  std::string done;
  switch (fix) {
    case ProblemFix::kRemoveDuplicate:
    case ProblemFix::kRemoveObject: {
      const bool duplicates = fix == ProblemFix::kRemoveDuplicate;
      const std::string what = duplicates ? Counted(count, "duplicate", "duplicates")
                                          : Counted(count, "object", "objects") + " without a prototype";
      document.Change("Remove " + what, [&] {
        // done stays "" when nothing was removed, and that is the answer returned.
        if (RemoveRecords(records, objects) > 0) done = "Removed " + what;
      });
      return done;
    }
    case ProblemFix::kClearScriptId:
    case ProblemFix::kMakeScriptEntry: {
      const bool clear = fix == ProblemFix::kClearScriptId;
      const std::string what = clear ? Counted(count, "script id", "script ids")
                                     : Counted(count, "script entry", "script entries");
      document.Change((clear ? "Clear " : "Make ") + what, [&] {
        for (const MapProblem& problem : fixable) {
          objects.SetCurrent(problem.record);
          // The number is read before field 16 is cleared, so a made entry runs the script the
          // record named.
          const std::int32_t number = objects.GetScriptNumber();
          objects.SetField(16, kNone);
          if (!clear) objects.AssignScript(problem.record, number);
        }
      });
      objects.SetCurrent(saved);
      // This text comes back even if the change made no entry.
      return (clear ? "Cleared " : "Made ") + what;
    }
    case ProblemFix::kMoveCritter: {
      std::vector<std::string> moves;
      // Moved critters do not change the blocking read inside the step, so taken keeps two
      // critters from being sent to the same hex; the hexes they leave stay counted as blocked.
      std::set<int> taken;  // the blocking stays that of the last step until this one ends
      document.Change("Move " + Counted(count, "critter", "critters") + " off blocked hexes", [&] {
        for (const MapProblem& problem : fixable) {
          const int to = NearestFreeHex(rules.Blocking(problem.elevation), problem.hex, taken);
          if (to == hex_grid::kNoHex) continue;
          taken.insert(to);
          objects.SetCurrent(problem.record);
          // The hex splits into x = to % kSide and y = to / kSide, the same split HexText uses.
          objects.SetHex(to % hex_grid::kSide, to / hex_grid::kSide);
          moves.push_back(std::to_string(problem.hex) + " to " + std::to_string(to));
        }
      });
      objects.SetCurrent(saved);
      // An empty answer when every critter had nowhere to go.
      if (moves.empty()) return {};
      std::string list;
      for (const std::string& move : moves) list += (list.empty() ? "" : ", ") + move;
      return "Moved " + Counted(static_cast<std::int64_t>(moves.size()), "critter", "critters") +
             " from hex " + list;
    }
  }
  return {};
}

}  // namespace hexlor
