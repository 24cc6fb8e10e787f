/*
 * Maps registry-style keys onto INI files through QSettings. Each key is split into organisation,
 * application and group, and the file is opened anew for every call. A value the file lacks is
 * looked up in the machine-wide settings.
 */
#include "qt/qt_settings_store.h"

#include <QSettings>
#include <QStringList>

#include <memory>

#include "core/platform/machine_settings.h"

namespace hexlor {
namespace {

struct KeyParts {
  QString organisation;
  QString application;
  QString group;
};

bool SplitKey(const std::string& key, KeyParts& parts) {
  // Empty pieces are skipped, so doubled or trailing backslashes do not create empty groups.
  QStringList pieces = QString::fromStdString(key).split('\\', Qt::SkipEmptyParts);
  if (pieces.size() < 3 || pieces[0].compare("SOFTWARE", Qt::CaseInsensitive) != 0) return false;
  parts.organisation = pieces[1];
  parts.application = pieces[2];
  // Pieces after the application form the group path, so "SOFTWARE\Org\App\A\B" gives "A/B";
  // exactly three pieces give an empty group.
  parts.group = pieces.mid(3).join('/');
  return true;
}

std::unique_ptr<QSettings> OpenSettings(const std::string& folder, const KeyParts& parts) {
  if (folder.empty()) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       parts.organisation, parts.application);
  }
  // With a folder given, the file is folder/Org/App.ini instead of one in the user's settings
  // location.
  const QString path = QString::fromStdString(folder) + '/' + parts.organisation + '/' +
                       parts.application + ".ini";
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString ValuePath(const KeyParts& parts, const std::string& name) {
  const QString value = QString::fromStdString(name);
  return parts.group.isEmpty() ? value : parts.group + '/' + value;
}

std::string StatusMessage(QSettings::Status status, const QSettings& settings) {
  const std::string file = settings.fileName().toStdString();
  if (status == QSettings::AccessError) return "Cannot access the settings file " + file + ".";
  return "The settings file " + file + " is damaged.";
}

}  // namespace

SettingsResult QtSettingsStore::Read(const std::string& key, const std::string& name) {
  KeyParts parts;
  // A key that does not split returns a default-constructed result without opening any file.
  if (!SplitKey(key, parts)) return {};
  std::unique_ptr<QSettings> settings = OpenSettings(folder_, parts);
  // An unreadable or unparsable file is reported with its path and does not fall back.
  if (settings->status() != QSettings::NoError) {
    return {SettingsResult::Status::kError, "", StatusMessage(settings->status(), *settings)};
  }
  const QString path = ValuePath(parts, name);
  // Only a missing value falls back; a value that is present but empty is returned as it is.
  if (!settings->contains(path)) return ReadMachineSetting(key, name);
  return {SettingsResult::Status::kOk, settings->value(path).toString().toStdString(), ""};
}

SettingsResult QtSettingsStore::Write(const std::string& key, const std::string& name,
                                      const std::string& value) {
  KeyParts parts;
  if (!SplitKey(key, parts)) return {};
  std::unique_ptr<QSettings> settings = OpenSettings(folder_, parts);
  settings->setValue(ValuePath(parts, name), QString::fromStdString(value));
  // Sync flushes at once, so a write failure shows up in the status checked next.
  settings->sync();
  if (settings->status() != QSettings::NoError) {
    return {SettingsResult::Status::kError, "", StatusMessage(settings->status(), *settings)};
  }
  return {SettingsResult::Status::kOk, value, ""};
}

}  // namespace hexlor
