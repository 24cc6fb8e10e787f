#include "gui/app/gui_progress.h"

#include <QCoreApplication>

namespace hexlor {

// Step counts a unit and pumps events once 15 ms have passed since the last pump.
void GuiProgress::Step() {
  ++counter_;
  if (sincePump_.elapsed() >= kPumpIntervalMs) Pump();
}

void GuiProgress::Pump() {
  QCoreApplication::processEvents();
  sincePump_.restart();
}

}  // namespace hexlor
