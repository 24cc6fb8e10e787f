#pragma once

#include <string>

namespace hexlor {

// Windows only: the system's own text for an error code (GetLastError, a registry call's
// result), in UTF-8 without the trailing line break.
std::string SystemMessage(unsigned long code);

}  // namespace hexlor
