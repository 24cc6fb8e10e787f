#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/platform/settings_store.h"
#include "core/platform/user_prompts.h"

namespace hexlor::cli {

// Exit statuses of hexlor-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // the system failed us (a file could not be written)
inline constexpr int kExitRefused = 2;  // bad usage, or input refused as broken

// What a command needs from its surroundings; tests pass string streams and memory stores.
struct Context {
  std::ostream& out;
  std::ostream& err;
  SettingsStore& settings;
  UserPrompts& prompts;
  bool errIsTerminal = false;  // progress lines go to stderr only when a person watches it
};

// Runs one command line (without the program name); answers the exit status.
int Run(const std::vector<std::string>& words, Context& context);

// Whether what a command wrote to standard output got there (not a full disk or a closed
// pipe); says so on stderr when it did not.
bool OutputWritten(Context& context);

// Prints messages raised by core code to stderr as "caption: text".
class StderrPrompts : public UserPrompts {
 public:
  explicit StderrPrompts(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text, const std::string& caption, PromptIcon) override {
    err_ << caption << ": " << text << '\n';
  }

 private:
  std::ostream& err_;
};

}  // namespace hexlor::cli
