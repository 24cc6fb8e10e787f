#include "gui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "core/map/map_json.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "core/view/object_palette.h"
#include "gui/app/glyphs.h"
#include "gui/dialogs/config_dialog.h"
#include "gui/dialogs/count_dialog.h"
#include "gui/dialogs/map_properties_window.h"
#include "gui/dialogs/new_map_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/compare_dock.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"
#include "gui/view/problems_dock.h"

namespace hexlor {
namespace {

const char kMapFilter[] = "Ashvale 1&2 map file (*.map)";
const char kJsonFilter[] = "Map as JSON text (*.json)";

struct ToolButtonInfo {
  const char* name;
  const char* hint;
  const char* glyph;
  int cursor;
  int toolMode;
  bool clearsSelections;
  const char* text;  // in the Tools menu
  const char* key;   // its one-key shortcut, shown in the Tools menu
};

// In tool bar order; btnhand is down at start.
constexpr ToolButtonInfo kTools[8] = {
    {"btnhand", "Switch to 'move' mode", "H", 1, 0, false, "&Hand (scroll the view)", "H"},
    {"btnmove", "Move objects", "Mv", 8, 7, false, "&Move objects", "M"},
    {"btnselect3", "Switch to 'select floor'", "SF", 3, 3, true, "Select &floor", "F"},
    {"btnselect2", "Switch to 'select object'", "SO", 3, 2, true, "&Select objects", "S"},
    {"btnselect1", "Switch to 'select roof'", "SR", 3, 1, true, "Select &roof", "R"},
    {"btnpen1", "Switch to 'draw floor'", "DF", 4, 6, true, "&Draw floor", "D"},
    {"btnpen2", "Switch to 'draw objects'", "DO", 4, 5, true, "Draw &objects", "O"},
    {"btnpen3", "Switch to 'draw roof'", "DR", 4, 4, true, "Draw roof (&top)", "T"},
};

struct LayerButtonInfo {
  const char* name;
  const char* hint;
  const char* glyph;
  int layer;
  bool downAtStart;
  const char* text;  // in the View menu
};

constexpr LayerButtonInfo kLayers[9] = {
    {"btnFloor", "Show/hide floor", "Fl", kLayerFloor, true, "&Floor"},
    {"btnRoof", "Show/hide roof", "Rf", kLayerRoof, true, "&Roof"},
    {"btnItems", "Show/hide items", "It", kLayerItems, true, "&Items"},
    {"btnCritters", "Show/hide critters", "Cr", kLayerCritters, true, "&Critters"},
    {"btnScenery", "Show/hide scenery", "Sc", kLayerScenery, true, "&Scenery"},
    {"btnWalls", "Show/hide walls", "Wa", kLayerWalls, true, "&Walls"},
    {"btnMisc", "Show/hide misc", "Mi", kLayerMisc, true, "&Misc"},
    {"btnBlock", "Show/hide blockers", "Bl", kLayerBlockers, false, "&Blockers"},
    {"btnScroll", "Show/hide blockers", "Sb", kLayerScrollBlockers, false, "Scroll b&lockers"},
};

// Values of the editor's own settings key that keep the window's state.
constexpr char kGeometryValue[] = "WindowGeometry";
constexpr char kStateValue[] = "WindowState";
constexpr char kZoomValue[] = "Zoom";
constexpr char kUndoMemoryValue[] = "UndoMemoryMiB";  // the undo history's bound; 256 unset
constexpr char kHexGridValue[] = "HexGrid";
constexpr char kTileGridValue[] = "TileGrid";
constexpr char kHoverHexValue[] = "HoverHex";
// The rule overlays (1 or 0) and the light preview ("off" or the ambient light in percent).
constexpr char kBlockingValue[] = "Blocking";
constexpr char kReachValue[] = "Reach";
constexpr char kExitsValue[] = "Exits";
constexpr char kTriggersValue[] = "Triggers";
constexpr char kLightValue[] = "Light";
constexpr char kCheckBeforeSavingValue[] = "CheckBeforeSaving";
constexpr char kLightOff[] = "off";

// View > Light: the fixed ambient levels; -1 is Off. Other comes after them.
struct LightLevel {
  const char* text;
  int percent;
};
constexpr LightLevel kLightLevels[] = {
    {"&Off", -1}, {"&Day (100 %)", 100}, {"D&usk (60 %)", 60}, {"&Night (30 %)", 30}};
constexpr char kThumbnailsValue[] = "PaletteThumbnails";  // percent: 100, 150 or 200

int ZoomStepOf(int percent) {
  for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
    if (ViewTransform::kZoomPercent[static_cast<std::size_t>(step)] == percent) return step;
  }
  return ViewTransform::kUnscaledStep;
}

bool IsMapFile(const QString& path) {
  return !path.isEmpty() && path.endsWith(".map", Qt::CaseInsensitive);
}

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

TfrmMDI::Dialogs::AnotherGame AskAnotherGame(QWidget* owner, const QString& text, bool canSwitch) {
  QMessageBox box(QMessageBox::Question, "Hexlor", text, QMessageBox::Cancel, owner);
  QPushButton* switchBack = canSwitch ? box.addButton("&Switch back and open", QMessageBox::AcceptRole) : nullptr;
  QPushButton* configure = box.addButton("&Configuration ...", QMessageBox::ActionRole);
  box.exec();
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
  ShowMapToolBars(false);
  setAcceptDrops(true);
  openFolder_ = QString::fromStdString(NativePath(gameLocation.dataPath));
  frmConfig = new TfrmConfig(gameLocation, this);
  fmChange = new TfmChange(this);
  mapPropertiesWindow = new TfrmMapProperties(workspace, this);
  connect(frmConfig, &TfrmConfig::dataFolderChosen, this, &TfrmMDI::SetOpenFolder);
  connect(frmConfig, &TfrmConfig::codePageChosen, this, &TfrmMDI::ChooseCodePage);
  if (CodePage stored; ParseCodePage(Recall(kCodePageValue).toStdString(), stored)) {
    workspace.ChooseCodePage(stored);
  }
  dialogs.chooseMapToOpen = [](QWidget* owner, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, "Open Ashvale 1&2 map file", folder, kMapFilter);
  };
  dialogs.chooseMapToSave = [](QWidget* owner, const QString& current) {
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
  dialogs.chooseAmbient = [](QWidget* owner, int& percent) {
    bool ok = false;
    const int chosen = QInputDialog::getInt(owner, "Light", "Ambient light in percent of full light:",
                                            percent, 0, 100, 5, &ok);
    if (ok) percent = chosen;
    return ok;
  };
  dialogs.askSaveWithErrors = [](QWidget* owner, const QString& errors) {
    QMessageBox box(QMessageBox::Warning, "Hexlor", "Saving adds errors the map did not have:",
                    QMessageBox::Cancel, owner);
    box.setInformativeText(errors);
    QPushButton* save = box.addButton("Save anyway", QMessageBox::AcceptRole);
    box.exec();
    return box.clickedButton() == save;
  };
  workspace.warnings.SetListener([this] { ScheduleWarnings(); });
}

TfrmMDI::~TfrmMDI() { DestroyMapWindow(); }

void TfrmMDI::BuildFileBar() {
  tb = addToolBar("Main");
  tb->setObjectName("tb");
  tb->setIconSize(QSize(24, 24));
  tb->setMovable(true);
  QStyle* look = style();
  btnNew = Button(tb, "btnNew", "New map", look->standardIcon(QStyle::SP_FileIcon));
  btnNew->setShortcut(QKeySequence::New);
  Button(tb, "btnOpenPrj", "Open project", look->standardIcon(QStyle::SP_DirIcon))->setEnabled(false);
  btnOpen = Button(tb, "btnOpen", "Open map file", look->standardIcon(QStyle::SP_DialogOpenButton));
  btnOpen->setShortcut(QKeySequence::Open);
  btnOpen->setText("&Open ...");
  btnSave = Button(tb, "btnSave", "Save", look->standardIcon(QStyle::SP_DialogSaveButton));
  btnSave->setShortcut(QKeySequence::Save);
  btnSave->setText("&Save");
  btnSave->setEnabled(false);
  btnSaveAs = Button(tb, "btnSaveAs", "Save As ...", LabelGlyph("As", QColor(90, 130, 200)));
  btnSaveAs->setShortcut(QKeySequence("Ctrl+Shift+S"));
  btnSaveAs->setText("Save &As ...");
  btnSaveAs->setEnabled(false);
  btnMapProperties = Button(tb, "btnMapProperties", "Map properties", LabelGlyph("MP", QColor(200, 160, 90)));
  btnMapProperties->setEnabled(false);
  btnConfig = Button(tb, "btnConfig", "Configuration", LabelGlyph("Cf", QColor(150, 150, 150)));
  btnAbout = Button(tb, "btnAbout", "About hexlor", look->standardIcon(QStyle::SP_MessageBoxInformation));
  btnConfig->setText("&Configuration ...");
  btnAbout->setText("&About Hexlor");
  btnNew->setText("&New ...");
  btnMapProperties->setText("&Map Properties ...");
  connect(btnNew, &QAction::triggered, this, &TfrmMDI::btnNewClick);
  connect(btnOpen, &QAction::triggered, this, &TfrmMDI::btnOpenClick);
  connect(btnSave, &QAction::triggered, this, &TfrmMDI::btnSaveClick);
  connect(btnSaveAs, &QAction::triggered, this, &TfrmMDI::btnSaveAsClick);
  connect(btnMapProperties, &QAction::triggered, this, &TfrmMDI::btnMapPropertiesClick);
  connect(btnConfig, &QAction::triggered, this, &TfrmMDI::btnConfigClick);
  connect(btnAbout, &QAction::triggered, this, &TfrmMDI::btnAboutClick);
}

void TfrmMDI::BuildHistoryActions() {
  QStyle* look = style();
  tb->addSeparator();
  actUndo = Button(tb, "btnUndo", "Undo", look->standardIcon(QStyle::SP_ArrowBack));
  actUndo->setShortcut(QKeySequence::Undo);
  actRedo = Button(tb, "btnRedo", "Redo", look->standardIcon(QStyle::SP_ArrowForward));
  actRedo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
  connect(actUndo, &QAction::triggered, this, [this] {
    if (!loading_ && frmEnv_ != nullptr) frmEnv_->Undo();
  });
  connect(actRedo, &QAction::triggered, this, [this] {
    if (!loading_ && frmEnv_ != nullptr) frmEnv_->Redo();
  });
  UpdateHistoryActions();
}

void TfrmMDI::UpdateHistoryActions() {
  const MapDocument* document = frmEnv_ != nullptr ? frmEnv_->Document() : nullptr;
  const bool canUndo = document != nullptr && document->CanUndo();
  const bool canRedo = document != nullptr && document->CanRedo();
  const QString undo = canUndo ? "Undo " + QString::fromStdString(document->UndoName()) : "Undo";
  const QString redo = canRedo ? "Redo " + QString::fromStdString(document->RedoName()) : "Redo";
  actUndo->setEnabled(canUndo);
  actUndo->setText("&" + undo);
  actUndo->setToolTip(undo);
  actRedo->setEnabled(canRedo);
  actRedo->setText("&" + redo);
  actRedo->setToolTip(redo);
  const bool modified = frmEnv_ != nullptr && frmEnv_->IsModified();
  btnSave->setEnabled(modified);
  // The map window's caption is the map's file (the Part's), with a * while it has unsaved
  // changes.
  if (frmEnv_ != nullptr && frmEnv_->HasMap()) {
    frmEnv_->setWindowTitle((currentFile_.isEmpty() ? QString("Untitled") : currentFile_) + (modified ? " *" : ""));
  }
}

void TfrmMDI::BuildToolBar() {
  tbcurs = addToolBar("Tools");
  tbcurs->setObjectName("tbcurs");
  tbcurs->setIconSize(QSize(24, 24));
  tbcurs->setMovable(true);
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (int i = 0; i < 8; ++i) {
    const QColor colour = kTools[i].cursor == 4 ? QColor(230, 200, 90)
                          : kTools[i].cursor == 3 ? QColor(120, 190, 230)
                                                  : QColor(180, 180, 180);
    QAction* action = Button(tbcurs, kTools[i].name, kTools[i].hint, LabelGlyph(kTools[i].glyph, colour));
    action->setText(kTools[i].text);
    action->setToolTip(kTools[i].hint);  // the hint's own text; the Tools menu shows the key
    action->setShortcut(QKeySequence(kTools[i].key));
    action->setCheckable(true);
    action->setChecked(i == 0);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, i] { ToolClicked(i); });
    toolButtons[i] = action;
  }
}

