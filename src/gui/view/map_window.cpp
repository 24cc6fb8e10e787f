/*
 * TfrmEnv, the map window: lays out the map view, mini map, inventory panel, object palette strip
 * and status bar at fixed places, then moves and grows them with the window through anchors. It
 * reads or creates a MapDocument, loads its prototypes and images behind a progress window, and
 * only then builds the renderer, controller, mini map, palette and inventory panel that work on
 * it; methods needing these return early until they exist. Edits go through MapController and
 * MapDocument, and the document's history listener, WholeMapChanged and RefreshSelectionViews
 * carry the results to the views, the properties window and the window's signals. RedrawMap is the
 * one path for painting the view and also updates the comparison, mini map and zoom label.
 */
#include "gui/view/map_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <algorithm>
#include <QResizeEvent>

#include "core/platform/file.h"
#include "core/view/rule_overlays.h"
#include "gui/app/gui_progress.h"
#include "gui/app/progress_window.h"
#include "gui/dialogs/properties_window.h"

namespace hexlor {
namespace {

// The title of a map that has no file yet.
const char kUntitled[] = "Untitled";

// The smallest map window: the classic layout (927 x 689) without the empty margins right of the
// side panels and between the palette strip and the status bar, so that on a 1024 x 768 screen
// the whole window fits under the menus and tool bars with its 640 x 480 view. Beyond this size
// the view grows with the window.
constexpr int kFormWidth = 766;
constexpr int kFormHeight = 652;
const char kTitleStyle[] = "color: white; font: bold 8pt Tahoma; background: transparent;";
const char kGold[] = "rgb(175,157,120)";

constexpr int kViewLeft = 6;
constexpr int kViewTop = 19;

QLabel* Title(const QString& text, int x, int y, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(kTitleStyle);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// A gold-framed black box behind a panel.
QFrame* Frame(const QRect& area, int width, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setGeometry(area);
  frame->setStyleSheet(QString("background: black; border: %1px solid %2;").arg(width).arg(kGold));
  return frame;
}

// The object name follows the caption, and any caption other than Change or Remove is named
// btnAdd. Each button starts disabled.
QPushButton* Command(const QString& text, const QString& colour, int x, int y, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(x, y, 73, 22);
  button->setObjectName(text == "Change" ? "btnChange" : text == "Remove" ? "btnRemove" : "btnAdd");
  button->setStyleSheet(QString("QPushButton { font: bold 9pt 'DejaVu Sans'; color: %1; }"
                                "QPushButton:disabled { color: rgb(150, 150, 150); }")
                            .arg(colour));
  button->setEnabled(false);
  button->setFocusPolicy(Qt::NoFocus);  // the arrow keys keep scrolling the map
  return button;
}

}  // namespace

// The layout comes first because AttachSurfaces hands its surfaces to the panels built there.
TfrmEnv::TfrmEnv(Workspace& workspace, int& progressCounter,
                 const std::array<bool, kLayerCount>& layers, TfrmProperties* properties,
                 TfmChange* fmChange, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      progressCounter_(progressCounter),
      properties_(properties),
      fmChange_(fmChange) {
  BuildLayout();
  AttachSurfaces();
  imgMap->setCursor(Qt::OpenHandCursor);
  view.layerVisible = layers;
}

// Each drag still held had pushed an override cursor, so each gives one back. The properties
// window lets go of the document, which goes with this window, and is hidden.
TfrmEnv::~TfrmEnv() {
  if (dragCursor_) QApplication::restoreOverrideCursor();
  if (middleDrag_) QApplication::restoreOverrideCursor();
  if (properties_ != nullptr) {
    properties_->SetDocument(nullptr);
    properties_->Refresh();
    properties_->hide();
  }
}

void TfrmEnv::BuildLayout() {
  setWindowTitle("Map");
  setMinimumSize(kFormWidth, kFormHeight);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0, 0, 64));
  setPalette(colours);

