#pragma once

#include <string>

#include "core/map/status_panels.h"

namespace hexlor {

// What the map window's core logic (mouse tools, mini map) asks of the window around it.
class MapWindowHost : public StatusPanels {
 public:
  // Redraws the map view (with force, also when its origin is unchanged) and presents it.
  virtual void RedrawMap(bool force) = 0;
  // Presents the map view as it is (after a tool drew a preview into it).
  virtual void RepaintMap() = 0;
  // Presents the mini map picture.
  virtual void RepaintMiniMap() = 0;
  // The views of the object selection: properties window, inventory panel, "Selected: n".
  virtual void RefreshSelectionViews() = 0;
  // The hand tool's drag shows the holding hand over the whole application.
  virtual void SetDragCursor(bool dragging) = 0;
  virtual void ShowProperties() = 0;
};

}  // namespace hexlor
