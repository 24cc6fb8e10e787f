#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/log.h"

namespace hexlor {

// A warning for the user: a message box text and its caption.
struct Warning {
  std::string text;
  std::string caption;
};

// Warnings that loading and drawing find in the game's data (a broken critter list line, an
// image id without an animation file). Such code must never show a message box itself: a
// modal box delivers events, and the events draw again. So every occurrence is logged at
// once and queued; whoever shows warnings takes them later, outside drawing and loading.
// Each distinct warning (same text and subject) is queued once until Forget.
class WarningQueue {
 public:
  explicit WarningQueue(const CLog& log) : log_(log) {}

  // Logs the warning with its subject (the data that caused it) and queues it unless the
  // same text with the same subject was queued before. The listener learns of new ones.
  void Post(const std::string& text, const std::string& caption, const std::string& subject);
  // The queued warnings, oldest first; the queue is empty afterwards.
  std::vector<Warning> Take();
  bool HasPending() const { return !pending_.empty(); }
  // Every warning may be queued once more (a new map was opened).
  void Forget();
  // Called after a new warning was queued; the GUI schedules showing them.
  void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  const CLog& log_;
  std::set<std::pair<std::string, std::string>> seen_;
  std::vector<Warning> pending_;
  std::function<void()> listener_;
};

}  // namespace hexlor
