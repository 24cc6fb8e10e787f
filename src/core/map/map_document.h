#pragma once

#include <memory>
#include <string>

#include "core/app/workspace.h"
#include "core/map/map_header.h"
#include "core/map/object_set.h"
#include "core/map/tile_set.h"
#include "core/platform/progress.h"

namespace hexlor {

// One open map file: its header, tile layers and objects (with the scripts), read from a
// path and saved back to one. Opening refuses a file whose sections do not fit together,
// naming the problem and its file offset; nothing is half-loaded.
class MapDocument {
 public:
  // Reads and checks the map. Walking its objects loads the prototypes of items and scenery
  // (their kind fixes the record sizes), so the workspace's prototype set must exist. Null
  // with the reason in problem when the map is refused.
  static std::unique_ptr<MapDocument> Open(const std::string& path, Workspace& workspace,
                                           std::string& problem);

  // Marks every prototype the map's objects use (and only those), one progress step per
  // object.
  void LoadPrototypes(Progress& progress);
  // Loads and marks (after clearing the old marks) the two marker images, every cell's floor
  // and roof image and every object's image, one progress step per cell and per object.
  void LoadImages(Progress& progress);

  // The whole file as it would be saved.
  std::string Serialize() const;
  // Clears every selection, then writes the map through a temporary file renamed over path,
  // so a failed save leaves the old file as it was. False with the reason in error.
  bool Save(const std::string& path, std::string& error);

  const std::string& Path() const { return path_; }

  std::unique_ptr<CMap> header;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CObjSet> objects;

 private:
  MapDocument(std::string path, Workspace& workspace) : path_(std::move(path)), workspace_(workspace) {}

  std::string path_;
  Workspace& workspace_;
};

}  // namespace hexlor
