#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>

namespace hexlor {

// A call that runs once from the event loop however often it is asked for before it runs:
// panels that follow the map ask after every change and read the map once.
class QueuedCall {
 public:
  QueuedCall(QObject* owner, std::function<void()> call) : owner_(owner), call_(std::move(call)) {}

  void Ask() {
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        owner_,
        [this] {
          queued_ = false;
          call_();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject* owner_;
  std::function<void()> call_;
  bool queued_ = false;
};

}  // namespace hexlor
