/*
 * Logs, queues and counts each distinct text and subject pair once; repeats only raise its count.
 * Take drains the queued boxes, and Forget clears the seen pairs, counts and queue together, while
 * the listener stays set.
 */
#include "core/platform/warning_queue.h"

#include <algorithm>

namespace hexlor {

std::string WarningCount::Line() const {
  return text + " (" + subject + "): " + std::to_string(count) + (count == 1 ? " object" : " objects");
}

void WarningQueue::Post(const std::string& text, const std::string& caption,
                        const std::string& subject, const std::string& detail) {
  // seen_ maps the pair to the index its count got in counts_, so a repeated pair finds that index
  // and is neither logged nor queued again.
  const auto [known, added] = seen_.emplace(std::make_pair(text, subject), counts_.size());
  if (!added) {
    ++counts_[known->second].count;
    return;
  }
  std::string line = text;
  // Line breaks become spaces for the log and the counts; the queued box keeps the text as given.
  std::replace(line.begin(), line.end(), '\n', ' ');
  const std::string about = detail.empty() ? subject : subject + ", " + detail;
  log_.Write("Warning: " + line + " (" + about + ")");
  counts_.push_back({line, about, 1});
  pending_.push_back({text, caption});
  if (listener_) listener_();
}

std::vector<Warning> WarningQueue::Take() {
  std::vector<Warning> taken;
  taken.swap(pending_);
  return taken;
}

std::vector<WarningCount> WarningQueue::Counts() const { return counts_; }

void WarningQueue::Forget() {
  seen_.clear();
  counts_.clear();
  pending_.clear();
}

}  // namespace hexlor
