// The main window's tool bars and menus (File, Edit, View, Tools, Help), and how their
// switches reach the map window and the settings.
#include <QFileInfo>
#include <QMenuBar>
#include <QStyle>

#include "core/view/object_palette.h"
#include "gui/app/glyphs.h"
#include "gui/app/main_window.h"
#include "gui/app/window_settings.h"
#include "gui/view/map_window.h"

namespace hexlor {
namespace {

// One row of kTools, and its index is the one toolButtons and ToolClicked use. cursor goes to
// ToolCursor and toolMode to TfrmEnv::SetTool as they stand. clearsSelections makes ToolClicked
// clear the map window's selections after the tool is set.
struct ToolButtonInfo {
  const char* name;
  const char* hint;
  const char* glyph;
  // BuildToolBar also colours the glyph by this value: 4 gives yellow, 3 gives blue, and any other
  // value gives grey.
  int cursor;
  int toolMode;
  // The hand and move rows keep the selections; each select and draw row clears them.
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

// One row of kLayers, and its index is the one layerButtons and LayerClicked use. downAtStart is
// the button's checked state when the bar is built.
struct LayerButtonInfo {
  const char* name;
  const char* hint;
  const char* glyph;
  // Used as an index into LayerSwitches' nine-entry array, so it must lie in 0..8. A layer that no
  // row names stays false there.
  int layer;
  bool downAtStart;
  const char* text;  // in the View menu
};

// The rows are in tool bar order, which is also the View menu's order because BuildMenus adds
// layerButtons by index. The seven content layers start shown, and the two blocker layers start
// hidden.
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

// View > Light: the fixed ambient levels; -1 is Off. Other comes after them.
struct LightLevel {
  const char* text;
  // A percent of -1 marks Off. ChosenRuleOverlays never reads entry 0's percent; it sets light
  // from whether Off is checked instead.
  int percent;
};
// There are four fixed levels. lightActions holds five actions, the fifth being Other, so its size
// must stay one more than this table's.
constexpr LightLevel kLightLevels[] = {
    {"&Off", -1}, {"&Day (100 %)", 100}, {"D&usk (60 %)", 60}, {"&Night (30 %)", 30}};
// The hint becomes both the action's text and its tool tip. Callers that want a different menu
// text call setText afterwards, and the explicitly set tool tip keeps the hint on the bar.
QAction* Button(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon) {
  QAction* action = bar->addAction(icon, hint);
  action->setObjectName(name);
  action->setToolTip(hint);
  return action;
}

}  // namespace

// Creates the Main bar and the file commands' actions. BuildMenus puts these same actions into the
// File, Edit and Help menus, so this must run first. Save, Save As and Map Properties start
// disabled because no map is open yet.
void TfrmMDI::BuildFileBar() {
  tb = addToolBar("Main");
  // QMainWindow's saveState and restoreState find a tool bar by its object name, so this name is
  // how the stored bar position finds this bar again.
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
  // These calls replace the hint with a menu text that has a mnemonic; the tool bar still shows
  // the hint as the tip.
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

// Adds Undo and Redo to the Main bar, so tb must already exist; BuildMenus later places them at
// the top of Edit. The closing UpdateHistoryActions call also sets Save's state.
void TfrmMDI::BuildHistoryActions() {
  QStyle* look = style();
  tb->addSeparator();
  actUndo = Button(tb, "btnUndo", "Undo", look->standardIcon(QStyle::SP_ArrowBack));
  actUndo->setShortcut(QKeySequence::Undo);
  actRedo = Button(tb, "btnRedo", "Redo", look->standardIcon(QStyle::SP_ArrowForward));
  actRedo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
  // Ignored while a map loads or when no map window is in front, because the shortcut can fire at
  // any time.
  connect(actUndo, &QAction::triggered, this, [this] {
    if (!loading_ && frmEnv_ != nullptr) frmEnv_->Undo();
  });
  connect(actRedo, &QAction::triggered, this, [this] {
    if (!loading_ && frmEnv_ != nullptr) frmEnv_->Redo();
  });
  UpdateHistoryActions();
}

// With no window or no document, Undo and Redo are disabled and show their bare names. Save is
// enabled only while the front map is modified. The title refresh uses Front(), which needs
// frmEnv_ to be non-null.
void TfrmMDI::UpdateHistoryActions() {
  const MapDocument* document = frmEnv_ != nullptr ? frmEnv_->Document() : nullptr;
  const bool canUndo = document != nullptr && document->CanUndo();
  const bool canRedo = document != nullptr && document->CanRedo();
  // The step's name is added only when there is a step to undo. For example, an UndoName of "Move"
  // shows "&Undo Move" in the menu and "Undo Move" as the tip.
  const QString undo = canUndo ? "Undo " + QString::fromStdString(document->UndoName()) : "Undo";
  const QString redo = canRedo ? "Redo " + QString::fromStdString(document->RedoName()) : "Redo";
  actUndo->setEnabled(canUndo);
  actUndo->setText("&" + undo);
  actUndo->setToolTip(undo);
  actRedo->setEnabled(canRedo);
  actRedo->setText("&" + redo);
  actRedo->setToolTip(redo);
  btnSave->setEnabled(frmEnv_ != nullptr && frmEnv_->IsModified());
  if (frmEnv_ != nullptr) ShowMapTitle(Front());
}

// The exclusive group keeps exactly one tool checked, the hand (row 0) at start. Each click passes
// its row index to ToolClicked. The one-key shortcuts are later limited to the main window by
// KeepMapKeysToTheMainWindow.
void TfrmMDI::BuildToolBar() {
  tbcurs = addToolBar("Tools");
  tbcurs->setObjectName("tbcurs");
  tbcurs->setIconSize(QSize(24, 24));
  tbcurs->setMovable(true);
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (int i = 0; i < 8; ++i) {
    // For example, btnpen1 (cursor 4) gets a yellow glyph, btnselect2 (cursor 3) a blue one, and
    // btnhand (cursor 1) a grey one.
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

// Appends the shapes to tbcurs after a separator, so BuildToolBar must run first. A QActionGroup
// is exclusive by default, so exactly one shape is checked. The index is cast to PaintShape, so
// kShapes must keep the enum's order.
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
      // Every open map window takes the shape, not only the one in front, so switching tabs keeps
      // the chosen shape.
      for (TfrmEnv* env : MapWindows()) env->view.paintShape = static_cast<PaintShape>(i);
    });
    paintShapeActions[i] = action;
  }
}

// Returns the first checked shape by its index; if none is checked, it falls back to strokes.
PaintShape TfrmMDI::ChosenPaintShape() const {
  for (std::size_t i = 0; i < paintShapeActions.size(); ++i) {
    if (paintShapeActions[i]->isChecked()) return static_cast<PaintShape>(i);
  }
  return PaintShape::kStroke;
}

// These actions are not grouped, so each one is an independent on/off switch. Each click passes
// its row index to LayerClicked.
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

// Builds the menus from the actions the bar builders made, so a command and its button are one
// QAction and share their enabled and checked state. All those builders must run before this.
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
  // The suggestion swaps the map's last suffix for .json in the same folder; for example,
  // /maps/a.b.map gives /maps/a.b.json. A map without a file gets no suggestion.
  actExportJson = menuFile->addAction("&Export as JSON ...", this, [this] {
    if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
    const QString file = CurrentFile();
    const QString suggested =
        file.isEmpty() ? QString() : QFileInfo(file).path() + "/" + QFileInfo(file).completeBaseName() + ".json";
    const QString path = dialogs.chooseJsonToSave(this, suggested);
    if (!path.isEmpty()) ExportJson(path);
  });
  actExportJson->setEnabled(false);
  // Import needs no open map because it makes a new one. Its dialog starts in openFolder_.
  actImportJson = menuFile->addAction("&Import JSON ...", this, [this] {
    if (loading_) return;
    const QString path = dialogs.chooseJsonToOpen(this, openFolder_);
    if (!path.isEmpty()) ImportJson(path);
  });
  menuFile->addSeparator();
  actCheckBeforeSaving = menuFile->addAction("Check &Before Saving");
  actCheckBeforeSaving->setCheckable(true);
  // Only a stored "1" turns the check on, so nothing stored, or any other value, leaves it off.
  actCheckBeforeSaving->setChecked(Recall(kCheckBeforeSavingValue) == "1");
  connect(actCheckBeforeSaving, &QAction::toggled, this,
          [this](bool on) { Remember(kCheckBeforeSavingValue, on ? "1" : "0"); });
  menuFile->addAction(btnConfig);
  menuFile->addSeparator();
  // close() goes through closeEvent, the same path as closing the window.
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
    // PropertiesEnabled is checked again here because the enabled state is refreshed only when the
    // menu opens.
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
  // The elevations are 0..2 and are shown as 1..3. After a trigger, UpdateViewActions re-derives
  // the checks from view.elevation, so the menu shows the elevation the window really displays.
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
  // Wraps a TfrmEnv member function in a slot with the loading and no-window guard. The function
  // runs on whichever window is in front when the action fires.
  auto env = [this](void (TfrmEnv::*command)()) {
    return [this, command] {
      if (!loading_ && frmEnv_ != nullptr) (frmEnv_->*command)();
    };
  };
  actZoomIn = menuView->addAction("Zoom &In", this, env(&TfrmEnv::ZoomIn));
  // Ctrl+= also zooms in, because on common layouts + needs Shift.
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
  // An empty stored value falls back to the default, a stored "1" means on, and any other value
  // means off.
  const QString stored[3] = {Recall(kHexGridValue), Recall(kTileGridValue), Recall(kHoverHexValue)};
  // Overlays start off: a fresh start shows the classic view.
  const bool defaults[3] = {false, false, false};
  QAction* overlays[3] = {actHexGrid, actTileGrid, actHoverHex};
  for (int i = 0; i < 3; ++i) {
    overlays[i]->setCheckable(true);
    overlays[i]->setChecked(stored[i].isEmpty() ? defaults[i] : stored[i] == "1");
    // The actions are connected after setChecked, so restoring the stored state writes nothing
    // back to the settings.
    connect(overlays[i], &QAction::toggled, this, &TfrmMDI::OverlaysChanged);
  }
  BuildRuleOverlayActions();
  BuildThumbnailMenu();

