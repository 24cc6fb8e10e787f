/*
 * Builds the main window and fills the dialogs member with the functions the window's commands
 * call to ask or warn the user. It also stores and restores geometry and dock state, accepts a
 * dropped map file, queues workspace warnings and shows them outside loads, and asks before
 * closing. In the constructor the game folders are read before the open folder and the
 * configuration window use them, and the stored code page is applied before any map loads.
 * Settings go through Recall and Remember under the editor key.
 */
#include "gui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>

#include "core/platform/path_lookup.h"
#include "gui/app/window_settings.h"
#include "gui/dialogs/config_dialog.h"
#include "gui/dialogs/count_dialog.h"
#include "gui/dialogs/map_properties_window.h"
#include "gui/dialogs/new_map_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"

namespace hexlor {
namespace {

const char kMapFilter[] = "Ashvale 1&2 map file (*.map)";
const char kJsonFilter[] = "Map as JSON text (*.json)";

// Accepts only a non-empty path ending in .map in any case: "A.MAP" passes, "a.map.bak" does not.
bool IsMapFile(const QString& path) {
  return !path.isEmpty() && path.endsWith(".map", Qt::CaseInsensitive);
}

// Save is the default button, so Enter saves.
QMessageBox::StandardButton AskUnsavedChanges(QWidget* owner) {
  return QMessageBox::question(owner, "Hexlor", "The map has unsaved changes. Save them?",
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                               QMessageBox::Save);
}

TfrmMDI::Dialogs::AnotherGame AskAnotherGame(QWidget* owner, const QString& text, bool canSwitch) {
  QMessageBox box(QMessageBox::Question, "Hexlor", text, QMessageBox::Cancel, owner);
  QPushButton* switchBack = canSwitch ? box.addButton("&Switch back and open", QMessageBox::AcceptRole) : nullptr;
  QPushButton* configure = box.addButton("&Configuration ...", QMessageBox::ActionRole);
  box.exec();
  // The null check keeps a null clickedButton from counting as Switch back when that button was
  // not added.
  if (box.clickedButton() == switchBack && switchBack != nullptr) return TfrmMDI::Dialogs::AnotherGame::kSwitchBack;
  if (box.clickedButton() == configure) return TfrmMDI::Dialogs::AnotherGame::kConfigure;
  return TfrmMDI::Dialogs::AnotherGame::kCancel;
}

}  // namespace

TfrmMDI::TfrmMDI(SettingsStore& settings, const QString& logPath, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      prompts(this),
      gameLocation(settings_, prompts),
      log(logPath.toStdString()),
      workspace(gameLocation, log, prompts, progress, deviceFactory) {
  // The stored game and data folders are read first; the open folder and configuration window
  // below depend on them.
  gameLocation.ReadLocations();
  setWindowTitle("Hexlor");
  mdiArea = new QMdiArea(this);
  mdiArea->setBackground(QColor(128, 128, 128));
  setCentralWidget(mdiArea);
  BuildFileBar();
  BuildHistoryActions();
  BuildToolBar();
  BuildPaintShapes();
  BuildLayerBar();
  BuildMenus();
  BuildObjectCommands();
  BuildCompareCommand();
  KeepMapKeysToTheMainWindow();
  recent_.Load();
  RefreshRecentMenu();
  BuildStartPage();
  // Map toolbars stay hidden until a map is open.
  ShowMapToolBars(false);
  setAcceptDrops(true);
  openFolder_ = QString::fromStdString(NativePath(gameLocation.dataPath));
  frmConfig = new TfrmConfig(gameLocation, this);
  fmChange = new TfmChange(this);
  mapPropertiesWindow = new TfrmMapProperties(workspace, this);
  connect(frmConfig, &TfrmConfig::dataFolderChosen, this, &TfrmMDI::SetOpenFolder);
  connect(frmConfig, &TfrmConfig::codePageChosen, this, &TfrmMDI::ChooseCodePage);
  // A stored code page is applied only if it parses; otherwise the workspace keeps its current
  // choice.
  if (CodePage stored; ParseCodePage(Recall(kCodePageValue).toStdString(), stored)) {
    workspace.ChooseCodePage(stored);
  }
  dialogs.chooseMapToOpen = [](QWidget* owner, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, "Open Ashvale 1&2 map file", folder, kMapFilter);
  };
  dialogs.chooseMapToSave = [](QWidget* owner, const QString& current) {
    // The save dialog adds .map when no suffix is typed and returns an empty string on Cancel,
    // which callers treat as no choice.
    QFileDialog dialog(owner, "Save As", current, kMapFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("map");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  dialogs.chooseJsonToSave = [](QWidget* owner, const QString& suggested) {
    QFileDialog dialog(owner, "Export as JSON", suggested, kJsonFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("json");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  dialogs.chooseJsonToOpen = [](QWidget* owner, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, "Import JSON", folder, kJsonFilter);
  };
  dialogs.chooseMapToCompare = [](QWidget* owner, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, "Compare With", folder, kMapFilter);
  };
  dialogs.chooseNewMap = [](QWidget* owner, NewMapOptions& options) {
    TfmNewMap dialog(owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.Options();
    return true;
  };
  dialogs.askUnsavedChanges = AskUnsavedChanges;
  dialogs.askAnotherGame = AskAnotherGame;
  dialogs.showError = [](QWidget* owner, const QString& caption, const QString& text,
                          const QString& details) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setInformativeText(details);
    box.exec();
  };
  dialogs.showWarning = [](QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::warning(owner, caption, text);
  };
  // Accepts 0 to 100 in steps of 5; percent changes only on OK.
  dialogs.chooseAmbient = [](QWidget* owner, int& percent) {
    bool ok = false;
    const int chosen = QInputDialog::getInt(owner, "Light", "Ambient light in percent of full light:",
                                            percent, 0, 100, 5, &ok);
    if (ok) percent = chosen;
    return ok;
  };
  // Returns true only for "Save anyway"; Cancel or closing the box gives false.
  dialogs.askSaveWithErrors = [](QWidget* owner, const QString& errors) {
    QMessageBox box(QMessageBox::Warning, "Hexlor", "Saving adds errors the map did not have:",
                    QMessageBox::Cancel, owner);
    box.setInformativeText(errors);
    QPushButton* save = box.addButton("Save anyway", QMessageBox::AcceptRole);
    box.exec();
    return box.clickedButton() == save;
  };
  // A new workspace warning schedules a queued showing instead of opening a box at once.
  workspace.warnings.SetListener([this] { ScheduleWarnings(); });
}

TfrmMDI::~TfrmMDI() { CloseAllMaps(); }

QString TfrmMDI::Recall(const char* name) const {
  const SettingsResult result = settings_.Read(kEditorKey, name);
  // Any read that is not OK gives an empty string, which callers read as unset.
  return result.status == SettingsResult::Status::kOk ? QString::fromStdString(result.value) : QString();
}

void TfrmMDI::Remember(const char* name, const QString& value) {
  settings_.Write(kEditorKey, name, value.toStdString());
}

void TfrmMDI::ShowWithStoredGeometry() {
  // Both are stored as base64; an unset value decodes to an empty array and is skipped.
  const QByteArray geometry = QByteArray::fromBase64(Recall(kGeometryValue).toLatin1());
  const QByteArray state = QByteArray::fromBase64(Recall(kStateValue).toLatin1());
  if (!state.isEmpty()) restoreState(state);
  // Restoring the state may show the map toolbars; they stay only if a map is open.
  ShowMapToolBars(frmEnv_ != nullptr);
  if (!geometry.isEmpty() && restoreGeometry(geometry)) {
    show();
    return;
  }
  // Sized to the screen first: without a window manager a window is not maximised.
  const QSize screenSize = screen()->availableGeometry().size();
  resize(screenSize);
  // The object list takes what the map window leaves; on a small screen it starts closed.
  const int listWidth = std::min(480, screenSize.width() - 1100);
  if (listWidth >= 300) {
    resizeDocks({objectList_}, {listWidth}, Qt::Horizontal);
  } else {
    objectList_->hide();
  }
  showMaximized();
}

void TfrmMDI::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only a single .map file is accepted, and none while a map loads.
  if (!loading_ && urls.size() == 1 && IsMapFile(urls.first().toLocalFile())) {
    event->acceptProposedAction();
  }
}

void TfrmMDI::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !IsMapFile(urls.first().toLocalFile())) return;
  event->acceptProposedAction();
  // Going through OpenRecent reports a file that vanished since the drag and drops it from the
  // recent list.
  OpenRecent(urls.first().toLocalFile());
}