  // The frame is created before imgMap, and a later sibling is drawn on top, so the view shows
  // over the frame.
  QFrame* mapFrame = Frame(QRect(1, 14, 650, 490), 3, this);
  imgMap = new SurfacePanel(MapView::kWidth, MapView::kHeight, this);
  imgMap->setObjectName("imgMap");
  imgMap->move(kViewLeft, kViewTop);
  imgMap->SetResizable(MapView::kWidth, MapView::kHeight);
  connect(imgMap, &SurfacePanel::wheelTurned, this, &TfrmEnv::imgMapWheel);
  connect(imgMap, &SurfacePanel::resized, this, &TfrmEnv::imgMapResized);
  lblInfo = Title("", 9, 3, this);
  lblInfo->setMinimumWidth(640);
  popupMap = new QMenu(this);
  QAction* title = popupMap->addAction(QString("Hexlor %1").arg(QCoreApplication::applicationVersion()));
  title->setEnabled(false);
  popupMap->addSeparator();
  piCut = popupMap->addAction("Cu&t");
  piCopy = popupMap->addAction("&Copy");
  piPaste = popupMap->addAction("P&aste here");
  piDelete = popupMap->addAction("&Delete");
  popupMap->addSeparator();
  piProperties = popupMap->addAction("&Properties");
  popupMap->addSeparator();
  piFollow = popupMap->addAction("&Follow");
  piFollow->setObjectName("piFollow");
  piPlayerStart = popupMap->addAction("Set player &start here");
  imgMap->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(imgMap, &QWidget::customContextMenuRequested, this, &TfrmEnv::popupMapPopup);
  connect(piDelete, &QAction::triggered, this, [this] {
    if (controller_) controller_->DeleteSelection();
  });
  connect(piCut, &QAction::triggered, this, [this] { emit copyRequested(true); });
  connect(piCopy, &QAction::triggered, this, [this] { emit copyRequested(false); });
  // The paste point is where the menu was opened; the main window does the paste on
  // pasteRequested.
  connect(piPaste, &QAction::triggered, this, [this] {
    if (!controller_) return;
    controller_->SetPastePoint(popupAt_.x(), popupAt_.y());
    emit pasteRequested();
  });
  connect(piProperties, &QAction::triggered, this, &TfrmEnv::ShowProperties);
  // Follow works only when the menu was opened over an exit; the signal carries the controller's
  // result and the exit's label from the game text.
  connect(piFollow, &QAction::triggered, this, [this] {
    if (!controller_ || !popupExit_) return;
    emit followRequested(controller_->Follow(*popupExit_, document_->Path()),
                         QString::fromStdString(workspace_.GameText(ExitLabel(*popupExit_, renderer_->Rules()))));
  });
  connect(piPlayerStart, &QAction::triggered, this, [this] {
    if (controller_ && controller_->SetPlayerStartAt(popupAt_.x(), popupAt_.y())) emit wholeMapEdited();
  });
  connect(imgMap, &SurfacePanel::mouseLeft, this, [this] {
    mouseOverMap_ = false;
    if (controller_) controller_->MouseLeft();  // Paste goes to the view's centre then
    UpdateHoverOutline();
    RedrawMap(true);
  });
  connect(imgMap, &SurfacePanel::mousePressed, this, &TfrmEnv::imgMapMouseDown);
  connect(imgMap, &SurfacePanel::mouseMoved, this, &TfrmEnv::imgMapMouseMove);
  connect(imgMap, &SurfacePanel::mouseReleased, this, &TfrmEnv::imgMapMouseUp);
  setFocusPolicy(Qt::StrongFocus);
  BuildSidePanels();
  BuildPaletteStrip();
  BuildStatusBar();
  anchors_.push_back({mapFrame, {}, false, false, true, true});
  anchors_.push_back({imgMap, {}, false, false, true, true});
  for (QWidget* right : std::initializer_list<QWidget*>{miniMapTitle, imgMiniMap, inventoryTitle,
                                                        imgInv, sbINV}) {
    anchors_.push_back({right, {}, true, false, false, false});
  }
  for (QWidget* bottom : std::initializer_list<QWidget*>{btnChange, btnRemove, btnAdd, sb}) {
    anchors_.push_back({bottom, {}, false, true, false, false});
  }
  for (QWidget* row : std::initializer_list<QWidget*>{tabc, btnWorld, btnLocal, edFind, imgObj}) {
    anchors_.push_back({row, {}, false, true, false, true});
  }
  // base is taken once every widget stands at its first place; LayOut always works from these,
  // never from the present geometry, so repeated resizing does not pile up.
  for (Anchored& anchored : anchors_) anchored.base = anchored.widget->geometry();
}

void TfrmEnv::LayOut() {
  // Offsets never go below 0, so a window under its minimum size leaves widgets where they
  // started. Example: 866 x 700 with paletteExtra_ 20 gives dx 100 and dy 48; a palette-row widget
  // that follows the bottom moves down 48 - 20 = 28.
  const int dx = std::max(0, width() - kFormWidth);
  const int dy = std::max(0, height() - kFormHeight);
  for (const Anchored& a : anchors_) {
    QRect area = a.base;
    const int lift = a.paletteRow ? paletteExtra_ : 0;
    if (a.grow) area.setSize(area.size() + QSize(dx, dy - lift));
    if (a.followRight) area.translate(dx, 0);
    if (a.followBottom) area.translate(0, dy - lift);
    // imgObj keeps the height SetThumbnailSize gave it instead of growing.
    if (a.widget == imgObj) area.setHeight(imgObj->height());
    // Geometry is set only when it differs, so a resize of the window does not resize each widget
    // anew, which for imgMap would also resize the view.
    if (a.widget->geometry() != area) a.widget->setGeometry(area);
  }
  // The status bar is not anchored: it is placed here, 22 pixels high along the whole bottom.
  statusBar_->setGeometry(0, height() - 22, width(), 22);  // the status bar keeps to the bottom
}

void TfrmEnv::BuildSidePanels() {
  miniMapTitle = Title("Mini map", 661, 3, this);
  imgMiniMap = new SurfacePanel(100, 300, this);
  imgMiniMap->setObjectName("imgMiniMap");
  imgMiniMap->move(659, 19);
  connect(imgMiniMap, &SurfacePanel::mousePressed, this, &TfrmEnv::imgMiniMapMouseDown);
  connect(imgMiniMap, &SurfacePanel::mouseMoved, this, &TfrmEnv::imgMiniMapMouseMove);
  connect(imgMiniMap, &SurfacePanel::mouseReleased, this, &TfrmEnv::imgMiniMapMouseUp);
  inventoryTitle = Title("Inventory", 661, 328, this);
  imgInv = new SurfacePanel(85, 186, this);
  imgInv->setObjectName("imgInv");
  imgInv->move(658, 342);
  sbINV = new QScrollBar(Qt::Vertical, this);
  sbINV->setObjectName("sbINV");
  sbINV->setGeometry(743, 343, 17, 184);
  sbINV->setRange(0, 0);
  sbINV->setPageStep(3);
  sbINV->setEnabled(false);
  btnChange = Command("Change", "navy", 689, 535, this);
  btnRemove = Command("Remove", "maroon", 689, 557, this);
  btnAdd = Command("Add", "green", 689, 607, this);
  connect(imgInv, &SurfacePanel::mousePressed, this, &TfrmEnv::imgInvMouseDown);
  // The panel names the item under the mouse.
  connect(imgInv, &SurfacePanel::mouseMoved, this, [this](QMouseEvent* event) {
    // The name comes from the mouse's y position within the panel.
    if (inventory_) imgInv->setToolTip(QString::fromStdString(inventory_->NameAt(event->position().toPoint().y())));
  });
  connect(sbINV, &QScrollBar::valueChanged, this, &TfrmEnv::sbINVChange);
  connect(btnChange, &QPushButton::clicked, this, &TfrmEnv::btnChangeClick);
  connect(btnRemove, &QPushButton::clicked, this, &TfrmEnv::btnRemoveClick);
  connect(btnAdd, &QPushButton::clicked, this, &TfrmEnv::btnAddClick);
}

void TfrmEnv::BuildPaletteStrip() {
  tabc = new QTabBar(this);
  tabc->setObjectName("tabc");
  tabc->setGeometry(119, 510, 531, 22);
  tabc->setStyleSheet("font: bold 8pt Arial;");
  for (const char* tab : {"ITEMS", "CRITTERS", "SCENERY", "WALLS", "TILES", "MISC", "INVENTORY"}) {
    tabc->addTab(tab);
  }
  btnWorld = new QToolButton(this);
  btnLocal = new QToolButton(this);
  btnWorld->setObjectName("btnWorld");
  btnLocal->setObjectName("btnLocal");
  btnWorld->setGeometry(3, 507, 23, 22);
  btnLocal->setGeometry(27, 507, 23, 22);
  btnWorld->setText("G");
  btnLocal->setText("L");
  btnWorld->setToolTip("Show global objects");
  btnLocal->setToolTip("Show local objects");
  btnWorld->setCheckable(true);
  btnLocal->setCheckable(true);
  btnWorld->setAutoExclusive(true);
  btnLocal->setAutoExclusive(true);
  // The local list is the starting choice, and the two buttons exclude each other.
  btnLocal->setChecked(true);
  edFind = new QLineEdit(this);
  edFind->setObjectName("edFind");
  edFind->setGeometry(53, 508, 63, 22);
  edFind->setPlaceholderText("Find");
  edFind->setToolTip("Find in the palette: a number, or part of a name");
  edFind->setClearButtonEnabled(true);
  // Each change of the text searches the palette again; changes before a map is loaded are
  // dropped.
  connect(edFind, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!palette_) return;
    palette_->SetSearch(text.trimmed().toStdString());
    ShowPalette();
  });
  imgObj = new SurfacePanel(684, 80, this);
  imgObj->setObjectName("imgObj");
  imgObj->move(1, 533);
  sb = new QScrollBar(Qt::Horizontal, this);
  sb->setObjectName("sb");
  sb->setGeometry(0, 614, 685, 16);
  // The scroll bar stays disabled with a range of 0 to 1 until the palette sets it.
  sb->setRange(0, 1);
  sb->setPageStep(8);
  sb->setEnabled(false);
  connect(tabc, &QTabBar::currentChanged, this, &TfrmEnv::tabcChange);
  connect(sb, &QScrollBar::valueChanged, this, &TfrmEnv::sbScroll);
  connect(imgObj, &SurfacePanel::mousePressed, this, &TfrmEnv::imgObjMouseDown);
  connect(btnWorld, &QToolButton::clicked, this, [this] {
    if (palette_) palette_->SetGlobalList(true);
    ShowPalette();
  });
  connect(btnLocal, &QToolButton::clicked, this, [this] {
    if (palette_) palette_->SetGlobalList(false);
    ShowPalette();
  });
}

