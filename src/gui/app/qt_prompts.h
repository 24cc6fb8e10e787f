#pragma once

#include <QWidget>

#include "core/platform/user_prompts.h"

namespace hexlor {

// Message boxes with one OK button, owned by the main window.
class QtUserPrompts : public UserPrompts {
 public:
  explicit QtUserPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void ShowMessage(const std::string& text, const std::string& caption, PromptIcon icon) override;

 private:
  QWidget* owner_;
};

}  // namespace hexlor