void TfrmMDI::BuildPaintShapes() {
  // How the floor and roof draw tools paint: beside the tools on the bar and in the menu.
  struct Shape {
    const char* name;
    const char* glyph;
    const char* text;
    const char* hint;
  };
  constexpr Shape kShapes[3] = {
      {"btnPaintStroke", "~", "Paint &Strokes", "Floor and roof: paint every tile the mouse passes"},
      {"btnPaintRectangle", "[]", "Paint &Rectangles", "Floor and roof: fill the tiles between press and release"},
      {"btnFloodFill", "Fl", "&Flood Fill", "Floor and roof: fill the joined tiles that show the tile clicked"},
  };
  tbcurs->addSeparator();
  auto* group = new QActionGroup(this);
  for (std::size_t i = 0; i < paintShapeActions.size(); ++i) {
    QAction* action = Button(tbcurs, kShapes[i].name, kShapes[i].hint, LabelGlyph(kShapes[i].glyph, QColor(230, 200, 90)));
    action->setText(kShapes[i].text);
    action->setCheckable(true);
    action->setChecked(i == 0);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, i] {
      if (!loading_ && frmEnv_ != nullptr) frmEnv_->view.paintShape = static_cast<PaintShape>(i);
    });
    paintShapeActions[i] = action;
  }
}

