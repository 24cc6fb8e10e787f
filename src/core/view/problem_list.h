#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/rules/exit_targets.h"
#include "core/rules/map_problems.h"
#include "core/rules/problem_fixes.h"

namespace hexlor {

// The open map's problems as the Problems panel lists them: grouped by kind (in the order of
// the kinds), each with its severity, text and place, and counted by severity. It finds them
// anew only when the map changed since (its revision), with the map's own rules, so the panel,
// the view's overlays and the command line's check agree.
class ProblemList {
 public:
  struct Group {
    MapProblemKind kind;
    std::vector<MapProblem> problems;
  };

  explicit ProblemList(Workspace& workspace);

  // Finds the map's problems unless the list is of this map's revision already; true when it
  // found them anew. mapPath: the map's file ("" for one not saved yet).
  bool Refresh(MapDocument& document, MapRules& rules, const std::string& mapPath);
  void Clear();

  const std::vector<Group>& Groups() const { return groups_; }
  std::size_t Count(ProblemSeverity severity) const { return counts_[static_cast<std::size_t>(severity)]; }
  // "2 errors, 1 warning, 0 hints".
  std::string CountText() const;
  // "elevation 1, hex 10100 (x 100, y 50), critter 3 (Guard)": where a problem is in the
  // window's terms (elevations from 1), with the object's kind, prototype and name.
  std::string Place(const MapProblem& problem, MapDocument& document) const;
  // "critter 3 (Guard)": the kind, prototype number and name of the problem's object; "" for
  // a problem of no object.
  std::string ObjectName(const MapProblem& problem, MapDocument& document) const;

  std::size_t ScriptCount() const;

  // An error as a save compares it: its kind and object (the text where it concerns none),
  // which stay the same while objects come, go and move; and how it is shown, with its place.
  struct SavedError {
    std::string key;
    std::string shown;
  };
  std::vector<SavedError> Errors(MapDocument& document) const;
  // How the errors after holds more often than before are shown.
  static std::vector<std::string> Added(const std::vector<SavedError>& before,
                                        const std::vector<SavedError>& after);

 private:
  Workspace& workspace_;
  std::unique_ptr<ExitTargetMaps> others_;  // made on the first refresh of a map
  const MapDocument* document_ = nullptr;
  std::uint64_t revision_ = ~std::uint64_t{0};
  std::vector<Group> groups_;
  std::array<std::size_t, 3> counts_{};
  // Whether each image loads, asked once per image and tile (the image set remembers no
  // failures).
  std::array<std::map<std::uint32_t, bool>, 2> images_;
};

}  // namespace hexlor