void TfrmMDI::ReportLoadWarnings(const std::vector<WarningCount>& warnings) {
  if (warnings.empty()) return;
  // Every warning goes to the log; the status line shows the first and counts the rest, so three
  // warnings add " (and 2 more)".
  for (const WarningCount& warning : warnings) log.Write("Warning: " + warning.Line());
  QString text = QString::fromStdString(warnings.front().Line());
  if (warnings.size() > 1) text += QString(" (and %1 more)").arg(warnings.size() - 1);
  ShowStatus(text + ". See " + QFileInfo(QString::fromStdString(log.Path())).absoluteFilePath());
}

QString TfrmMDI::LogDetails() const {
  return "The log is " + QFileInfo(QString::fromStdString(log.Path())).absoluteFilePath();
}

void TfrmMDI::ScheduleWarnings() {
  // At most one showing is queued; the flag clears before ShowWarnings runs, so warnings raised
  // during it schedule another.
  if (warningsScheduled_) return;
  warningsScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        warningsScheduled_ = false;
        ShowWarnings();
      },
      Qt::QueuedConnection);
}

void TfrmMDI::ShowWarnings() {
  // While a map loads, the load's own event pumping may run this; the load schedules it again
  // when it is done. A box's own event loop may run it too; the outer call shows the rest.
  if (loading_ || showingWarnings_) return;
  showingWarnings_ = true;
  // Loops until nothing is pending, because warnings may arrive while a box is open.
  while (workspace.warnings.HasPending()) {
    for (const Warning& warning : workspace.warnings.Take()) {
      dialogs.showWarning(this, QString::fromStdString(warning.caption),
                          QString::fromStdString(warning.text));
    }
  }
  showingWarnings_ = false;
}

