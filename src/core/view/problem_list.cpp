/*
 * Builds and caches the open map's problem list, grouped and counted. Refresh runs FindMapProblems
 * again only when the document or its revision differs from the last one seen. It keeps the
 * exit-target maps and the per-image load answers while the same document stays open, and drops
 * them for another one. Place and ObjectName turn a problem into window text. Errors and Added
 * compare two moments' errors by key, so a save can report which errors it brought.
 */
#include "core/view/problem_list.h"

#include "core/platform/counted.h"


namespace hexlor {

ProblemList::ProblemList(Workspace& workspace) : workspace_(workspace) {}

std::size_t ProblemList::ScriptCount() const {
  return workspace_.lists ? workspace_.lists->ScriptList().size() : 0;
}

bool ProblemList::Refresh(MapDocument& document, MapRules& rules, const std::string& mapPath) {
  // The same document at the same revision: the cached groups and counts still hold.
  if (document_ == &document && revision_ == document.Revision()) return false;
  if (document_ != &document) {  // another map: the images and the maps its exits lead to anew
    images_ = {};
    others_.reset();
  }
  document_ = &document;
  revision_ = document.Revision();
  // Made after a reset by a new document or Clear, so the exit targets belong to this map.
  if (!others_) others_ = std::make_unique<ExitTargetMaps>(workspace_);
  ProblemSources sources;
  sources.scriptCount = ScriptCount();
  sources.otherMaps = others_.get();
  sources.mapPath = mapPath;
  MapCheck check = FindMapProblems(document, rules, sources);
  if (workspace_.frames) {
    CheckMapImages(check, [this](bool tile, std::uint32_t image) {
      // Slot 1 caches tiles and slot 0 objects; try_emplace inserts only for an image not asked
      // yet, so each image set query runs once per image for this document.
      auto [answer, first] = images_[tile ? 1 : 0].try_emplace(image, false);
      if (first) {
        answer->second = tile ? workspace_.frames->TileImageLoads(image)
                              : workspace_.frames->ObjectImageLoads(image);
      }
      return answer->second;
    });
  }
  groups_.clear();
  counts_ = {};
  // Groups follow the order of the kinds, and kinds with no problems get no group. Each problem
  // moves into the single group of its kind, so check.problems is left with moved-from entries.
  for (int i = 0; i < kMapProblemKinds; ++i) {
    Group group{static_cast<MapProblemKind>(i), {}};
    for (MapProblem& problem : check.problems) {
      if (problem.kind == group.kind) group.problems.push_back(std::move(problem));
    }
    if (group.problems.empty()) continue;
    counts_[static_cast<std::size_t>(MapProblemSeverity(group.kind))] += group.problems.size();
    groups_.push_back(std::move(group));
  }
  return true;
}

void ProblemList::Clear() {
  document_ = nullptr;
  others_.reset();
  // The same all-ones value as a new list and a null document, so the next Refresh always finds
  // the problems anew.
  revision_ = ~std::uint64_t{0};
  groups_.clear();
  counts_ = {};
}

std::string ProblemList::CountText() const {
  const auto count = [this](ProblemSeverity severity) { return static_cast<std::int64_t>(Count(severity)); };
  return Counted(count(ProblemSeverity::kError), "error", "errors") + ", " +
         Counted(count(ProblemSeverity::kWarning), "warning", "warnings") + ", " +
         Counted(count(ProblemSeverity::kHint), "hint", "hints");
}

std::string ProblemList::Place(const MapProblem& problem, MapDocument& document) const {
  std::string place;
  // Elevations are shown from 1. The hex splits by the 200-hex row width: hex 10100 gives x 100, y
  // 50.
  if (problem.elevation >= 0) place = "elevation " + std::to_string(problem.elevation + 1);
  if (problem.hex >= 0) {
    place += (place.empty() ? "" : ", ") + std::string("hex ") + std::to_string(problem.hex) +
             " (x " + std::to_string(problem.hex % 200) + ", y " + std::to_string(problem.hex / 200) + ")";
  }
  const std::string object = ObjectName(problem, document);
  if (object.empty()) return place.empty() ? "the map" : place;
  return place + (place.empty() ? "" : ", ") + object;
}

std::string ProblemList::ObjectName(const MapProblem& problem, MapDocument& document) const {
  if (problem.record == kNoRecord) return {};
  CObjSet& objects = *document.objects;
  // The object set's current record is switched to read the prototype id and kind, then restored,
  // so callers keep their current record.
  const Record saved = objects.Current();
  objects.SetCurrent(problem.record);
  int type = 0, number = 0;
  objects.GetPid(type, number);
  const std::string kind = ObjectKindName(objects.CurrentKind());
  objects.SetCurrent(saved);
  const CPro* pro = document.Prototypes().Slot(type, static_cast<std::uint32_t>(number));
  const std::string name = pro != nullptr && pro->IsLoaded() ? workspace_.MessageText(type, pro->TextId()) : "";
  return kind + " " + std::to_string(number) + (name.empty() ? "" : " (" + name + ")");
}

std::vector<ProblemList::SavedError> ProblemList::Errors(MapDocument& document) const {
  std::vector<SavedError> errors;
  for (const Group& group : groups_) {
    if (MapProblemSeverity(group.kind) != ProblemSeverity::kError) continue;
    for (const MapProblem& problem : group.problems) {
      const std::string key = std::string(MapProblemKey(group.kind)) + ": ";
      const std::string object = ObjectName(problem, document);
      errors.push_back({key + (object.empty() ? problem.text : object), key + Place(problem, document)});
    }
  }
  return errors;
}

std::vector<std::string> ProblemList::Added(const std::vector<SavedError>& before,
                                            const std::vector<SavedError>& after) {
  std::map<std::string, int> kept;
  for (const SavedError& error : before) ++kept[error.key];
  std::vector<std::string> added;
  for (const SavedError& error : after) {
    // Each earlier error with the same key absorbs one later one. A key held twice before and
    // three times after reports one. An unseen key starts at 0 and is always reported.
    if (kept[error.key]-- <= 0) added.push_back(error.shown);
  }
  return added;
}

}  // namespace hexlor
