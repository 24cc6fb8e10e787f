/*
 * Keeps settings in a map keyed by key and value name; a non-empty failWith makes each call return
 * kError without reading or storing anything.
 */
#include "core/platform/settings_store.h"

namespace hexlor {

SettingsResult MemorySettingsStore::Read(const std::string& key, const std::string& name) {
  if (!failWith.empty()) return {SettingsResult::Status::kError, "", failWith};
  auto it = values.find({key, name});
  // An absent pair yields the default result: kMissing, empty value.
  if (it == values.end()) return {};
  return {SettingsResult::Status::kOk, it->second, ""};
}

SettingsResult MemorySettingsStore::Write(const std::string& key, const std::string& name,
                                          const std::string& value) {
  if (!failWith.empty()) return {SettingsResult::Status::kError, "", failWith};
  // Overwrites any earlier value for the pair.
  values[{key, name}] = value;
  return {SettingsResult::Status::kOk, value, ""};
}

}  // namespace hexlor
