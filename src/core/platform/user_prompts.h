#pragma once

#include <string>

namespace hexlor {

enum class PromptIcon { kError, kWarning, kInformation };

// Message boxes that core code raises (settings errors, bad critter data). The GUI shows a
// message box with one OK button; the command line prints to stderr; tests record the calls.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption,
                           PromptIcon icon) = 0;
};

}  // namespace hexlor