// A plain widget rather than a QStatusBar; LayOut moves it. Its five panels are indexed by
// SetPanelText and PanelText, the last one taking the spare width.
void TfrmEnv::BuildStatusBar() {
  statusBar_ = new QWidget(this);
  QWidget* bar = statusBar_;
  bar->setGeometry(0, kFormHeight - 22, kFormWidth, 22);
  bar->setStyleSheet("background: rgb(212,208,200);");
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  const int widths[5] = {100, 100, 100, 100, 50};
  for (int i = 0; i < 5; ++i) {
    sbar[i] = new QLabel(bar);
    sbar[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sbar[i]->setMinimumWidth(widths[i]);
    layout->addWidget(sbar[i], i == 4 ? 1 : 0);
  }
  lblZoom = new QLabel(bar);
  lblZoom->setObjectName("lblZoom");
  lblZoom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblZoom->setMinimumWidth(150);
  layout->addWidget(lblZoom);
}

void TfrmEnv::AttachSurfaces() {
  CLog& log = workspace_.log;
  DrawingDevice& device = *workspace_.directDraw;
  std::uint32_t result = 0;
  log.Write("Attach DDraw primary surface ...");
  log.Write("Attach DDraw map surface ...");
  // Each surface has the size of the panel it is handed to below: the view at MapView size, then
  // 684 x 80, 85 x 186 and 100 x 300.
  mapSurface_ = device.CreateSurface(MapView::kWidth, MapView::kHeight, result);
  log.Write("Attach DDraw navigator surface ...");
  navigatorSurface_ = device.CreateSurface(684, 80, result);
  log.Write("Attach DDraw inventory surface ...");
  inventorySurface_ = device.CreateSurface(85, 186, result);
  miniMapSurface_ = device.CreateSurface(100, 300, result);
  imgMap->SetSurface(mapSurface_.get());
  imgObj->SetSurface(navigatorSurface_.get());
  imgInv->SetSurface(inventorySurface_.get());
  imgMiniMap->SetSurface(miniMapSurface_.get());
}

bool TfrmEnv::LoadMap(const QString& path, QString& problem) {
  // The file is tried before any progress window opens, so a file that cannot be opened gets a
  // fixed message.
  if (!File::OpenRead(path.toStdString()).IsOpen()) {
    workspace_.log.Write("Cannot open file.");
    problem = "Cannot open file.";
    return false;
  }
  // The progress window lives until the method returns, through ShowDocument.
  TfrmPBar progress(window());
  progress.Start("Loading map data", "Load header ...", 0, 0, progressCounter_);
  progress.Start("0", "Load tileset ...", 0, 0, progressCounter_);
  std::string reason;
  document_ = MapDocument::Open(path.toStdString(), workspace_, reason);
  if (!TakeDocument(reason, problem)) return false;
  setWindowTitle(path);
  ShowDocument(progress);
  return true;
}

bool TfrmEnv::LoadNewMap(const NewMapOptions& options, QString& problem) {
  TfrmPBar progress(window());
  progress.Start("Creating a new map", "Build map ...", 0, 0, progressCounter_);
  std::string reason;
  document_ = MapDocument::CreateNew(options, workspace_, reason);
  if (!TakeDocument(reason, problem)) return false;
  setWindowTitle(kUntitled);
  ShowDocument(progress);
  return true;
}

bool TfrmEnv::LoadMapBytes(const std::string& bytes, QString& problem) {
  TfrmPBar progress(window());
  progress.Start("Loading map data", "Load map ...", 0, 0, progressCounter_);
  std::string reason;
  document_ = MapDocument::FromBytes(bytes, workspace_, reason);
  if (!TakeDocument(reason, problem)) return false;
  setWindowTitle(kUntitled);
  ShowDocument(progress);
  return true;
}

// The document just read; false (with the reason logged) when it was refused.
bool TfrmEnv::TakeDocument(const std::string& reason, QString& problem) {
  if (!document_) {
    workspace_.log.Write("Cannot load map: " + reason);
    problem = QString::fromStdString(reason);
    return false;
  }
  // The object set reports to this window's status panels, and is counted once before anything is
  // shown.
  document_->objects->SetStatusPanels(this);
  document_->objects->Recount();
  // Every ended step, undo, redo and save tells the window, whoever made it.
  document_->SetHistoryListener([this] {
    emit modifiedChanged(IsModified());
    emit objectsChanged();
  });
  return true;
}

// Loads what the map uses and sets up the views, the first present elevation shown.
void TfrmEnv::ShowDocument(TfrmPBar& progress) {
  ShowInformation();
  GuiProgress pump(progressCounter_);
  const int objects = document_->objects->TotalCount();
  progress.Start("0", "Load pro files ...", 0, objects, progressCounter_);
  pump.Pump();
  document_->LoadPrototypes(pump);
  // The image step counts the header's width times its rows, plus the objects.
  progress.Start("0", "Load frm files ...", 0, document_->header->width * document_->header->rows + objects,
                 progressCounter_);
  pump.Pump();
  document_->LoadImages(pump);
  loadWarnings_ = workspace_.warnings.Counts();  // one count for each object loaded

  // The renderer is made before the controller, which takes it; ResizeView then fits the view to
  // the panel as it stands, since the window may have grown before the map was loaded.
  view.elevation = document_->header->PresentElevations().front();
  renderer_ = std::make_unique<MapRenderer>(workspace_, *document_);
  controller_ = std::make_unique<MapController>(workspace_, *document_, *renderer_, view,
                                                *mapSurface_, *this);
  miniMap_ = std::make_unique<MiniMap>(workspace_, *document_, view, *miniMapSurface_, *this);
  miniMap_->BuildMiniMap();
  controller_->ResizeView(imgMap->width(), imgMap->height());
  RedrawMap(true);
  SetUpPanels();
}

void TfrmEnv::ShowInformation() {
  lblInfo->setText(QString::fromStdString(document_->header->InformationLine()));
  lblInfo->adjustSize();
}

void TfrmEnv::WholeMapChanged() {
  if (!document_) return;
  ShowInformation();
  // When the shown elevation went away, the first present one is shown instead.
  if (!document_->header->HasElevation(view.elevation)) {
    view.elevation = document_->header->PresentElevations().front();
  }
  miniMap_->BuildMiniMap();
  RefreshSelectionViews();  // an elevation that went took its objects along
  RedrawMap(true);
  emit wholeMapEdited();
  emit viewChanged();  // the elevations offered may have changed
}

// The palette starts with the map's own objects; the inventory panel and the properties
// window show the (empty) selection.
void TfrmEnv::SetUpPanels() {
  palette_ = std::make_unique<ObjectPalette>(workspace_, *document_, textDrawer_, *navigatorSurface_);
  inventory_ = std::make_unique<InventoryPanel>(workspace_, *document_, view, textDrawer_,
                                                *inventorySurface_);
  // The lambda reads the palette at each call, so the controller always sees the current tab and
  // item.
  controller_->SetPalette([this] { return PaletteChoice{palette_->paletteTab, palette_->paletteItem}; });
  if (properties_ != nullptr) {
    connect(properties_, &TfrmProperties::mapChanged, this, [this] { RedrawMap(true); });
  }
  palette_->SetThumbnailSize(thumbnailSize_);
  palette_->ShowMapsObjects();
  ShowPalette();
  RefreshSelectionViews();
}

void TfrmEnv::RedrawMap(bool force) {
  if (!renderer_ || !mapSurface_) return;
  // The comparison is brought up to date before drawing, so the marks drawn match the map as it is
  // now.
  if (comparison_ && comparison_->Update(*document_, workspace_)) emit comparisonChanged();
  // When the renderer reports that it drew nothing, the panel, mini map and outline are left as
  // they are.
  if (!renderer_->RedrawMap(view, *mapSurface_, force)) return;
  imgMap->update();
  if (miniMap_) {
    miniMap_->FollowTiles();
    miniMap_->UpdateLocator();
  }
  UpdateHoverOutline();
  // The zoom label and viewChanged follow only a change of zoom step or elevation since the last
  // time they were shown.
  if (view.ZoomStep() != shownZoomStep_ || view.elevation != shownElevation_) {
    shownZoomStep_ = view.ZoomStep();
    shownElevation_ = view.elevation;
    lblZoom->setText(ZoomText());
    emit viewChanged();
  }
}

bool TfrmEnv::CompareWith(const QString& path, QString& problem) {
  if (!renderer_) return false;
  std::string reason;
  std::unique_ptr<MapComparison> comparison = MapComparison::Open(path.toStdString(), workspace_, reason);
  if (!comparison) {
    problem = QString::fromStdString(reason);
    return false;
  }
  // The renderer gets the pointer before ownership moves; moving the unique_ptr keeps the object
  // where it is, and the old comparison goes only after the renderer has switched.
  renderer_->SetComparison(comparison.get());
  comparison_ = std::move(comparison);
  RedrawMap(true);
  return true;
}

void TfrmEnv::StopComparing() {
  if (!comparison_) return;
  // The renderer lets go of the comparison before it is freed.
  renderer_->SetComparison(nullptr);
  comparison_.reset();
  emit comparisonChanged();
  RedrawMap(true);
}

void TfrmEnv::ShowDifference(int n) {
  // A row out of range, such as the -1 of a cleared list, is ignored.
  if (!comparison_ || !controller_ || n < 0 || n >= static_cast<int>(comparison_->Lines().size())) return;
  controller_->ShowPlace(comparison_->Lines()[static_cast<std::size_t>(n)].place);
}

QString TfrmEnv::ZoomText() const {
  // Elevations are shown counting from 1.
  return QString("Elevation %1 \u00b7 %2 %").arg(view.elevation + 1).arg(view.ZoomPercent());
}

void TfrmEnv::UpdateHoverOutline() {
  // The outline is cleared when it is turned off, when the mouse is outside the view, or before a
  // map is loaded.
  if (!hoverOutline_ || !mouseOverMap_ || !controller_) {
    imgMap->SetOutline({}, Qt::yellow);
    return;
  }
  const GridPoint hex = view.ScreenToHex(lastMouse_.x(), lastMouse_.y());
  QPolygon outline;
  for (const Point& corner : view.HexOutline(hex.x, hex.y)) outline << QPoint(corner.x, corner.y);
  imgMap->SetOutline(outline, QColor(255, 230, 60));
}

void TfrmEnv::imgMapResized(QSize size) {
  // Before a map is loaded there is no controller, so the view and its surface are resized
  // directly.
  if (controller_) {
    controller_->ResizeView(size.width(), size.height());
  } else if (mapSurface_) {
    view.Resize(size.width(), size.height());
    mapSurface_->Resize(view.Width(), view.Height());
  }
}

void TfrmEnv::ZoomIn() {
  // Zooming keeps the view's centre in place; the position panel is updated only when the zoom
  // changed.
  if (controller_ && controller_->ZoomBy(1, view.Width() / 2, view.Height() / 2)) ShowMousePosition();
}

void TfrmEnv::ZoomOut() {
  if (controller_ && controller_->ZoomBy(-1, view.Width() / 2, view.Height() / 2)) ShowMousePosition();
}

void TfrmEnv::ZoomTo(int step) {
  if (controller_ && controller_->ZoomTo(step, view.Width() / 2, view.Height() / 2)) ShowMousePosition();
}

void TfrmEnv::FitElevation() {
  if (!controller_) return;
  controller_->FitElevation();
  ShowMousePosition();
}

void TfrmEnv::ShowMousePosition() {
  if (controller_ && mouseOverMap_) controller_->ShowPosition(lastMouse_.x(), lastMouse_.y());
  UpdateHoverOutline();
}

bool TfrmEnv::SetElevation(int elevation) {
  return controller_ && controller_->SetElevation(elevation);
}

ElevationSet TfrmEnv::Elevations() const {
  return document_ ? document_->header->Presence() : ElevationSet::None();
}

bool TfrmEnv::StepElevation(int step) { return controller_ && controller_->StepElevation(step); }

void TfrmEnv::SetThumbnailSize(int size) {
  thumbnailSize_ = size;
  const int height = ObjectPalette::HeightAt(size);
  // The extra height is the palette's height at this size minus its standard height; the window's
  // minimum and LayOut both take it in. Before a map is loaded only the surfaces and layout
  // change, and SetUpPanels passes thumbnailSize_ to the palette later.
  paletteExtra_ = height - ObjectPalette::kHeight;
  navigatorSurface_->Resize(ObjectPalette::kWidth, height);
  imgObj->setFixedSize(ObjectPalette::kWidth, height);
  setMinimumSize(kFormWidth, kFormHeight + paletteExtra_);
  LayOut();
  if (!palette_) return;
  palette_->SetThumbnailSize(size);
  ShowPalette();
}

void TfrmEnv::SetOverlays(bool hexGrid, bool tileGrid, bool hoverOutline) {
  // Only the grids need a redraw; the hover outline is drawn by the panel itself.
  const bool changed = view.hexGrid != hexGrid || view.tileGrid != tileGrid;
  view.hexGrid = hexGrid;
  view.tileGrid = tileGrid;
  hoverOutline_ = hoverOutline;
  UpdateHoverOutline();
  if (changed) RedrawMap(true);
}

void TfrmEnv::SetRuleOverlays(const RuleOverlays& overlays) {
  if (view.rules == overlays) return;
  view.rules = overlays;
  RedrawMap(true);
}

bool TfrmEnv::ShowHex(int elevation, int hex) {
  if (!controller_ || !controller_->ShowHex(elevation, hex)) return false;
  ShowMousePosition();
  return true;
}

void TfrmEnv::DeleteSelection() {
  if (controller_ && controller_->DeleteEnabled()) controller_->DeleteSelection();
}

void TfrmEnv::DeleteSelectedObjects() {
  if (controller_) controller_->DeleteSelectedObjects();
}

void TfrmEnv::SelectRecords(const std::vector<Record>& records) {
  if (controller_) controller_->SelectRecords(records, true);
}

PasteOutcome TfrmEnv::Paste(const CopiedGroup& group) {
  if (!controller_) return {};
  const PasteOutcome outcome = controller_->Paste(group);
  // A paste can add prototypes to the map, so the palette of the map's own objects is shown again.
  ShowPalette();  // the map's own objects may have new prototypes
  return outcome;
}

int TfrmEnv::ReplacePrototype(const ReplaceTargets& targets, int toType, int toNumber,
                              QString& problem) {
  // -1 means no map is loaded; problem is replaced on every call, with the controller's reason or
  // an empty text.
  if (!controller_) return -1;
  std::string why;
  const int changed = controller_->ReplacePrototype(targets, toType, toNumber, why);
  problem = QString::fromStdString(why);
  if (changed > 0) ShowPalette();
  return changed;
}

void TfrmEnv::RepaintMap() { imgMap->update(); }

void TfrmEnv::RepaintMiniMap() { imgMiniMap->update(); }

void TfrmEnv::RefreshSelectionViews() {
  if (!document_) return;
  if (properties_ != nullptr) {
    // The properties window is handed the document again on each call, since a closed map window
    // may have cleared it.
    properties_->SetDocument(document_.get());
    properties_->Refresh();
  }
  if (inventory_) {
    inventory_->ResetInventoryView();
    inventory_->DrawInventory();
    ShowInventory();
  }
  const std::int32_t selected = document_->objects->SelectedCount();
  SetPanelText(StatusPanels::kSelected, "Selected: " + std::to_string(selected));
  // Add is enabled only when the palette allows it for this many selected objects.
  btnAdd->setEnabled(palette_ && palette_->AddEnabled(selected));
  emit objectsChanged();
}

bool TfrmEnv::IsModified() const { return document_ && document_->IsModified(); }

bool TfrmEnv::HasUnsavedChanges() const { return document_ && document_->HasUnsavedChanges(); }

void TfrmEnv::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (controller_) controller_->CancelGesture();  // the release will not come here
}