  menuTools = menuBar()->addMenu("&Tools");
  menuTools->setObjectName("menuTools");
  for (QAction* tool : toolButtons) menuTools->addAction(tool);
  menuTools->addSeparator();
  for (QAction* shape : paintShapeActions) menuTools->addAction(shape);

  BuildWindowMenu();
  menuHelp = menuBar()->addMenu("&Help");
  menuHelp->setObjectName("menuHelp");
  menuHelp->addAction(btnAbout);
}

// The settings hold a percent; toInt gives 0 for an empty or non-numeric value, and that checks
// entry 0. For example, "150" checks the 150 % entry. thumbnailActions has room for three entries,
// so kThumbnailPercent must hold at most three.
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
      // Passes the index, not the percent. By the time triggered fires the group has already
      // checked this action, so ThumbnailSize is current.
      for (TfrmEnv* env : MapWindows()) env->SetThumbnailSize(ThumbnailSize());
    });
    thumbnailActions[size] = action;
  }
}

// Returns 0 when no size is checked, for example when the stored percent matched no entry.
int TfrmMDI::ThumbnailSize() const {
  for (std::size_t size = 0; size < thumbnailActions.size(); ++size) {
    if (thumbnailActions[size]->isChecked()) return static_cast<int>(size);
  }
  return 0;
}