PaintShape TfrmMDI::ChosenPaintShape() const {
  for (std::size_t i = 0; i < paintShapeActions.size(); ++i) {
    if (paintShapeActions[i]->isChecked()) return static_cast<PaintShape>(i);
  }
  return PaintShape::kStroke;
}

void TfrmMDI::BuildLayerBar() {
  tbVis = addToolBar("Layers");
  tbVis->setObjectName("tbVis");
  tbVis->setIconSize(QSize(24, 24));
  tbVis->setMovable(true);
  for (int i = 0; i < 9; ++i) {
    QAction* action =
        Button(tbVis, kLayers[i].name, kLayers[i].hint, LabelGlyph(kLayers[i].glyph, QColor(110, 170, 110)));
    action->setText(kLayers[i].text);
    action->setToolTip(kLayers[i].hint);
    action->setCheckable(true);
    action->setChecked(kLayers[i].downAtStart);
    connect(action, &QAction::triggered, this, [this, i] { LayerClicked(i); });
    layerButtons[i] = action;
  }
}

void TfrmMDI::BuildMenus() {
  menuFile = menuBar()->addMenu("&File");
  menuFile->setObjectName("menuFile");
  menuFile->addAction(btnNew);
  menuFile->addAction(btnOpen);
  menuRecent = menuFile->addMenu("Open &Recent");
  menuRecent->setObjectName("menuRecent");
  menuFile->addAction(btnSave);
  menuFile->addAction(btnSaveAs);
  menuFile->addSeparator();
  actExportJson = menuFile->addAction("&Export as JSON ...", this, [this] {
    if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
    const QString suggested =
        currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).path() + "/" +
                                                 QFileInfo(currentFile_).completeBaseName() + ".json";
    const QString path = dialogs.chooseJsonToSave(this, suggested);
    if (!path.isEmpty()) ExportJson(path);
  });
  actExportJson->setEnabled(false);
  actImportJson = menuFile->addAction("&Import JSON ...", this, [this] {
    if (loading_) return;
    const QString path = dialogs.chooseJsonToOpen(this, openFolder_);
    if (!path.isEmpty() && MayDropMap()) ImportJson(path);
  });
  menuFile->addSeparator();
  actCheckBeforeSaving = menuFile->addAction("Check &Before Saving");
  actCheckBeforeSaving->setCheckable(true);
  actCheckBeforeSaving->setChecked(Recall(kCheckBeforeSavingValue) == "1");
  connect(actCheckBeforeSaving, &QAction::toggled, this,
          [this](bool on) { Remember(kCheckBeforeSavingValue, on ? "1" : "0"); });
  menuFile->addAction(btnConfig);
  menuFile->addSeparator();
  actQuit = menuFile->addAction("&Quit", this, &QWidget::close);
  actQuit->setShortcut(QKeySequence::Quit);

  menuEdit = menuBar()->addMenu("&Edit");
  menuEdit->setObjectName("menuEdit");
  menuEdit->addAction(actUndo);
  menuEdit->addAction(actRedo);
  editFirst = menuEdit->addSeparator();
  // The map window takes the Delete and Alt+Enter keys itself: the menu only shows them.
  actDelete = menuEdit->addAction("&Delete\tDel", this, [this] {
    if (!loading_ && frmEnv_ != nullptr) frmEnv_->DeleteSelection();
  });
  actProperties = menuEdit->addAction("&Properties\tAlt+Enter", this, [this] {
    if (!loading_ && frmEnv_ != nullptr && frmEnv_->PropertiesEnabled()) frmEnv_->ShowProperties();
  });
  menuEdit->addSeparator();
  menuEdit->addAction(btnMapProperties);
  connect(menuEdit, &QMenu::aboutToShow, this, &TfrmMDI::UpdateEditActions);

  menuView = menuBar()->addMenu("&View");
  menuView->setObjectName("menuView");
  for (QAction* layer : layerButtons) menuView->addAction(layer);
  menuView->addSeparator();
  auto* elevations = new QActionGroup(this);
  for (int e = 0; e < 3; ++e) {
    QAction* action = menuView->addAction(QString("Elevation &%1").arg(e + 1));
    action->setCheckable(true);
    action->setChecked(e == 0);
    elevations->addAction(action);
    connect(action, &QAction::triggered, this, [this, e] {
      if (!loading_ && frmEnv_ != nullptr) frmEnv_->SetElevation(e);
      UpdateViewActions();
    });
    elevationActions[static_cast<std::size_t>(e)] = action;
  }
  actElevationUp = menuView->addAction("Elevation &Up", this, [this] { StepElevation(1); });
  actElevationUp->setShortcut(QKeySequence(Qt::Key_PageUp));
  actElevationDown = menuView->addAction("Elevation Do&wn", this, [this] { StepElevation(-1); });
  actElevationDown->setShortcut(QKeySequence(Qt::Key_PageDown));
  menuView->addSeparator();
  auto env = [this](void (TfrmEnv::*command)()) {
    return [this, command] {
      if (!loading_ && frmEnv_ != nullptr) (frmEnv_->*command)();
    };
  };
  actZoomIn = menuView->addAction("Zoom &In", this, env(&TfrmEnv::ZoomIn));
  actZoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
  actZoomOut = menuView->addAction("Zoom &Out", this, env(&TfrmEnv::ZoomOut));
  actZoomOut->setShortcut(QKeySequence::ZoomOut);
  actZoomActual = menuView->addAction("&Actual Size (100 %)", this, [this] {
    if (!loading_ && frmEnv_ != nullptr) frmEnv_->ZoomTo(ViewTransform::kUnscaledStep);
  });
  actZoomActual->setShortcut(QKeySequence("Ctrl+0"));
  actFitElevation = menuView->addAction("Fit &Elevation", this, env(&TfrmEnv::FitElevation));
  actFitElevation->setShortcut(QKeySequence("Ctrl+9"));
  menuView->addSeparator();
  actHexGrid = menuView->addAction("&Hex Grid");
  actHexGrid->setShortcut(QKeySequence("Ctrl+G"));
  actTileGrid = menuView->addAction("&Tile Grid");
  actTileGrid->setShortcut(QKeySequence("Ctrl+Shift+G"));
  actHoverHex = menuView->addAction("Outline the Hex &under the Mouse");
  const QString stored[3] = {Recall(kHexGridValue), Recall(kTileGridValue), Recall(kHoverHexValue)};
  // Overlays start off: a fresh start shows the classic view.
  const bool defaults[3] = {false, false, false};
  QAction* overlays[3] = {actHexGrid, actTileGrid, actHoverHex};
  for (int i = 0; i < 3; ++i) {
    overlays[i]->setCheckable(true);
    overlays[i]->setChecked(stored[i].isEmpty() ? defaults[i] : stored[i] == "1");
    connect(overlays[i], &QAction::toggled, this, &TfrmMDI::OverlaysChanged);
  }
  BuildRuleOverlayActions();
  BuildThumbnailMenu();

  menuTools = menuBar()->addMenu("&Tools");
  menuTools->setObjectName("menuTools");
  for (QAction* tool : toolButtons) menuTools->addAction(tool);
  menuTools->addSeparator();
  for (QAction* shape : paintShapeActions) menuTools->addAction(shape);

  menuHelp = menuBar()->addMenu("&Help");
  menuHelp->setObjectName("menuHelp");
  menuHelp->addAction(btnAbout);
}

