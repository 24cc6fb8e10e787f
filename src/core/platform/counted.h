#pragma once

#include <cstdint>
#include <string>

namespace hexlor {

// A number with the word for that many: "1 object", "7 objects".
inline std::string Counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace hexlor