// WidgetWithChildrenShortcut ties these shortcuts to this window's widget tree, and addAction
// supplies the widget they belong to. Qt's ancestor test stops at window boundaries, so it leaves
// out tool windows and floating panels. Every listed action must exist before this runs.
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

// Runs when Edit opens and at the end of UpdateViewActions. A disabled action's shortcut does not
// fire, so this also decides whether keys such as Ctrl+C act. Every listed action must exist
// before the first call.
void TfrmMDI::UpdateEditActions() {
  const bool map = !loading_ && frmEnv_ != nullptr && frmEnv_->HasMap();
  actDelete->setEnabled(map && frmEnv_->DeleteEnabled());
  actProperties->setEnabled(map && frmEnv_->PropertiesEnabled());
  for (QAction* action : {actCut, actCopy, actPaste, actSelectAll, actSelectSamePrototype,
                          actSelectSameScript, actInvertSelection, actReplacePrototype}) {
    action->setEnabled(map);
  }
}

// With no map, the elevation set is None and the shown elevation is 0, so all elevation, zoom and
// tool actions are disabled. Next answers a negative value when there is no elevation that way.
// For example, a map with elevations 0 and 1 showing 0 enables Up, disables Down and disables
// Elevation 3.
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
  // At the last step, kZoomSteps - 1, Zoom In is disabled; at step 0, Zoom Out is disabled.
  actZoomIn->setEnabled(map && step + 1 < ViewTransform::kZoomSteps);
  actZoomOut->setEnabled(map && step > 0);
  actZoomActual->setEnabled(map);
  actFitElevation->setEnabled(map);
  for (QAction* tool : toolButtons) tool->setEnabled(map);
  for (QAction* shape : paintShapeActions) shape->setEnabled(map);
  UpdateEditActions();
}

