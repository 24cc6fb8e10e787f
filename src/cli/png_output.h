#pragma once

#include <string>

#include "core/platform/surface.h"

namespace hexlor::cli {

// Writes a surface's pixels as a PNG file; false when the file cannot be written.
bool SavePng(const Surface& surface, const std::string& path);

}  // namespace hexlor::cli