void TfrmMDI::BuildThumbnailMenu() {
  QMenu* menu = menuView->addMenu("Palette &Thumbnails");
  auto* sizes = new QActionGroup(this);
  const int stored = Recall(kThumbnailsValue).toInt();
  for (std::size_t size = 0; size < ObjectPalette::kThumbnailPercent.size(); ++size) {
    const int percent = ObjectPalette::kThumbnailPercent[size];
    QAction* action = menu->addAction(QString("%1 %").arg(percent));
    action->setCheckable(true);
    action->setChecked(percent == stored || (size == 0 && stored == 0));
    sizes->addAction(action);
    connect(action, &QAction::triggered, this, [this, percent] {
      Remember(kThumbnailsValue, QString::number(percent));
      if (!loading_ && frmEnv_ != nullptr) frmEnv_->SetThumbnailSize(ThumbnailSize());
    });
    thumbnailActions[size] = action;
  }
}

int TfrmMDI::ThumbnailSize() const {
  for (std::size_t size = 0; size < thumbnailActions.size(); ++size) {
    if (thumbnailActions[size]->isChecked()) return static_cast<int>(size);
  }
  return 0;
}

void TfrmMDI::KeepMapKeysToTheMainWindow() {
  // A key typed in the properties window (a tool window of this one) or in a floating panel
  // must not switch the tool or select every object: these keys work while the main window
  // or one of its parts (the map view, the object list) has the focus.
  std::vector<QAction*> mapKeys(toolButtons.begin(), toolButtons.end());
  mapKeys.insert(mapKeys.end(), {actCut, actCopy, actPaste, actSelectAll, actInvertSelection,
                                 actReplacePrototype, actElevationUp, actElevationDown, actZoomIn,
                                 actZoomOut, actZoomActual, actFitElevation, actHexGrid, actTileGrid});
  for (QAction* action : mapKeys) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
}

