#pragma once

namespace hexlor {

// Long loads report each unit of work here. The GUI counts the units for its progress
// window and lets pending window events run now and then, so the window stays responsive.
class Progress {
 public:
  virtual ~Progress() = default;
  // Starts counting again from zero, as each loader does before its first unit.
  virtual void Reset() = 0;
  virtual void Step() = 0;
};

// For loads nobody watches.
class NoProgress : public Progress {
 public:
  void Reset() override {}
  void Step() override {}
};

}  // namespace hexlor
