#pragma once

namespace hexlor {

// Long loads report each unit of work here. The GUI counts the units for its progress
// window and lets pending window events run now and then, so the window stays responsive.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void Step() = 0;
};

// For loads nobody watches.
class NoProgress : public Progress {
 public:
  void Step() override {}
};

}  // namespace hexlor