void TfrmMDI::BuildStartPage() {
  startPage_ = new QFrame(mdiArea);
  startPage_->setObjectName("startPage");
  startPage_->setStyleSheet(
      "#startPage { background: rgb(236, 233, 224); border: 1px solid rgb(175, 157, 120); }");
  auto* layout = new QVBoxLayout(startPage_);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* title = new QLabel("<b style='font-size: 16pt'>Hexlor</b><br>"
                           "Map editor for Ashvale 1 and Ashvale 2",
                           startPage_);
  layout->addWidget(title);
  startGameFolder_ = new QLabel(startPage_);
  startGameFolder_->setObjectName("startGameFolder");
  startGameFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  startGameFolder_->setWordWrap(true);
  layout->addWidget(startGameFolder_);
  startDataFolder_ = new QLabel(startPage_);
  startDataFolder_->setObjectName("startDataFolder");
  startDataFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  startDataFolder_->setWordWrap(true);
  layout->addWidget(startDataFolder_);
  auto* buttons = new QHBoxLayout;
  startConfigure_ = new QPushButton("Configuration ...", startPage_);
  startConfigure_->setObjectName("startConfigure");
  auto* open = new QPushButton("Open map ...", startPage_);
  open->setObjectName("startOpen");
  buttons->addWidget(open);
  buttons->addWidget(startConfigure_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addWidget(new QLabel("Recent maps (double-click to open):", startPage_));
  startRecent_ = new QListWidget(startPage_);
  startRecent_->setObjectName("startRecent");
  startRecent_->setMinimumHeight(160);
  layout->addWidget(startRecent_);
  connect(open, &QPushButton::clicked, this, &TfrmMDI::btnOpenClick);
  connect(startConfigure_, &QPushButton::clicked, this, &TfrmMDI::btnConfigClick);
  connect(startRecent_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenRecent(item->data(Qt::UserRole).toString()); });
  mdiArea->installEventFilter(this);
  RefreshStartPage();
}

void TfrmMDI::RefreshStartPage() {
  if (startPage_ == nullptr) return;
  const QString game = QString::fromStdString(NativePath(gameLocation.gamePath));
  if (gameLocation.gamePath.empty()) {
    startGameFolder_->setText("No game folder is set. Choose the Ashvale folder in the "
                              "configuration to see the maps with their art.");
  } else if (!QFileInfo(game).isDir()) {
    startGameFolder_->setText("Game folder: " + game + " (not found)");
  } else {
    startGameFolder_->setText("Game folder: " + game);
  }
  startDataFolder_->setText("Data folder: " + QString::fromStdString(NativePath(gameLocation.dataPath)));
  startRecent_->clear();
  for (const std::string& path : recent_.Paths()) {
    const QString file = QString::fromStdString(path);
    auto* item = new QListWidgetItem(QFileInfo(file).fileName() + "  \u2014  " + file, startRecent_);
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
  }
  if (recent_.Paths().empty()) {
    auto* none = new QListWidgetItem("(none yet)", startRecent_);
    none->setFlags(Qt::NoItemFlags);
  }
  startPage_->adjustSize();
  const QSize size(std::min(640, std::max(360, mdiArea->width() - 40)), startPage_->sizeHint().height());
  startPage_->setGeometry(QRect(QPoint((mdiArea->width() - size.width()) / 2,
                                       std::max(10, (mdiArea->height() - size.height()) / 3)),
                                size));
}

void TfrmMDI::RefreshRecentMenu() {
  menuRecent->clear();
  int number = 1;
  for (const std::string& path : recent_.Paths()) {
    const QString file = QString::fromStdString(path);
    QAction* action = menuRecent->addAction(QString("&%1 %2").arg(number % 10).arg(QFileInfo(file).fileName()),
                                            this, [this, file] { OpenRecent(file); });
    action->setToolTip(file);
    action->setStatusTip(file);
    action->setData(file);
    ++number;
  }
  menuRecent->setEnabled(!recent_.Paths().empty());
  RefreshStartPage();
}

bool TfrmMDI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mdiArea && event->type() == QEvent::Resize) RefreshStartPage();
  return QMainWindow::eventFilter(watched, event);
}

QString TfrmMDI::Recall(const char* name) const {
  const SettingsResult result = settings_.Read(kEditorKey, name);
  return result.status == SettingsResult::Status::kOk ? QString::fromStdString(result.value) : QString();
}

void TfrmMDI::Remember(const char* name, const QString& value) {
  settings_.Write(kEditorKey, name, value.toStdString());
}

void TfrmMDI::RememberOpened(const QString& path) {
  recent_.Add(QFileInfo(path).absoluteFilePath().toStdString(), {gameLocation.gamePath, gameLocation.dataPath});
  RefreshRecentMenu();
}

