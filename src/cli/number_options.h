#pragma once

#include <cstdint>
#include <string>

#include "cli/cli.h"
#include "core/map/map_header.h"

namespace hexlor::cli {

// A whole decimal integer, nothing before or after it.
bool ParseInt(const std::string& text, std::int32_t& value);
// "A<separator>B" with two integers.
bool ParsePair(const std::string& text, char separator, std::int32_t& a, std::int32_t& b);
// "0,2": elevation numbers 0 to 2, comma-separated, each at most once.
bool ParseElevationList(const std::string& text, ElevationSet& elevations);

// "0, 2": the map's elevations, for messages.
std::string ElevationsText(const CMap& map);
// An elevation option's value: a present elevation of the map, taken into elevation. False
// with the reason on stderr otherwise.
bool CheckMapElevation(std::int32_t value, const CMap& map, int& elevation, Context& context);

}  // namespace hexlor::cli
