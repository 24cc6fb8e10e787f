#pragma once

#include <string>

namespace hexlor {

// The map window's status bar as the document sees it: panel 2 shows "Objects: n", panel 3
// "Selected: n". The GUI shows the texts; other users ignore them.
class StatusPanels {
 public:
  static constexpr int kObjects = 2;
  static constexpr int kSelected = 3;

  virtual ~StatusPanels() = default;
  virtual void SetPanelText(int panel, const std::string& text) = 0;
};

}  // namespace hexlor
