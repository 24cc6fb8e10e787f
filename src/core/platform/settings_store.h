#pragma once

#include <map>
#include <string>
#include <utility>

namespace hexlor {

// Answer of a settings read or write.
struct SettingsResult {
  enum class Status {
    kOk,       // read: value present; write: value written
    kMissing,  // read: key or value absent; write: key could not be opened
    kError,    // the store failed; message says why
  };
  Status status = Status::kMissing;
  std::string value;    // the value read
  std::string message;  // the store's own error message
};

// String values under hierarchical keys written the Windows way, such as
// "SOFTWARE\Orrel\hexlor", each holding named values ("GamePath").
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Reads a value without creating its key.
  virtual SettingsResult Read(const std::string& key, const std::string& name) = 0;
  // Writes a value, creating its key when missing.
  virtual SettingsResult Write(const std::string& key, const std::string& name,
                               const std::string& value) = 0;
};

// A store held in memory, for tests and for runs that must not touch the user's settings.
// failWith makes every later call fail with that message, as a broken store would.
class MemorySettingsStore : public SettingsStore {
 public:
  SettingsResult Read(const std::string& key, const std::string& name) override;
  SettingsResult Write(const std::string& key, const std::string& name,
                       const std::string& value) override;

  std::string failWith;
  std::map<std::pair<std::string, std::string>, std::string> values;
};

}  // namespace hexlor
