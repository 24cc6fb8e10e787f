#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <memory>
#include <QString>
#include <string>

#include "core/map/map_document.h"
#include "core/platform/settings_store.h"
#include "demo/installation.h"
#include "gui/app/main_window.h"
#include "gui/view/map_window.h"
#include "support/test_support.h"

namespace hexlor::test {

// What the window tests share: the demo game in a temporary folder (each test's
// initTestCase writes it), settings in memory, and the demo maps.
class DemoWindowTest : public QObject {
 protected:
  // Writes the demo game; "" or the reason it could not.
  std::string WriteDemo() {
    std::string error;
    return demo::WriteDemoData(game_, error) ? std::string() : error;
  }
  QString Town() const { return QString::fromStdString(game_ + "/ashvale2/data/maps/millbrk.map"); }
  QString Village() const { return QString::fromStdString(game_ + "/ashvale2/data/maps/ashgrove.map"); }

  // A main window over the demo game (none when withGame is false), not yet shown: its
  // unsaved-changes questions are counted and answered with answer_, its error boxes keep
  // their text in errors_.
  std::unique_ptr<TfrmMDI> MakeRecordingWindow(bool withGame = true) {
    if (withGame) settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    auto window = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    window->dialogs.askUnsavedChanges = [this](QWidget*) {
      ++questions_;
      return answer_;
    };
    window->dialogs.showError = [this](QWidget*, const QString&, const QString& text, const QString&) {
      errors_.push_back(text);
    };
    return window;
  }
  // Forgets what earlier windows recorded and answers questions with answer.
  void StartRecording(QMessageBox::StandardButton answer) {
    questions_ = 0;
    answer_ = answer;
    errors_.clear();
  }

  TempDir dir_;
  std::string game_ = dir_.File("demo");
  MemorySettingsStore settings_;
  int questions_ = 0;
  QMessageBox::StandardButton answer_ = QMessageBox::Cancel;
  QStringList errors_;
};

// A real edit of the open map, as a draw tool makes it: the floor of tile (0, 0) of
// elevation 0 changes, in a step of the map's history, and the window shows the map modified.
inline void MakeAnEdit(TfrmEnv* env) {
  MapDocument& document = *env->Document();
  const std::uint16_t floor = document.tiles->GetFloor(0, 0);
  document.Change("Draw floor", [&] { document.tiles->SetFloor(0, 0, 0, floor == 2 ? 3 : 2); });
}

}  // namespace hexlor::test
