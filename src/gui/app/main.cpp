// hexlor [MAP] [--game-dir DIR] [--data-dir DIR]: the map editor.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "gui/app/main_window.h"
#include "qt/qt_settings_store.h"

namespace {

// "hexlor.log" beside the executable, or in the user's data folder when that is read-only.
QString LogPath() {
  const QString beside = QCoreApplication::applicationDirPath();
  if (QFileInfo(beside).isWritable()) return beside + "/hexlor.log";
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  QDir().mkpath(data);
  return data + "/hexlor.log";
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Hexlor");
  QApplication::setApplicationVersion(HEXLOR_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription("Map editor for Ashvale 1 and 2");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("map", "The map file to open.", "[MAP]");
  const QCommandLineOption gameDir("game-dir", "The game folder, for this run.", "DIR");
  const QCommandLineOption dataDir("data-dir", "The local data folder, for this run.", "DIR");
  parser.addOption(gameDir);
  parser.addOption(dataDir);
  parser.process(application);

  hexlor::QtSettingsStore settings;
  hexlor::TfrmMDI window(settings, LogPath());
  hexlor::CUtilites& location = window.GameLocation();
  if (parser.isSet(gameDir)) {
    location.gamePath = parser.value(gameDir).toStdString();
    if (!parser.isSet(dataDir) &&
        location.ReadRegistryString(hexlor::kEditorKey, "DataPath").empty()) {
      location.dataPath = hexlor::CUtilites::DefaultDataPath(location.gamePath);
    }
  }
  if (parser.isSet(dataDir)) location.dataPath = parser.value(dataDir).toStdString();
  window.SetOpenFolder(QString::fromStdString(location.dataPath));
  window.ShowWithStoredGeometry();
  if (!parser.positionalArguments().isEmpty()) {
    window.OpenMap(parser.positionalArguments().first());
  }
  return application.exec();
}
