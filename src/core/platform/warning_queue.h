#pragma once

#include <functional>
#include <map>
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

// A distinct warning met since the last Forget: its text (on one line), what it concerned
// (the subject and the detail of its first occurrence) and how often it was met.
struct WarningCount {
  std::string text;
  std::string subject;
  int count = 0;
  // "Bad string in critters.lst Object will be ignored (critters.lst line 3 "x", image id
  // 0x01000002): 7 objects"
  std::string Line() const;
};

// Warnings that loading and drawing find in the game's data (a broken critter list line, an
// image id without an animation file). Such code must never show a message box itself: a
// modal box delivers events, and the events draw again. So the first occurrence of each
// distinct warning (same text and subject) is logged and queued, and the later ones are only
// counted; whoever shows warnings takes them later, outside drawing and loading.
class WarningQueue {
 public:
  explicit WarningQueue(const CLog& log) : log_(log) {}

  // Counts the warning with its subject (the data that caused it); the first time, logs it
  // with the subject and detail (more about that data) and queues it. The listener learns of
  // new ones.
  void Post(const std::string& text, const std::string& caption, const std::string& subject,
            const std::string& detail = {});
  // The queued warnings, oldest first; the queue is empty afterwards.
  std::vector<Warning> Take();
  bool HasPending() const { return !pending_.empty(); }
  // The distinct warnings met since the last Forget, in the order first met.
  std::vector<WarningCount> Counts() const;
  // Every warning may be queued once more, and counts start anew (a new map was opened).
  void Forget();
  // Called after a new warning was queued; the GUI schedules showing them.
  void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  const CLog& log_;
  std::map<std::pair<std::string, std::string>, std::size_t> seen_;  // index into counts_
  std::vector<WarningCount> counts_;
  std::vector<Warning> pending_;
  std::function<void()> listener_;
};

}  // namespace hexlor