// After the window steps, the checks and Up/Down follow the elevation it now shows.
void TfrmMDI::StepElevation(int step) {
  if (loading_ || frmEnv_ == nullptr) return;
  frmEnv_->StepElevation(step);
  UpdateViewActions();
}

// Any one switch writes all three values and applies all three to every open map, so all tabs
// share the overlays.
void TfrmMDI::OverlaysChanged() {
  Remember(kHexGridValue, actHexGrid->isChecked() ? "1" : "0");
  Remember(kTileGridValue, actTileGrid->isChecked() ? "1" : "0");
  Remember(kHoverHexValue, actHoverHex->isChecked() ? "1" : "0");
  for (TfrmEnv* env : MapWindows()) {
    env->SetOverlays(actHexGrid->isChecked(), actTileGrid->isChecked(), actHoverHex->isChecked());
  }
}

// Each rule switch is on only when "1" is stored. The switches are connected after setChecked, so
// restoring them saves nothing. The Light menu's five actions form one exclusive group.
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
  // known is false for an empty or non-numeric value. Only a percent in 0..100 counts as a stored
  // level, so a value such as -1 reads as Off.
  const int storedPercent = stored.toInt(&known);
  const bool storedOn = known && storedPercent >= 0 && storedPercent <= 100;
  // This runs one more time than there are fixed levels; the last pass makes Other, at index 4,
  // which is lightActions.back().
  for (std::size_t i = 0; i <= std::size(kLightLevels); ++i) {
    const bool other = i == std::size(kLightLevels);
    QAction* action = menuLight->addAction(other ? QString("O&ther ...") : kLightLevels[i].text);
    action->setCheckable(true);
    levels->addAction(action);
    lightActions[i] = action;
  }
  // A stored level of the menu checks its entry; any other is Other's.
  QAction* checked = lightActions[0];
  // Entry 0's -1 can never match because storedOn excludes negative values. So if checked is still
  // entry 0 after the loop, either no level was stored or no fixed level matched.
  for (std::size_t i = 0; i < std::size(kLightLevels); ++i) {
    if (storedOn && kLightLevels[i].percent == storedPercent) checked = lightActions[i];
  }
  // For example, "60" checks Dusk, while "45" checks Other and sets otherAmbient_ to 45. A missing
  // or out-of-range value leaves Off checked.
  if (storedOn && checked == lightActions[0]) {
    otherAmbient_ = storedPercent;
    checked = lightActions.back();
  }
  checked->setChecked(true);
  lightActions.back()->setText(QString("O&ther (%1 %) ...").arg(otherAmbient_));
  for (std::size_t i = 0; i < std::size(kLightLevels); ++i) {
    // A fixed level applies at once; Other first asks for a percent through ChooseOtherAmbient.
    connect(lightActions[i], &QAction::triggered, this, &TfrmMDI::RuleOverlaysChanged);
  }
  connect(lightActions.back(), &QAction::triggered, this, &TfrmMDI::ChooseOtherAmbient);
}

