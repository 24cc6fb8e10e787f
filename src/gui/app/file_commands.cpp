// The main window's file commands: New, Open, Open Recent, Save, Save As, Import and Export
// JSON, Map Properties, a map of another game, and following an exit into another map.
#include <QFileInfo>
#include <QMdiSubWindow>

#include "core/map/map_json.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "gui/app/main_window.h"
#include "gui/app/window_settings.h"
#include "gui/dialogs/config_dialog.h"
#include "gui/dialogs/map_properties_window.h"
#include "gui/dialogs/new_map_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/compare_dock.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"
#include "gui/view/problems_dock.h"

namespace hexlor {
namespace {

// Returns the index of the stored percent in the zoom table; a percent not in the table gives
// kUnscaledStep, and the caller then leaves the zoom alone.
int ZoomStepOf(int percent) {
  for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
    if (ViewTransform::kZoomPercent[static_cast<std::size_t>(step)] == percent) return step;
  }
  return ViewTransform::kUnscaledStep;
}

}  // namespace

// True when the front map may be dropped: no map, no unsaved changes, Discard, or a Save that
// succeeded; Cancel or a failed save keeps the map.
bool TfrmMDI::MayDropMap() {
  if (frmEnv_ == nullptr || !frmEnv_->HasUnsavedChanges()) return true;
  switch (dialogs.askUnsavedChanges(this)) {
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TfrmMDI::btnOpenClick() {
  if (loading_) return;
  const QString path = dialogs.chooseMapToOpen(this, openFolder_);
  if (!path.isEmpty()) OpenMap(path);
}

bool TfrmMDI::OpenMap(const QString& path) {
  if (loading_) return false;
  // A map that is already open comes to the front instead of being loaded twice, and its file
  // moves to the top of the recent list again.
  if (TfrmEnv* open = FindOpenMap(path)) {
    ShowMapWindow(open);
    RememberOpened(CurrentFile());  // the most recent again
    return true;
  }
  QString refusal;
  // Passing refusal makes StartMapWindow hand the loader's problem back instead of showing it, so
  // a refused file can still be checked for belonging to another game.
  if (StartMapWindow(path, "Load map \"" + path.toStdString() + "\".",
                     [&](TfrmEnv& env, QString& problem) { return env.LoadMap(path, problem); },
                     &refusal)) {
    MapDocument& document = *frmEnv_->Document();
    // After a good load, the prototypes the map uses are counted against the game's; the offer's
    // result is not needed because the map opened.
    OfferAnotherGame(path, TakePrototypeCensus(*document.objects, *document.header, document.Prototypes()));
    return true;
  }
  if (refusal.isEmpty()) return false;  // the workspace failed, and said so
  std::string bytes;
  // A refused file is read raw and counted from its bytes; when it seems another game's, the offer
  // has already spoken to the user, and the result is whether a switch in the offer ended with the
  // map open.
  if (ReadWholeFile(path.toStdString(), bytes) && OfferAnotherGame(path, TakePrototypeCensus(bytes, workspace))) {
    return FindOpenMap(path) != nullptr;
  }
  // Reached when the file cannot be read or does not seem another game's; the refusal is shown
  // with the log path.
  dialogs.showError(this, "Error", "Cannot open " + path + "\n" + refusal + "\nSee hexlor.log for details",
                    LogDetails());
  return false;
}

bool TfrmMDI::OfferAnotherGame(const QString& path, const PrototypeCensus& census) {
  // Returns false only when the census does not point to another game; every other path has told
  // the user something and returns true.
  if (!census.SeemsAnotherGame()) return false;
  const GameFolders remembered = recent_.GameOf(QFileInfo(path).absoluteFilePath().toStdString());
  const GameFolders before{gameLocation.gamePath, gameLocation.dataPath};
  // Switching back is offered only when the recent list remembers a game for this file and it
  // differs from the current folders.
  const bool canSwitch = !remembered.game.empty() && remembered != before;
  // The records of the open maps were read with this game's prototypes: the game may change
  // only when no other map is open.
  const TfrmEnv* const opened = FindOpenMap(path);
  // When this file is already open (a good load), its own tab does not count; when it was refused,
  // opened is null and any tab counts.
  const bool othersOpen = std::any_of(tabs_.begin(), tabs_.end(), [opened](const MapTab& tab) { return tab.env != opened; });
  QString text = QString("The map %1 seems to belong to another game: %2 of the %3 prototypes it "
                         "uses are missing from the game in %4.")
                     .arg(path)
                     .arg(census.missing)
                     .arg(census.used)
                     .arg(QString::fromStdString(NativePath(gameLocation.gamePath)));
  if (canSwitch) {
    text += QString("\nIt was opened with the game in %1 (data folder %2) last.")
                .arg(QString::fromStdString(NativePath(remembered.game)),
                     QString::fromStdString(NativePath(remembered.data)));
  }
  if (othersOpen) {
    dialogs.showWarning(this, "Hexlor", text + "\nTo switch to another game, close the other open maps first.");
    return true;
  }
  switch (dialogs.askAnotherGame(this, text, canSwitch)) {
    case Dialogs::AnotherGame::kSwitchBack:
      // SwitchGame closes every map, this one included, so OpenMap loads the file again with the
      // other game's prototypes.
      SwitchGame(remembered);
      OpenMap(path);
      break;
    case Dialogs::AnotherGame::kConfigure:
      frmConfig->ShowConfiguration(workspace.textCodec.Choice());
      // Configure switches only if the dialog changed either folder; otherwise nothing is
      // reopened.
      if (GameFolders{gameLocation.gamePath, gameLocation.dataPath} != before) {
        SwitchGame({gameLocation.gamePath, gameLocation.dataPath});
        OpenMap(path);
      }
      break;
    case Dialogs::AnotherGame::kCancel: break;
  }
  return true;
}

// Every map closes before the folders change, because open maps were read with the old game's
// prototypes.
void TfrmMDI::SwitchGame(const GameFolders& game) {
  CloseAllMaps();
  gameLocation.gamePath = game.game;
  // An empty data folder is replaced by the game's default data folder.
  gameLocation.dataPath = game.data.empty() ? CUtilites::DefaultDataPath(game.game) : game.data;
  gameLocation.WriteRegistryString(kEditorKey, "GamePath", gameLocation.gamePath);
  gameLocation.WriteRegistryString(kEditorKey, "DataPath", gameLocation.dataPath);
  workspace.ChangeGame();
  log.Write("Switch to the game in \"" + gameLocation.gamePath + "\".");
  // The open dialog starts in the new game's data folder.
  SetOpenFolder(QString::fromStdString(NativePath(gameLocation.dataPath)));
  RefreshStartPage();
}

void TfrmMDI::btnNewClick() {
  if (loading_) return;
  NewMapOptions options;
  if (dialogs.chooseNewMap(this, options)) NewMap(options);
}

bool TfrmMDI::NewMap(const NewMapOptions& options) {
  // The empty path marks a map with no file, so a later Save goes to Save As.
  return StartMapWindow({}, "New map.", [&](TfrmEnv& env, QString& problem) {
    return env.LoadNewMap(options, problem);
  });
}

bool TfrmMDI::ExportJson(const QString& path) {
  if (frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  std::string text;
  std::string problem;
  std::string reason;
  // Serializes the front map and converts it to JSON text; a conversion failure fills only
  // problem, a write failure fills problem and reason.
  if (ExportMapJson(frmEnv_->Document()->Serialize(), workspace, text, problem)) {
    if (WriteFileAtomically(path.toStdString(), text.data(), text.size())) return true;
    reason = LastFileError();
    problem = "cannot write " + path.toStdString();
  }
  log.Write("Cannot export the map as JSON: " + problem + (reason.empty() ? "" : " (" + reason + ")"));
  dialogs.showError(this, "Error", "Cannot export the map as JSON\n" + QString::fromStdString(problem),
                    QString::fromStdString(reason));
  return false;
}

bool TfrmMDI::ImportJson(const QString& path) {
  std::string text;
  // The JSON file is read before the load chain starts, so an unreadable file makes no window at
  // all.
  if (!ReadWholeFile(path.toStdString(), text)) {
    dialogs.showError(this, "Error", "Cannot read " + path, {});
    return false;
  }
  return StartMapWindow({}, "Import JSON \"" + path.toStdString() + "\".",
                        [&](TfrmEnv& env, QString& problem) {
                          std::string bytes;
                          std::string reason;
                          // Conversion happens inside the load, so its error is reported as any
                          // refused map: the box says "Cannot make the map" because the path is
                          // empty.
                          if (!ImportMapJson(text, workspace, bytes, reason)) {
                            problem = QString::fromStdString(reason);
                            return false;
                          }
                          return env.LoadMapBytes(bytes, problem);
                        });
}

bool TfrmMDI::StartMapWindow(const QString& path, const std::string& logLine,
                             const std::function<bool(TfrmEnv&, QString&)>& load,
                             QString* refusal) {
  // Refuses a second load while one runs, since the load lets window events run and a command
  // could otherwise start another.
  if (loading_) return false;
  // The open maps stay as they are; a refused file adds nothing. Every run of the chain makes
  // a new properties window (it lists the scripts anew): the new map's.
  TfrmProperties* const previousProperties = propertiesWindow;
  // InitWorkspace runs this link, which replaces propertiesWindow with a new window; the previous
  // pointer is kept so the front map gets its window back.
  const auto propertiesLink = [this] {
    propertiesWindow = new TfrmProperties(workspace, this);
    propertiesWindow->FillScriptList();
  };
  if (!workspace.InitWorkspace(propertiesLink)) {
    dialogs.showError(this, "Error", "Internal error.\nSee hexlor.log for details", LogDetails());
    return false;
  }
  log.Write(logLine);
  workspace.warnings.Forget();
  auto* env =
      new TfrmEnv(workspace, progressCounter, LayerSwitches(), propertiesWindow, fmChange, this);
  // The new view starts with the overlays, rule overlays, thumbnail size and paint shape the
  // window's actions show now.
  env->SetOverlays(actHexGrid->isChecked(), actTileGrid->isChecked(), actHoverHex->isChecked());
  env->SetRuleOverlays(ChosenRuleOverlays());
  env->SetThumbnailSize(ThumbnailSize());
  env->view.paintShape = ChosenPaintShape();
  // Loading marks what the new map uses in place of what the map in front uses.
  const Workspace::UsageMarks frontUsage = workspace.SaveUsage();
  // loading_ is set only around the load call, so commands and ShowWarnings stay out while the
  // load pumps events.
  loading_ = true;
  QString problem;
  const bool loaded = load(*env, problem);
  loading_ = false;
  Workspace::UsageMarks usage = workspace.SaveUsage();
  if (frmEnv_ != nullptr) workspace.RestoreUsage(frontUsage);
  // Warnings raised while loading_ was set were skipped by ShowWarnings, so they are scheduled
  // again now.
  if (workspace.warnings.HasPending()) ScheduleWarnings();
  if (!loaded) {
    env->AllowClose();
    delete env;
    // A new properties window made by the chain belonged to the failed map, so it is deleted and
    // the previous pointer returns.
    if (propertiesWindow != previousProperties) {
      delete propertiesWindow;  // the map in front keeps the window it shows its objects in
      propertiesWindow = previousProperties;
    }
    if (refusal != nullptr) {
      *refusal = problem;
    } else {
      // A failed New or Import says "Cannot make the map"; a failed Open without a refusal pointer
      // says "Cannot open" and the path.
      const QString what = path.isEmpty() ? QString("make the map") : "open " + path;
      dialogs.showError(this, "Error", "Cannot " + what + "\n" + problem + "\nSee hexlor.log for details",
                        LogDetails());
    }
    return false;
  }
  // The member points back to the front map's window here; the new window is handed to AddMapTab.
  TfrmProperties* const properties = propertiesWindow;
  propertiesWindow = previousProperties;
  // The stored limit in MiB becomes bytes by shifting 20 bits, so 64 gives 67108864; zero,
  // negative or unset (toInt gives 0) keeps the document's own limit.
  if (const int undoMiB = Recall(kUndoMemoryValue).toInt(); undoMiB > 0) {
    env->Document()->SetHistoryLimit(static_cast<std::size_t>(undoMiB) << 20);
  }
  connect(env, &TfrmEnv::copyRequested, this, &TfrmMDI::CopyToClipboard);
  connect(env, &TfrmEnv::pasteRequested, this, &TfrmMDI::PasteFromClipboard);
  // Following may bring another map to the front, so it happens after the popup's action
  // returns.
  connect(env, &TfrmEnv::followRequested, this, [this](const FollowTarget& target, const QString& label) {
    // The target and label are copied into the queued call, so they outlive the signal.
    QMetaObject::invokeMethod(this, [this, target, label] { FollowExit(target, label); }, Qt::QueuedConnection);
  });
  // The last zoom comes back; the view keeps its centre over the middle of the map.
  const int zoomStep = ZoomStepOf(Recall(kZoomValue).toInt());
  if (zoomStep != ViewTransform::kUnscaledStep) env->ZoomTo(zoomStep);
  connect(env, &TfrmEnv::viewChanged, this, [this, env] {
    // Only the front map's zoom is stored and updates the view actions; a background window's
    // changes are ignored.
    if (env != frmEnv_) return;
    Remember(kZoomValue, QString::number(env->view.ZoomPercent()));
    UpdateViewActions();
  });
  AddMapTab(env, properties, path, std::move(usage));
  if (!path.isEmpty()) RememberOpened(path);  // a new map has no file yet
  ReportLoadWarnings(env->LoadWarnings());
  return true;
}

bool TfrmMDI::Save() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  if (Front().file.isEmpty()) return SaveAs();  // a new map has no file yet
  // With checking on, a save that would add errors the map did not have asks first, and Cancel
  // stops the save.
  if (actCheckBeforeSaving->isChecked()) {
    const QStringList added = problems_->ErrorsASaveWouldAdd();
    if (!added.isEmpty() && !dialogs.askSaveWithErrors(this, added.join('\n'))) return false;
  }
  QString error;
  QString reason;
  if (!frmEnv_->SaveTo(Front().file, error, reason)) {
    dialogs.showError(this, "Error", "The map was not saved:\n" + error, reason);
    return false;
  }
  // After a good save, the current errors become the baseline for the next check.
  problems_->KeepErrorsAsSaved();
  return true;
}

void TfrmMDI::btnSaveClick() { Save(); }

void TfrmMDI::btnSaveAsClick() { SaveAs(); }

bool TfrmMDI::SaveAs() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  const QString path = dialogs.chooseMapToSave(this, Front().file);
  if (path.isEmpty()) return false;
  // The map takes the new name only once it was written there.
  const QString previous = Front().file;
  Front().file = path;
  if (!Save()) {
    // On failure the old name returns, so a later Save still writes to the old file.
    Front().file = previous;
    return false;
  }
  RememberOpened(path);
  UpdateHistoryActions();
  return true;
}

void TfrmMDI::btnMapPropertiesClick() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
  // One properties window serves every map, so it is refreshed each time it is shown.
  mapPropertiesWindow->Refresh();
  mapPropertiesWindow->show();
  mapPropertiesWindow->raise();
}

