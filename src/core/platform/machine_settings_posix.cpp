/*
 * Ignores both arguments and returns a default-constructed SettingsResult, the missing result.
 */
#include "core/platform/machine_settings.h"

namespace hexlor {

SettingsResult ReadMachineSetting(const std::string&, const std::string&) { return {}; }

}  // namespace hexlor
