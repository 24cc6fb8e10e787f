#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/platform/log.h"
#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/platform/drawing_device.h"
#include "core/platform/progress.h"
#include "support/test_support.h"
#include "writers/frm_writer.h"
#include "writers/text_writers.h"

namespace hexlor::test {

// Counts progress steps and resets.
class CountingProgress : public Progress {
 public:
  void Reset() override {
    ++resets;
    steps = 0;
  }
  void Step() override { ++steps; }
  int resets = 0;
  int steps = 0;
};

// A game installation in a temporary folder: loose files under data/, archives (when a test
// writes them) under game/. Resource names use "\" as the game writes them.
class GameFixture {
 public:
  GameFixture();

  // Writes a loose file of the data folder.
  void Put(const std::string& resource, const std::string& bytes) const;
  // A palette whose entry i is (i mod 64, (i * 3) mod 64, 63 - i mod 64); entry 0 (10, 20, 30).
  void PutPalette() const;
  // The lines of a list, such as "art\items\items.lst".
  void PutList(const std::string& resource, const std::vector<std::string>& lines) const;
  // Reads the log written so far, split into lines.
  std::vector<std::string> LogLines() const;
  void ClearLog() const;

  TempDir dir;
  MemorySettingsStore settings;
  RecordingPrompts prompts;
  CUtilites utilities{settings, prompts};
  CLog log;
  CountingProgress progress;
  DrawingDeviceFactory deviceFactory;
};

// The fixture with a workspace over it.
class WorkspaceFixture : public GameFixture {
 public:
  // Builds the workspace's lists, prototypes, images and texts anew from the files as they
  // are now (after a test wrote more of them); true when the chain succeeds.
  bool ReloadWorkspace() {
    workspace.frames.reset();
    workspace.prototypes.reset();
    workspace.lists.reset();
    workspace.messages.reset();
    return workspace.InitWorkspace();
  }

  Workspace workspace{utilities, log, prompts, progress, deviceFactory};
};

// An image of the given shape whose frame (d, f) is filled with palette index 1 + d * 10 + f,
// with a transparent (index 0) top-left pixel.
FrmImage PatternImage(int directions, int frames, int width, int height);

}  // namespace hexlor::test