bool TfrmEnv::Undo() { return TakeStep(&MapDocument::Undo); }

bool TfrmEnv::Redo() { return TakeStep(&MapDocument::Redo); }

// Undo and Redo share this path through a member function pointer; a step that does nothing
// returns false and leaves the views alone.
bool TfrmEnv::TakeStep(bool (MapDocument::*step)()) {
  if (!document_ || !((*document_).*step)()) return false;
  // Anything may have changed, the header and the elevations too, and the records may all
  // have moved: every view reads the map anew.
  WholeMapChanged();
  ShowPalette();
  return true;
}

void TfrmEnv::ClearSelections() {
  if (!document_) return;
  document_->tiles->ClearFloorSelection();
  document_->tiles->ClearRoofSelection();
  document_->objects->DeselectAll();
  RefreshSelectionViews();
  RedrawMap(true);
}

void TfrmEnv::SetTool(int toolMode, const QCursor& cursor) {
  // A drag held through a tool switch (by its key) ends there: the new tool never goes on
  // with it, so its step holds one tool's changes.
  if (controller_ && toolMode != view.toolMode) controller_->CancelGesture();
  view.toolMode = toolMode;
  imgMap->setCursor(cursor);
}

void TfrmEnv::SetLayer(int layer, bool visible) {
  if (layer < 0 || layer >= kLayerCount) return;
  view.layerVisible[layer] = visible;
  RedrawMap(true);
}

bool TfrmEnv::SaveTo(const QString& path, QString& error, QString& reason) {
  if (!document_) return false;
  // Selections are cleared before saving, and the views refreshed with them.
  ClearSelections();
  std::string problem;
  if (!document_->Save(path.toStdString(), problem)) {
    reason = QString::fromStdString(LastFileError());  // before anything else touches a file
    error = QString::fromStdString(problem);
    return false;
  }
  return true;
}

void TfrmEnv::SetPanelText(int panel, const std::string& text) {
  if (panel < 0 || panel >= static_cast<int>(sbar.size())) return;
  sbar[panel]->setText(QString::fromStdString(text));
  // repaint paints at once, unlike update, so the text shows even while a long task keeps the
  // event loop waiting.
  sbar[panel]->repaint();
}

QString TfrmEnv::PanelText(int panel) const {
  return panel >= 0 && panel < static_cast<int>(sbar.size()) ? sbar[panel]->text() : QString();
}

void TfrmEnv::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void TfrmEnv::closeEvent(QCloseEvent* event) {
  // The window closes only once closeAllowed_ has been set; every other close request is ignored.
  if (closeAllowed_) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace hexlor