void TfrmMDI::ShowWithStoredGeometry() {
  const QByteArray geometry = QByteArray::fromBase64(Recall(kGeometryValue).toLatin1());
  const QByteArray state = QByteArray::fromBase64(Recall(kStateValue).toLatin1());
  if (!state.isEmpty()) restoreState(state);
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

void TfrmMDI::UpdateEditActions() {
  const bool map = !loading_ && frmEnv_ != nullptr && frmEnv_->HasMap();
  actDelete->setEnabled(map && frmEnv_->DeleteEnabled());
  actProperties->setEnabled(map && frmEnv_->PropertiesEnabled());
  for (QAction* action : {actCut, actCopy, actPaste, actSelectAll, actSelectSamePrototype,
                          actSelectSameScript, actInvertSelection, actReplacePrototype}) {
    action->setEnabled(map);
  }
}

void TfrmMDI::UpdateViewActions() {
  const bool map = frmEnv_ != nullptr && frmEnv_->HasMap();
  const ElevationSet elevations = map ? frmEnv_->Elevations() : ElevationSet::None();
  const int shown = map ? frmEnv_->view.elevation : 0;
  for (int e = 0; e < 3; ++e) {
    QAction* action = elevationActions[static_cast<std::size_t>(e)];
    action->setEnabled(elevations.Has(e));
    action->setChecked(e == shown);
  }
  actElevationUp->setEnabled(elevations.Next(shown, 1) >= 0);
  actElevationDown->setEnabled(elevations.Next(shown, -1) >= 0);
  const int step = map ? frmEnv_->ZoomStep() : ViewTransform::kUnscaledStep;
  actZoomIn->setEnabled(map && step + 1 < ViewTransform::kZoomSteps);
  actZoomOut->setEnabled(map && step > 0);
  actZoomActual->setEnabled(map);
  actFitElevation->setEnabled(map);
  for (QAction* tool : toolButtons) tool->setEnabled(map);
  for (QAction* shape : paintShapeActions) shape->setEnabled(map);
  UpdateEditActions();
}

void TfrmMDI::StepElevation(int step) {
  if (loading_ || frmEnv_ == nullptr) return;
  frmEnv_->StepElevation(step);
  UpdateViewActions();
}

void TfrmMDI::OverlaysChanged() {
  Remember(kHexGridValue, actHexGrid->isChecked() ? "1" : "0");
  Remember(kTileGridValue, actTileGrid->isChecked() ? "1" : "0");
  Remember(kHoverHexValue, actHoverHex->isChecked() ? "1" : "0");
  if (!loading_ && frmEnv_ != nullptr) {
    frmEnv_->SetOverlays(actHexGrid->isChecked(), actTileGrid->isChecked(), actHoverHex->isChecked());
  }
}

void TfrmMDI::BuildRuleOverlayActions() {
  menuView->addSeparator();
  actBlocking = menuView->addAction("Bloc&king");
  actReach = menuView->addAction("Reach from the &Player Start");
  actExits = menuView->addAction("E&xits and Destinations");
  actTriggers = menuView->addAction("Tri&ggers and Player Start");
  const char* values[4] = {kBlockingValue, kReachValue, kExitsValue, kTriggersValue};
  QAction* switches[4] = {actBlocking, actReach, actExits, actTriggers};
  for (int i = 0; i < 4; ++i) {
    switches[i]->setCheckable(true);
    switches[i]->setChecked(Recall(values[i]) == "1");  // every overlay starts off
    connect(switches[i], &QAction::toggled, this, &TfrmMDI::RuleOverlaysChanged);
  }
  menuLight = menuView->addMenu("Light Pre&view");
  menuLight->setObjectName("menuLight");
  auto* levels = new QActionGroup(this);
  const QString stored = Recall(kLightValue);
  bool known = false;
  const int storedPercent = stored.toInt(&known);
  const bool storedOn = known && storedPercent >= 0 && storedPercent <= 100;
  for (std::size_t i = 0; i <= std::size(kLightLevels); ++i) {
    const bool other = i == std::size(kLightLevels);
    QAction* action = menuLight->addAction(other ? QString("O&ther ...") : kLightLevels[i].text);
    action->setCheckable(true);
    levels->addAction(action);
    lightActions[i] = action;
  }
  // A stored level of the menu checks its entry; any other is Other's.
  QAction* checked = lightActions[0];
  for (std::size_t i = 0; i < std::size(kLightLevels); ++i) {
    if (storedOn && kLightLevels[i].percent == storedPercent) checked = lightActions[i];
  }
  if (storedOn && checked == lightActions[0]) {
    otherAmbient_ = storedPercent;
    checked = lightActions.back();
  }
  checked->setChecked(true);
  lightActions.back()->setText(QString("O&ther (%1 %) ...").arg(otherAmbient_));
  for (std::size_t i = 0; i < std::size(kLightLevels); ++i) {
    connect(lightActions[i], &QAction::triggered, this, &TfrmMDI::RuleOverlaysChanged);
  }
  connect(lightActions.back(), &QAction::triggered, this, &TfrmMDI::ChooseOtherAmbient);
}

void TfrmMDI::ChooseOtherAmbient() {
  if (dialogs.chooseAmbient(this, otherAmbient_)) {
    lightActions.back()->setText(QString("O&ther (%1 %) ...").arg(otherAmbient_));
  }
  RuleOverlaysChanged();
}

RuleOverlays TfrmMDI::ChosenRuleOverlays() const {
  RuleOverlays overlays;
  overlays.blocking = actBlocking->isChecked();
  overlays.reach = actReach->isChecked();
  overlays.exits = actExits->isChecked();
  overlays.scripts = actTriggers->isChecked();
  for (std::size_t i = 1; i < std::size(kLightLevels); ++i) {
    if (lightActions[i]->isChecked()) overlays.ambientPercent = kLightLevels[i].percent;
  }
  if (lightActions.back()->isChecked()) overlays.ambientPercent = otherAmbient_;
  overlays.light = !lightActions[0]->isChecked();
  return overlays;
}

void TfrmMDI::RuleOverlaysChanged() {
  const RuleOverlays overlays = ChosenRuleOverlays();
  Remember(kBlockingValue, overlays.blocking ? "1" : "0");
  Remember(kReachValue, overlays.reach ? "1" : "0");
  Remember(kExitsValue, overlays.exits ? "1" : "0");
  Remember(kTriggersValue, overlays.scripts ? "1" : "0");
  Remember(kLightValue, overlays.light ? QString::number(overlays.ambientPercent) : QString(kLightOff));
  if (!loading_ && frmEnv_ != nullptr) frmEnv_->SetRuleOverlays(overlays);
}

bool TfrmMDI::FollowExit(const FollowTarget& target, const QString& label) {
  if (loading_ || frmEnv_ == nullptr) return false;
  if (!target.problem.empty()) {
    dialogs.showError(this, "Hexlor",
                      "This exit cannot be followed:\n" + QString::fromStdString(target.problem), {});
    return false;
  }
  // Another map opens as Open opens it, in place of this one.
  if (!target.thisMap && (!MayDropMap() || !OpenMap(QString::fromStdString(target.path)))) return false;
  if (!frmEnv_->ShowHex(target.elevation, target.hex)) {
    ShowStatus("The exit leads to " + label + ", which the map does not have");
    return false;
  }
  ShowStatus("Followed the exit to " + label);
  UpdateViewActions();
  return true;
}

void TfrmMDI::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!loading_ && urls.size() == 1 && IsMapFile(urls.first().toLocalFile())) {
    event->acceptProposedAction();
  }
}

