#pragma once

#include <string>

namespace hexlor {

// Compresses bytes as one zlib stream (header and Adler-32 trailer), as newer archives store
// compressed entries. Empty when zlib fails.
std::string CompressZlib(const std::string& data);

}  // namespace hexlor
