#pragma once

#include <string>

#include "core/platform/settings_store.h"

namespace hexlor {

// Settings in INI files of the user's settings folder. A key "SOFTWARE\Org\App\Rest" is
// organisation "Org", application "App" and group "Rest" (so "SOFTWARE\Orrel\hexlor" is
// the file Orrel/hexlor.ini). Keys outside "SOFTWARE\" cannot be opened. A value the files
// lack is read from the system's settings for every user where it has them (on Windows the
// registry, where the game's installer records its folder).
class QtSettingsStore : public SettingsStore {
 public:
  // folder: where the organisation folders lie; empty for the user's settings folder.
  explicit QtSettingsStore(std::string folder = {}) : folder_(std::move(folder)) {}

  SettingsResult Read(const std::string& key, const std::string& name) override;
  SettingsResult Write(const std::string& key, const std::string& name,
                       const std::string& value) override;

 private:
  std::string folder_;
};

}  // namespace hexlor