void TfrmMDI::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !IsMapFile(urls.first().toLocalFile())) return;
  event->acceptProposedAction();
  OpenRecent(urls.first().toLocalFile());
}

bool TfrmMDI::OpenRecent(const QString& path) {
  if (loading_) return false;
  if (!QFileInfo::exists(path)) {
    dialogs.showError(this, "Error", "The map " + path + " no longer exists.", {});
    recent_.Remove(path.toStdString());
    RefreshRecentMenu();
    return false;
  }
  if (!MayDropMap()) return false;
  return OpenMap(path);
}

void TfrmMDI::ShowMapToolBars(bool shown) {
  tbcurs->setVisible(shown);
  tbVis->setVisible(shown);
  if (startPage_ != nullptr) startPage_->setVisible(!shown);
  UpdateViewActions();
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
  if (frmEnv_ == nullptr || !frmEnv_->HasUnsavedChanges()) return true;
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
  actExportJson->setEnabled(false);
  actCompare->setEnabled(false);
  frmEnv_->AllowClose();
  objectList_->SetMapWindow(nullptr);
  compareDock_->SetMapWindow(nullptr);
  problems_->SetMapWindow(nullptr);
  delete mapSubWindow_;
  mapSubWindow_ = nullptr;
  frmEnv_ = nullptr;
  ShowMapToolBars(false);
  toolButtons[0]->setChecked(true);
  UpdateHistoryActions();
}

void TfrmMDI::btnOpenClick() {
  if (loading_) return;
  const QString path = dialogs.chooseMapToOpen(this, openFolder_);
  if (path.isEmpty() || !MayDropMap()) return;
  OpenMap(path);
}

bool TfrmMDI::OpenMap(const QString& path) {
  QString refusal;
  if (StartMapWindow(path, "Load map \"" + path.toStdString() + "\".",
                     [&](TfrmEnv& env, QString& problem) { return env.LoadMap(path, problem); },
                     &refusal)) {
    MapDocument& document = *frmEnv_->Document();
    OfferAnotherGame(path, TakePrototypeCensus(*document.objects, *document.header, document.Prototypes()));
    return true;
  }
  if (refusal.isEmpty()) return false;  // the workspace failed, and said so
  std::string bytes;
  if (ReadWholeFile(path.toStdString(), bytes) && OfferAnotherGame(path, TakePrototypeCensus(bytes, workspace))) {
    return frmEnv_ != nullptr && currentFile_ == path;
  }
  dialogs.showError(this, "Error", "Cannot open " + path + "\n" + refusal + "\nSee hexlor.log for details",
                    LogDetails());
  return false;
}

bool TfrmMDI::OfferAnotherGame(const QString& path, const PrototypeCensus& census) {
  if (!census.SeemsAnotherGame()) return false;
  const GameFolders remembered = recent_.GameOf(QFileInfo(path).absoluteFilePath().toStdString());
  const GameFolders before{gameLocation.gamePath, gameLocation.dataPath};
  const bool canSwitch = !remembered.game.empty() && remembered != before;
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
  switch (dialogs.askAnotherGame(this, text, canSwitch)) {
    case Dialogs::AnotherGame::kSwitchBack:
      SwitchGame(remembered);
      OpenMap(path);
      break;
    case Dialogs::AnotherGame::kConfigure:
      frmConfig->ShowConfiguration(workspace.textCodec.Choice());
      if (GameFolders{gameLocation.gamePath, gameLocation.dataPath} != before) {
        SwitchGame({gameLocation.gamePath, gameLocation.dataPath});
        OpenMap(path);
      }
      break;
    case Dialogs::AnotherGame::kCancel: break;
  }
  return true;
}

void TfrmMDI::SwitchGame(const GameFolders& game) {
  DestroyMapWindow();
  gameLocation.gamePath = game.game;
  gameLocation.dataPath = game.data.empty() ? CUtilites::DefaultDataPath(game.game) : game.data;
  gameLocation.WriteRegistryString(kEditorKey, "GamePath", gameLocation.gamePath);
  gameLocation.WriteRegistryString(kEditorKey, "DataPath", gameLocation.dataPath);
  workspace.ChangeGame();
  log.Write("Switch to the game in \"" + gameLocation.gamePath + "\".");
  SetOpenFolder(QString::fromStdString(NativePath(gameLocation.dataPath)));
  RefreshStartPage();
}

void TfrmMDI::btnNewClick() {
  if (loading_) return;
  // The unsaved changes first: a Cancel there must not throw a filled form away.
  if (!MayDropMap()) return;
  NewMapOptions options;
  if (dialogs.chooseNewMap(this, options)) NewMap(options);
}

bool TfrmMDI::NewMap(const NewMapOptions& options) {
  return StartMapWindow({}, "New map.", [&](TfrmEnv& env, QString& problem) {
    return env.LoadNewMap(options, problem);
  });
}

