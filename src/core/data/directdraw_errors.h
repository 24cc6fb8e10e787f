#pragma once

#include <cstdint>
#include <span>

namespace hexlor {

// One drawing device result code and the line that describes it.
struct DirectDrawErrorEntry {
  std::uint32_t code;
  const char* text;
};

// Every result code that CUtilites::DirectDrawErrorText describes, in ascending order of code.
std::span<const DirectDrawErrorEntry> DirectDrawErrorTable();

}  // namespace hexlor
