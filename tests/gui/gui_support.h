#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "core/map/map_document.h"
#include "core/platform/settings_store.h"
#include "demo/installation.h"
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

  TempDir dir_;
  std::string game_ = dir_.File("demo");
  MemorySettingsStore settings_;
};

// A real edit of the open map, as a draw tool makes it: the floor of tile (0, 0) of
// elevation 0 changes, in a step of the map's history, and the window shows the map modified.
inline void MakeAnEdit(TfrmEnv* env) {
  MapDocument& document = *env->Document();
  const std::uint16_t floor = document.tiles->GetFloor(0, 0);
  document.Change("Draw floor", [&] { document.tiles->SetFloor(0, 0, 0, floor == 2 ? 3 : 2); });
}

}  // namespace hexlor::test
