#pragma once

namespace hexlor {

// A write to a pipe whose reader has gone fails with an error instead of ending the process,
// so that a command line tool can report it and choose its exit status.
void IgnoreBrokenPipe();

}  // namespace hexlor
