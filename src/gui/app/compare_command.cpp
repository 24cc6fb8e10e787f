// File -> Compare With...: the open map compared with another version of it, the differences
// marked on the view and listed in the comparison panel.
#include <QFileInfo>

#include "gui/app/main_window.h"
#include "gui/view/compare_dock.h"
#include "gui/view/map_window.h"

namespace hexlor {

// The comparison dock is made hidden and the action disabled, so Compare cannot run until the
// action is enabled.
void TfrmMDI::BuildCompareCommand() {
  compareDock_ = new CompareDock(this);
  addDockWidget(Qt::BottomDockWidgetArea, compareDock_);
  compareDock_->hide();
  actCompare = new QAction("Compare &With ...", this);
  actCompare->setEnabled(false);
  connect(actCompare, &QAction::triggered, this, [this] {
    // Does nothing while a map loads or when no map is open.
    if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
    // The dialog starts in the front map's folder, or in the open folder when the map has no file
    // yet.
    const QString folder = CurrentFile().isEmpty() ? openFolder_ : QFileInfo(CurrentFile()).path();
    const QString path = dialogs.chooseMapToCompare(this, folder);
    if (!path.isEmpty()) CompareWith(path);
  });
  const QList<QAction*> actions = menuFile->actions();
  // Inserts before the action that follows Import JSON, that is, right after it; if Import JSON is
  // last, value gives null and insertAction appends.
  menuFile->insertAction(actions.value(actions.indexOf(actImportJson) + 1), actCompare);
}

bool TfrmMDI::CompareWith(const QString& path) {
  if (frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  QString problem;
  if (!frmEnv_->CompareWith(path, problem)) {
    log.Write("Cannot compare the map with " + path.toStdString() + ": " + problem.toStdString());
    dialogs.showError(this, "Error", "Cannot compare the map with " + path + "\n" + problem, {});
    return false;
  }
  // Only a hidden dock is sized, to a fifth of the window's height, so a dock already shown keeps
  // the size the user gave it.
  if (compareDock_->isHidden()) {
    compareDock_->show();
    resizeDocks({compareDock_}, {height() / 5}, Qt::Vertical);
  }
  compareDock_->raise();
  return true;
}

}  // namespace hexlor
