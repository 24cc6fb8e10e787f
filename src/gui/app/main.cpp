// hexlor [MAP] [--game-dir DIR] [--data-dir DIR]: the map editor.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "core/platform/log.h"
#include "gui/app/main_window.h"
#include "qt/qt_settings_store.h"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName("Hexlor");
  QCoreApplication::setApplicationVersion(HEXLOR_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription("Map editor for Ashvale 1 and 2");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("map", "The map file to open.", "[MAP]");
  const QCommandLineOption gameDir("game-dir", "The game folder, for this run.", "DIR");
  const QCommandLineOption dataDir("data-dir", "The local data folder, for this run.", "DIR");
  parser.addOption(gameDir);
  parser.addOption(dataDir);
  // Help and the version are answered without a window system, so they work on any terminal.
  // (A command line with Qt's own options such as -platform is read once Qt has taken them.)
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (parser.parse(arguments) &&
      (parser.isSet("help") || parser.isSet("help-all") || parser.isSet("version"))) {
    QCoreApplication console(argc, argv);
    parser.process(console);
  }
  QApplication application(argc, argv);
  // Lets the desktop match the window with the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName("org.orrel.hexlor");
  parser.process(application);

  hexlor::QtSettingsStore settings;
  const std::string programFolder = QDir::toNativeSeparators(
      QCoreApplication::applicationDirPath()).toStdString();
  hexlor::TfrmMDI window(settings, QString::fromStdString(hexlor::ChooseLogPath(programFolder)));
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
