#pragma once

#include <QElapsedTimer>

#include "core/platform/progress.h"

namespace hexlor {

// Counts units of work in the main window's progress counter and lets pending window events
// run now and then, so the progress window can move and the window stays responsive. Running
// them every few milliseconds instead of after every unit keeps long loads fast.
class GuiProgress : public Progress {
 public:
  static constexpr int kPumpIntervalMs = 15;

  explicit GuiProgress(int& counter) : counter_(counter) { sincePump_.start(); }

  void Reset() override { counter_ = 0; }
  void Step() override;
  // Lets pending events run once, now.
  void Pump();

 private:
  int& counter_;
  QElapsedTimer sincePump_;
};

}  // namespace hexlor
