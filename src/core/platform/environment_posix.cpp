#include "core/platform/environment.h"

#include <unistd.h>

#include <cstdlib>

namespace hexlor {

std::string UserDataFolder() {
  // The XDG base directory rules: a relative XDG_DATA_HOME is ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/Hexlor";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share/Hexlor";
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace hexlor