bool TfrmMDI::OpenRecent(const QString& path) {
  if (loading_) return false;
  // A missing file is dropped from the recent list and the menu is rebuilt.
  if (!QFileInfo::exists(path)) {
    dialogs.showError(this, "Error", "The map " + path + " no longer exists.", {});
    recent_.Remove(path.toStdString());
    RefreshRecentMenu();
    return false;
  }
  return OpenMap(path);
}

bool TfrmMDI::FollowExit(const FollowTarget& target, const QString& label) {
  if (loading_ || frmEnv_ == nullptr) return false;
  // A target that came with a problem is refused before any map opens.
  if (!target.problem.empty()) {
    dialogs.showError(this, "Hexlor",
                      "This exit cannot be followed:\n" + QString::fromStdString(target.problem), {});
    return false;
  }
  // Another map opens (or comes to the front) as Open opens it.
  if (!target.thisMap && !OpenMap(QString::fromStdString(target.path))) return false;
  // The hex is looked up in whichever map is in front now: this one or the one just opened.
  if (!frmEnv_->ShowHex(target.elevation, target.hex)) {
    ShowStatus("The exit leads to " + label + ", which the map does not have");
    return false;
  }
  ShowStatus("Followed the exit to " + label);
  UpdateViewActions();
  return true;
}

void TfrmMDI::RefreshRecentMenu() {
  menuRecent->clear();
  int number = 1;
  for (const std::string& path : recent_.Paths()) {
    const QString file = QString::fromStdString(path);
    // Accelerators run 1 to 9 then 0: the tenth entry gets &0, the eleventh &1 again.
    QAction* action = menuRecent->addAction(QString("&%1 %2").arg(number % 10).arg(QFileInfo(file).fileName()),
                                            this, [this, file] { OpenRecent(file); });
    action->setToolTip(file);
    action->setStatusTip(file);
    action->setData(file);
    ++number;
  }
  // An empty list disables the menu; the start page is refreshed as well.
  menuRecent->setEnabled(!recent_.Paths().empty());
  RefreshStartPage();
}

void TfrmMDI::RememberOpened(const QString& path) {
  // The absolute path is stored with the current game's folders, which OfferAnotherGame reads back
  // with GameOf to offer switching back.
  recent_.Add(QFileInfo(path).absoluteFilePath().toStdString(), {gameLocation.gamePath, gameLocation.dataPath});
  RefreshRecentMenu();
}

}  // namespace hexlor
