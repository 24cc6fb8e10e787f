/*
 * Reads each exit target file once into per-elevation blocking maps, cached by path, through a
 * separate workspace. The first read gives that workspace a frozen copy of the base prototype set,
 * taken after every prototype was loaded.
 */
#include "core/rules/exit_targets.h"

#include "core/map/map_document.h"
#include "core/platform/file.h"

namespace hexlor {

ExitTargetMaps::ExitTargetMaps(Workspace& workspace)
    : base_(workspace), own_(workspace.gameLocation, workspace.log, workspace.prompts, quiet_, noDevices_) {}

const BlockingMap* ExitTargetMaps::Blocking(const std::string& path, int elevation) {
  // Elevations 0 to 2 match the three slots kept per path.
  if (elevation < 0 || elevation > 2) return nullptr;
  // The entry is made on the first call for a path even when reading fails, so such a file is not
  // read again and gives null for every elevation.
  auto [entry, first] = maps_.try_emplace(path);
  if (first && !own_.prototypes && base_.prototypes) {
    base_.prototypes->LoadAll();
    own_.prototypes = std::make_unique<CProSet>(base_.prototypes->FrozenCopy());
  }
  if (first && own_.prototypes) {
    std::string bytes, problem;
    const std::unique_ptr<MapDocument> document =
        ReadWholeFile(path, bytes) ? MapDocument::FromBytes(bytes, own_, problem) : nullptr;
    for (int present : document ? document->header->PresentElevations() : std::vector<int>{}) {
      entry->second[static_cast<std::size_t>(present)].emplace(
          ReadElevationFacts(*document->objects, present));
    }
  }
  const std::optional<BlockingMap>& blocking = entry->second[static_cast<std::size_t>(elevation)];
  return blocking ? &*blocking : nullptr;
}

}  // namespace hexlor
