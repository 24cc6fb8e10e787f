#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "core/app/workspace.h"
#include "core/rules/blocking_map.h"

namespace hexlor {

// The blocking of the maps that exits lead to, each map file read once. The maps are read
// with a workspace of their own whose prototype set is a frozen copy of the given one, so that
// reading them marks nothing the open map uses and reads no file but the maps themselves.
class ExitTargetMaps {
 public:
  // The first map read loads every prototype of the workspace's set first (a frozen set stays
  // as it is).
  explicit ExitTargetMaps(Workspace& workspace);

  // The blocking of an elevation of the map file at path; null when the file cannot be read,
  // is refused or lacks the elevation.
  const BlockingMap* Blocking(const std::string& path, int elevation);

 private:
  Workspace& base_;
  NoProgress quiet_;
  DrawingDeviceFactory noDevices_;
  Workspace own_;
  std::map<std::string, std::array<std::optional<BlockingMap>, 3>> maps_;
};

}  // namespace hexlor