void TfrmMDI::btnConfigClick() {
  if (loading_) return;
  frmConfig->ShowConfiguration(workspace.textCodec.Choice());
  RefreshStartPage();
}

void TfrmMDI::ChooseCodePage(CodePage codePage) {
  // The new code page takes effect in the workspace first, so the views below read the texts with
  // it.
  workspace.ChooseCodePage(codePage);
  // Every view that shows the game's texts reads them anew.
  for (const MapTab& tab : tabs_) {
    tab.properties->FillScriptList();
    tab.env->RefreshSelectionViews();
  }
  mapPropertiesWindow->Refresh();
}

QString TfrmMDI::AboutText() const {
  const auto folder = [](const std::string& path) {
    return path.empty() ? QString("(none set)") : QString::fromStdString(NativePath(path));
  };
  return QString("Hexlor %1\nA map editor for Ashvale 1 and Ashvale 2\n"
                 "Qt %2 (built with Qt %3)\n\n"
                 "Game folder: %4\nData folder: %5\nLog: %6\n\n"
                 "Made by the Hexlor developers")
      .arg(HEXLOR_VERSION, qVersion(), QT_VERSION_STR,
           folder(gameLocation.gamePath), folder(gameLocation.dataPath),
           QString::fromStdString(NativePath(log.Path())));
}

void TfrmMDI::btnAboutClick() { QMessageBox::about(this, "About hexlor", AboutText()); }

void TfrmMDI::closeEvent(QCloseEvent* event) {
  // Closing is refused during a load or when the user cancels on unsaved changes.
  if (loading_ || !MayDropAllMaps()) {
    event->ignore();
    return;
  }
  // Maps close before the geometry and dock state are stored.
  CloseAllMaps();
  Remember(kGeometryValue, QString::fromLatin1(saveGeometry().toBase64()));
  Remember(kStateValue, QString::fromLatin1(saveState().toBase64()));
  event->accept();
}

}  // namespace hexlor
