/*
 * Ignores SIGPIPE where the platform defines it; elsewhere does nothing.
 */
#include "core/platform/process.h"

#include <csignal>

namespace hexlor {

void IgnoreBrokenPipe() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace hexlor