bool TfrmMDI::ExportJson(const QString& path) {
  if (frmEnv_ == nullptr || !frmEnv_->HasMap()) return false;
  std::string text;
  std::string problem;
  std::string reason;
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
  if (!ReadWholeFile(path.toStdString(), text)) {
    dialogs.showError(this, "Error", "Cannot read " + path, {});
    return false;
  }
  return StartMapWindow({}, "Import JSON \"" + path.toStdString() + "\".",
                        [&](TfrmEnv& env, QString& problem) {
                          std::string bytes;
                          std::string reason;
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
  if (loading_) return false;
  // The open map stays until the new one has loaded: a refused file leaves it as it was.
  // Every run of the chain makes a new properties window (it lists the scripts anew); the
  // earlier ones stay, hidden, with the main window.
  TfrmProperties* const previousProperties = propertiesWindow;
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
  env->SetOverlays(actHexGrid->isChecked(), actTileGrid->isChecked(), actHoverHex->isChecked());
  env->SetRuleOverlays(ChosenRuleOverlays());
  env->SetThumbnailSize(ThumbnailSize());
  env->view.paintShape = ChosenPaintShape();
  loading_ = true;
  QString problem;
  const bool loaded = load(*env, problem);
  loading_ = false;
  if (workspace.warnings.HasPending()) ScheduleWarnings();
  if (!loaded) {
    env->AllowClose();
    delete env;
    if (previousProperties != nullptr && propertiesWindow != previousProperties) {
      delete propertiesWindow;  // the open map keeps the window it shows its objects in
      propertiesWindow = previousProperties;
    }
    if (refusal != nullptr) {
      *refusal = problem;
    } else {
      const QString what = path.isEmpty() ? QString("make the map") : "open " + path;
      dialogs.showError(this, "Error", "Cannot " + what + "\n" + problem + "\nSee hexlor.log for details",
                        LogDetails());
    }
    return false;
  }
  DestroyMapWindow();
  frmEnv_ = env;
  connect(env, &TfrmEnv::modifiedChanged, this, &TfrmMDI::UpdateHistoryActions);
  currentFile_ = path;
  objectList_->SetMapWindow(env);
  compareDock_->SetMapWindow(env);
  problems_->SetMapWindow(env);
  connect(env, &TfrmEnv::copyRequested, this, &TfrmMDI::CopyToClipboard);
  connect(env, &TfrmEnv::pasteRequested, this, &TfrmMDI::PasteFromClipboard);
  // Following may replace the map window, so it happens after the popup's action returns.
  connect(env, &TfrmEnv::followRequested, this, [this](const FollowTarget& target, const QString& label) {
    QMetaObject::invokeMethod(this, [this, target, label] { FollowExit(target, label); }, Qt::QueuedConnection);
  });
  mapSubWindow_ = mdiArea->addSubWindow(env, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                 Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  mapSubWindow_->showMaximized();
  env->setFocus();
  ShowMapToolBars(true);
  btnSaveAs->setEnabled(true);
  actExportJson->setEnabled(true);
  actCompare->setEnabled(true);
  if (const int undoMiB = Recall(kUndoMemoryValue).toInt(); undoMiB > 0) {
    env->Document()->SetHistoryLimit(static_cast<std::size_t>(undoMiB) << 20);
  }
  UpdateHistoryActions();
  btnMapProperties->setEnabled(true);
  mapPropertiesWindow->SetDocument(env->Document());
  connect(mapPropertiesWindow, &TfrmMapProperties::mapChanged, env, &TfrmEnv::WholeMapChanged);
  connect(env, &TfrmEnv::wholeMapEdited, mapPropertiesWindow, &TfrmMapProperties::Refresh);
  // The last zoom comes back; the view keeps its centre over the middle of the map.
  const int zoomStep = ZoomStepOf(Recall(kZoomValue).toInt());
  if (zoomStep != ViewTransform::kUnscaledStep) env->ZoomTo(zoomStep);
  connect(env, &TfrmEnv::viewChanged, this, [this] {
    if (frmEnv_ != nullptr) Remember(kZoomValue, QString::number(frmEnv_->view.ZoomPercent()));
    UpdateViewActions();
  });
  UpdateViewActions();
  if (!path.isEmpty()) RememberOpened(path);  // a new map has no file yet
  ReportLoadWarnings(env->LoadWarnings());
  return true;
}

void TfrmMDI::ReportLoadWarnings(const std::vector<WarningCount>& warnings) {
  if (warnings.empty()) return;
  for (const WarningCount& warning : warnings) log.Write("Warning: " + warning.Line());
  QString text = QString::fromStdString(warnings.front().Line());
  if (warnings.size() > 1) text += QString(" (and %1 more)").arg(warnings.size() - 1);
  ShowStatus(text + ". See " + QFileInfo(QString::fromStdString(log.Path())).absoluteFilePath());
}

QString TfrmMDI::LogDetails() const {
  return "The log is " + QFileInfo(QString::fromStdString(log.Path())).absoluteFilePath();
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
  if (actCheckBeforeSaving->isChecked()) {
    const QStringList added = problems_->ErrorsASaveWouldAdd();
    if (!added.isEmpty() && !dialogs.askSaveWithErrors(this, added.join('\n'))) return false;
  }
  QString error;
  QString reason;
  if (!frmEnv_->SaveTo(currentFile_, error, reason)) {
    dialogs.showError(this, "Error", "The map was not saved:\n" + error, reason);
    return false;
  }
  problems_->KeepErrorsAsSaved();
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
  RememberOpened(path);
  return true;
}

void TfrmMDI::btnMapPropertiesClick() {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
  mapPropertiesWindow->Refresh();
  mapPropertiesWindow->show();
  mapPropertiesWindow->raise();
}

void TfrmMDI::btnConfigClick() {
  if (loading_) return;
  frmConfig->ShowConfiguration(workspace.textCodec.Choice());
  RefreshStartPage();
}

void TfrmMDI::ChooseCodePage(CodePage codePage) {
  workspace.ChooseCodePage(codePage);
  // Every view that shows the game's texts reads them anew.
  if (propertiesWindow != nullptr) propertiesWindow->FillScriptList();
  mapPropertiesWindow->Refresh();
  if (frmEnv_ != nullptr) frmEnv_->RefreshSelectionViews();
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
  if (loading_ || !MayDropMap()) {
    event->ignore();
    return;
  }
  DestroyMapWindow();
  Remember(kGeometryValue, QString::fromLatin1(saveGeometry().toBase64()));
  Remember(kStateValue, QString::fromLatin1(saveState().toBase64()));
  event->accept();
}

}  // namespace hexlor
