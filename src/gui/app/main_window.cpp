#include "gui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QStyle>

#include "core/platform/path_lookup.h"
#include "gui/app/glyphs.h"
#include "gui/dialogs/config_dialog.h"
#include "gui/dialogs/count_dialog.h"
#include "gui/dialogs/map_properties_window.h"
#include "gui/dialogs/new_map_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/map_window.h"

namespace hexlor {
namespace {

const char kMapFilter[] = "Ashvale 1&2 map file (*.map)";

struct ToolButtonInfo {
  const char* name;
  const char* hint;
  const char* glyph;
  int cursor;
  int toolMode;
  bool clearsSelections;
};

// In tool bar order; btnhand is down at start.
constexpr ToolButtonInfo kTools[8] = {
    {"btnhand", "Switch to 'move' mode", "H", 1, 0, false},
    {"btnmove", "Move objects", "Mv", 8, 7, false},
    {"btnselect3", "Switch to 'select floor'", "SF", 3, 3, true},
    {"btnselect2", "Switch to 'select object'", "SO", 3, 2, true},
    {"btnselect1", "Switch to 'select roof'", "SR", 3, 1, true},
    {"btnpen1", "Switch to 'draw floor'", "DF", 4, 6, true},
    {"btnpen2", "Switch to 'draw objects'", "DO", 4, 5, true},
    {"btnpen3", "Switch to 'draw roof'", "DR", 4, 4, true},
};

struct LayerButtonInfo {
  const char* name;
  const char* hint;
  const char* glyph;
  int layer;
  bool downAtStart;
};

constexpr LayerButtonInfo kLayers[9] = {
    {"btnFloor", "Show/hide floor", "Fl", kLayerFloor, true},
    {"btnRoof", "Show/hide roof", "Rf", kLayerRoof, true},
    {"btnItems", "Show/hide items", "It", kLayerItems, true},
    {"btnCritters", "Show/hide critters", "Cr", kLayerCritters, true},
    {"btnScenery", "Show/hide scenery", "Sc", kLayerScenery, true},
    {"btnWalls", "Show/hide walls", "Wa", kLayerWalls, true},
    {"btnMisc", "Show/hide misc", "Mi", kLayerMisc, true},
    {"btnBlock", "Show/hide blockers", "Bl", kLayerBlockers, false},
    {"btnScroll", "Show/hide blockers", "Sb", kLayerScrollBlockers, false},
};

QAction* Button(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon) {
  QAction* action = bar->addAction(icon, hint);
  action->setObjectName(name);
  action->setToolTip(hint);
  return action;
}

QMessageBox::StandardButton AskUnsavedChanges(QWidget* owner) {
  return QMessageBox::question(owner, "Hexlor", "The map has unsaved changes. Save them?",
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                               QMessageBox::Save);
}

}  // namespace

TfrmMDI::TfrmMDI(SettingsStore& settings, const QString& logPath, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      prompts(this),
      gameLocation(settings_, prompts),
      log(logPath.toStdString()),
      workspace(gameLocation, log, prompts, progress, deviceFactory) {
  gameLocation.ReadLocations();
  setWindowTitle("Hexlor");
  mdiArea = new QMdiArea(this);
  mdiArea->setBackground(QColor(128, 128, 128));
  setCentralWidget(mdiArea);
  BuildFileBar();
  BuildToolBar();
  BuildLayerBar();
  ShowMapToolBars(false);
  openFolder_ = QString::fromStdString(NativePath(gameLocation.dataPath));
  frmConfig = new TfrmConfig(gameLocation, this);
  fmChange = new TfmChange(this);
  mapPropertiesWindow = new TfrmMapProperties(workspace, this);
  connect(frmConfig, &TfrmConfig::dataFolderChosen, this, &TfrmMDI::SetOpenFolder);
  dialogs.chooseMapToOpen = [](QWidget* owner, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, "Open Ashvale 1&2 map file", folder, kMapFilter);
  };
  dialogs.chooseMapToSave = [](QWidget* owner, const QString& current) {
    QFileDialog dialog(owner, "Save As", current, kMapFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("map");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  dialogs.chooseNewMap = [](QWidget* owner, NewMapOptions& options) {
    TfmNewMap dialog(owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.Options();
    return true;
  };
  dialogs.askUnsavedChanges = AskUnsavedChanges;
  dialogs.showError = [](QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::critical(owner, caption, text);
  };
  dialogs.showWarning = [](QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::warning(owner, caption, text);
  };
  workspace.warnings.SetListener([this] { ScheduleWarnings(); });
}

TfrmMDI::~TfrmMDI() { DestroyMapWindow(); }

void TfrmMDI::BuildFileBar() {
  tb = addToolBar("Main");
  tb->setObjectName("tb");
  tb->setIconSize(QSize(24, 24));
  tb->setMovable(false);
  QStyle* look = style();
  btnNew = Button(tb, "btnNew", "New map", look->standardIcon(QStyle::SP_FileIcon));
  btnNew->setShortcut(QKeySequence::New);
  Button(tb, "btnOpenPrj", "Open project", look->standardIcon(QStyle::SP_DirIcon))->setEnabled(false);
  btnOpen = Button(tb, "btnOpen", "Open map file", look->standardIcon(QStyle::SP_DialogOpenButton));
  btnOpen->setShortcut(QKeySequence::Open);
  btnSave = Button(tb, "btnSave", "Save", look->standardIcon(QStyle::SP_DialogSaveButton));
  btnSave->setShortcut(QKeySequence::Save);
  btnSave->setEnabled(false);
  btnSaveAs = Button(tb, "btnSaveAs", "Save As ...", LabelGlyph("As", QColor(90, 130, 200)));
  btnSaveAs->setShortcut(QKeySequence("Ctrl+Shift+S"));
  btnSaveAs->setEnabled(false);
  btnMapProperties = Button(tb, "btnMapProperties", "Map properties", LabelGlyph("MP", QColor(200, 160, 90)));
  btnMapProperties->setEnabled(false);
  btnConfig = Button(tb, "btnConfig", "Configuration", LabelGlyph("Cf", QColor(150, 150, 150)));
  btnAbout = Button(tb, "btnAbout", "About hexlor", look->standardIcon(QStyle::SP_MessageBoxInformation));
  connect(btnNew, &QAction::triggered, this, &TfrmMDI::btnNewClick);
  connect(btnOpen, &QAction::triggered, this, &TfrmMDI::btnOpenClick);
  connect(btnSave, &QAction::triggered, this, &TfrmMDI::btnSaveClick);
  connect(btnSaveAs, &QAction::triggered, this, &TfrmMDI::btnSaveAsClick);
  connect(btnMapProperties, &QAction::triggered, this, &TfrmMDI::btnMapPropertiesClick);
  connect(btnConfig, &QAction::triggered, this, &TfrmMDI::btnConfigClick);
  connect(btnAbout, &QAction::triggered, this, &TfrmMDI::btnAboutClick);
}

void TfrmMDI::BuildToolBar() {
  tbcurs = addToolBar("Tools");
  tbcurs->setObjectName("tbcurs");
  tbcurs->setIconSize(QSize(24, 24));
  tbcurs->setMovable(false);
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (int i = 0; i < 8; ++i) {
    const QColor colour = kTools[i].cursor == 4 ? QColor(230, 200, 90)
                          : kTools[i].cursor == 3 ? QColor(120, 190, 230)
                                                  : QColor(180, 180, 180);
    QAction* action = Button(tbcurs, kTools[i].name, kTools[i].hint, LabelGlyph(kTools[i].glyph, colour));
    action->setCheckable(true);
    action->setChecked(i == 0);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, i] { ToolClicked(i); });
    toolButtons[i] = action;
  }
}

void TfrmMDI::BuildLayerBar() {
  tbVis = addToolBar("Layers");
  tbVis->setObjectName("tbVis");
  tbVis->setIconSize(QSize(24, 24));
  tbVis->setMovable(false);
  for (int i = 0; i < 9; ++i) {
    QAction* action =
        Button(tbVis, kLayers[i].name, kLayers[i].hint, LabelGlyph(kLayers[i].glyph, QColor(110, 170, 110)));
    action->setCheckable(true);
    action->setChecked(kLayers[i].downAtStart);
    connect(action, &QAction::triggered, this, [this, i] { LayerClicked(i); });
    layerButtons[i] = action;
  }
}

void TfrmMDI::ShowMapToolBars(bool shown) {
  tbcurs->setVisible(shown);
  tbVis->setVisible(shown);
}

std::array<bool, 9> TfrmMDI::LayerSwitches() const {
  std::array<bool, 9> switches{};
  for (int i = 0; i < 9; ++i) switches[kLayers[i].layer] = layerButtons[i]->isChecked();
  return switches;
}

void TfrmMDI::ToolClicked(int index) {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
  frmEnv_->SetTool(kTools[index].toolMode, ToolCursor(kTools[index].cursor));
  if (kTools[index].clearsSelections) frmEnv_->ClearSelections();
}

void TfrmMDI::LayerClicked(int index) {
  if (loading_ || frmEnv_ == nullptr) return;
  frmEnv_->SetLayer(kLayers[index].layer, layerButtons[index]->isChecked());
}

bool TfrmMDI::MayDropMap() {
  if (frmEnv_ == nullptr || !frmEnv_->IsModified()) return true;
  switch (dialogs.askUnsavedChanges(this)) {
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TfrmMDI::DestroyMapWindow() {
  if (mapSubWindow_ == nullptr) return;
  mapPropertiesWindow->SetDocument(nullptr);
  mapPropertiesWindow->hide();
  btnMapProperties->setEnabled(false);
  frmEnv_->AllowClose();
  delete mapSubWindow_;
  mapSubWindow_ = nullptr;
  frmEnv_ = nullptr;
  ShowMapToolBars(false);
  toolButtons[0]->setChecked(true);
}

void TfrmMDI::btnOpenClick() {
  if (loading_) return;
  const QString path = dialogs.chooseMapToOpen(this, openFolder_);
  if (path.isEmpty() || !MayDropMap()) return;
  OpenMap(path);
}

bool TfrmMDI::OpenMap(const QString& path) {
  return StartMapWindow(path, "Load map \"" + path.toStdString() + "\".",
                        [&](TfrmEnv& env, QString& problem) { return env.LoadMap(path, problem); });
}

void TfrmMDI::btnNewClick() {
  if (loading_) return;
  NewMapOptions options;
  if (!dialogs.chooseNewMap(this, options) || !MayDropMap()) return;
  NewMap(options);
}

bool TfrmMDI::NewMap(const NewMapOptions& options) {
  return StartMapWindow({}, "New map.", [&](TfrmEnv& env, QString& problem) {
    return env.LoadNewMap(options, problem);
  });
}

bool TfrmMDI::StartMapWindow(const QString& path, const std::string& logLine,
                             const std::function<bool(TfrmEnv&, QString&)>& load) {
  if (loading_) return false;
  DestroyMapWindow();
  // Every run of the chain makes a new properties window (it lists the scripts anew); the
  // earlier ones stay, hidden, with the main window.
  const auto propertiesLink = [this] {
    propertiesWindow = new TfrmProperties(workspace, this);
    propertiesWindow->FillScriptList();
  };
  if (!workspace.InitWorkspace(propertiesLink)) {
    dialogs.showError(this, "Error", "Internal error.\nSee hexlor.log for details");
    return false;
  }
  log.Write(logLine);
  workspace.warnings.Forget();
  auto* env =
      new TfrmEnv(workspace, progressCounter, LayerSwitches(), propertiesWindow, fmChange, this);
  connect(env, &TfrmEnv::modifiedChanged, btnSave, &QAction::setEnabled);
  loading_ = true;
  QString problem;
  const bool loaded = load(*env, problem);
  loading_ = false;
  if (workspace.warnings.HasPending()) ScheduleWarnings();
  if (!loaded) {
    env->AllowClose();
    delete env;
    const QString what = path.isEmpty() ? QString("make the new map") : "open " + path;
    dialogs.showError(this, "Error",
                      "Cannot " + what + "\n" + problem + "\nSee hexlor.log for details");
    return false;
  }
  frmEnv_ = env;
  currentFile_ = path;
  mapSubWindow_ = mdiArea->addSubWindow(env, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                 Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  mapSubWindow_->showMaximized();
  env->setFocus();
  ShowMapToolBars(true);
  btnSaveAs->setEnabled(true);
  btnSave->setEnabled(env->IsModified());
  btnMapProperties->setEnabled(true);
  mapPropertiesWindow->SetDocument(env->Document());
  connect(mapPropertiesWindow, &TfrmMapProperties::mapChanged, env, &TfrmEnv::WholeMapChanged);
  connect(env, &TfrmEnv::wholeMapEdited, mapPropertiesWindow, &TfrmMapProperties::Refresh);
  return true;
}

void TfrmMDI::ScheduleWarnings() {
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
  while (workspace.warnings.HasPending()) {
    for (const Warning& warning : workspace.warnings.Take()) {
      dialogs.showWarning(this, QString::fromStdString(warning.caption),
                          QString::fromStdString(warning.text));
    }
  }
  showingWarnings_ = false;
}

bool TfrmMDI::Save() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  if (currentFile_.isEmpty()) return SaveAs();  // a new map has no file yet
  QString error;
  if (!frmEnv_->SaveTo(currentFile_, error)) {
    dialogs.showError(this, "Error", "The map was not saved:\n" + error);
    return false;
  }
  frmEnv_->SetModified(false);
  return true;
}

void TfrmMDI::btnSaveClick() { Save(); }

void TfrmMDI::btnSaveAsClick() { SaveAs(); }

bool TfrmMDI::SaveAs() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  const QString path = dialogs.chooseMapToSave(this, currentFile_);
  if (path.isEmpty()) return false;
  // The map takes the new name only once it was written there.
  const QString previous = currentFile_;
  currentFile_ = path;
  if (!Save()) {
    currentFile_ = previous;
    return false;
  }
  frmEnv_->setWindowTitle(path);
  return true;
}

void TfrmMDI::btnMapPropertiesClick() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
  mapPropertiesWindow->Refresh();
  mapPropertiesWindow->show();
  mapPropertiesWindow->raise();
}

void TfrmMDI::btnConfigClick() {
  if (!loading_) frmConfig->ShowConfiguration();
}

void TfrmMDI::btnAboutClick() {
  QMessageBox::about(this, "About hexlor",
                     QString("Hexlor %1\nBuilt %2\nA map editor for Ashvale 1 and Ashvale 2\n"
                             "Made by the Hexlor developers")
                         .arg(QApplication::applicationVersion(), __DATE__));
}

void TfrmMDI::closeEvent(QCloseEvent* event) {
  if (loading_ || !MayDropMap()) {
    event->ignore();
    return;
  }
  DestroyMapWindow();
  event->accept();
}

}  // namespace hexlor
