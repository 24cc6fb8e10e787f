#pragma once

#include <string>

#include "core/platform/settings_store.h"

namespace hexlor {

// A string value of the settings the system keeps for every user, where installers record
// what they installed: on Windows the value name of key (such as "SOFTWARE\Halvorn\Ashvale2\1.0")
// under HKEY_LOCAL_MACHINE, looked for in the registry's 64-bit view and then in its 32-bit
// view, where 32-bit installers write. Never created or written. Other systems keep no such
// settings here (the settings store's own files have a system-wide place): always kMissing.
SettingsResult ReadMachineSetting(const std::string& key, const std::string& name);

}  // namespace hexlor