// The dialog edits otherAmbient_ through its reference. On cancel the label stays as it was, but
// Other is already checked by its group, so the previous percent is applied.
void TfrmMDI::ChooseOtherAmbient() {
  if (dialogs.chooseAmbient(this, otherAmbient_)) {
    lightActions.back()->setText(QString("O&ther (%1 %) ...").arg(otherAmbient_));
  }
  RuleOverlaysChanged();
}

// The ambient percent comes from the checked fixed level (the loop starts at 1 to skip Off) or
// from otherAmbient_ for Other. light is false only when Off is checked. The Triggers switch feeds
// scripts.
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

// Saves in the form BuildRuleOverlayActions reads back: a percent when the light is on, kLightOff
// when it is off. For example, Night saves "30" and restores Night; Other at 45 saves "45" and
// restores Other (45 %).
void TfrmMDI::RuleOverlaysChanged() {
  const RuleOverlays overlays = ChosenRuleOverlays();
  Remember(kBlockingValue, overlays.blocking ? "1" : "0");
  Remember(kReachValue, overlays.reach ? "1" : "0");
  Remember(kExitsValue, overlays.exits ? "1" : "0");
  Remember(kTriggersValue, overlays.scripts ? "1" : "0");
  Remember(kLightValue, overlays.light ? QString::number(overlays.ambientPercent) : QString(kLightOff));
  for (TfrmEnv* env : MapWindows()) env->SetRuleOverlays(overlays);
}

// The start page is shown exactly while the map bars are hidden. The enabled states are then
// refreshed for the window in front.
void TfrmMDI::ShowMapToolBars(bool shown) {
  tbcurs->setVisible(shown);
  tbVis->setVisible(shown);
  if (startPage_ != nullptr) startPage_->setVisible(!shown);
  UpdateViewActions();
}

// Indexed by layer value, not button order; for example, btnBlock's state lands at
// switches[kLayerBlockers].
std::array<bool, 9> TfrmMDI::LayerSwitches() const {
  std::array<bool, 9> switches{};
  for (int i = 0; i < 9; ++i) switches[kLayers[i].layer] = layerButtons[i]->isChecked();
  return switches;
}

// When the click is ignored, the group has still moved the check to this button, and
// ApplyChosenTool reads that check when a window takes the tool.
void TfrmMDI::ToolClicked(int index) {
  if (loading_ || frmEnv_ == nullptr || !frmEnv_->HasMap()) return;
  frmEnv_->SetTool(kTools[index].toolMode, ToolCursor(kTools[index].cursor));
  // Clears after SetTool, so the new tool starts with no selection.
  if (kTools[index].clearsSelections) frmEnv_->ClearSelections();
}

// The exclusive group means at most one SetTool call is made. Unlike ToolClicked, this never
// clears selections.
void TfrmMDI::ApplyChosenTool(TfrmEnv& env) {
  for (std::size_t i = 0; i < toolButtons.size(); ++i) {
    if (toolButtons[i]->isChecked()) env.SetTool(kTools[i].toolMode, ToolCursor(kTools[i].cursor));
  }
}

// Reads the checked state Qt has already toggled and applies it to every open map window, not only
// the front one.
void TfrmMDI::LayerClicked(int index) {
  // The layer switches are every open map's.
  for (TfrmEnv* env : MapWindows()) env->SetLayer(kLayers[index].layer, layerButtons[index]->isChecked());
}

}  // namespace hexlor
