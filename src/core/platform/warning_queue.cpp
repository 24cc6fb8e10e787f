#include "core/platform/warning_queue.h"

#include <algorithm>

namespace hexlor {

void WarningQueue::Post(const std::string& text, const std::string& caption,
                        const std::string& subject) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\n', ' ');
  log_.Write("Warning: " + line + " (" + subject + ")");
  if (!seen_.emplace(text, subject).second) return;
  pending_.push_back({text, caption});
  if (listener_) listener_();
}

std::vector<Warning> WarningQueue::Take() {
  std::vector<Warning> taken;
  taken.swap(pending_);
  return taken;
}

void WarningQueue::Forget() {
  seen_.clear();
  pending_.clear();
}

}  // namespace hexlor
