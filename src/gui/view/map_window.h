#pragma once

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/view/map_comparison.h"
#include "core/view/map_controller.h"
#include "core/view/map_renderer.h"
#include "core/view/map_view.h"
#include "core/view/map_window_host.h"
#include "core/view/inventory_panel.h"
#include "core/view/mini_map.h"
#include "core/view/object_palette.h"
#include "gui/view/qt_text_drawer.h"
#include "gui/view/surface_panel.h"

namespace hexlor {

class TfrmPBar;
class TfrmProperties;
class TfmChange;

// The map window: the one window in which an opened map is shown and edited. It owns the
// document, the view state and the surfaces its panels show; it borrows the workspace.
class TfrmEnv : public QWidget, public MapWindowHost {
  Q_OBJECT

 public:
  // properties and fmChange are the main window's; the map window borrows them.
  TfrmEnv(Workspace& workspace, int& progressCounter,
          const std::array<bool, kLayerCount>& layers, TfrmProperties* properties,
          TfmChange* fmChange, QWidget* parent);
  ~TfrmEnv() override;

  // Reads the map and everything it uses, with the progress window showing. False with the
  // reason (also in the log) when the file cannot be read or is refused; the window then
  // holds no map.
  bool LoadMap(const QString& path, QString& problem);
  // Makes a new map, marked modified, that is on no disk until saved. False with the reason
  // when the options are refused; the window then holds no map.
  bool LoadNewMap(const NewMapOptions& options, QString& problem);
  // Makes a map of a map file's bytes (an imported one), marked modified, on no disk until
  // saved. False with the reason when they are refused; the window then holds no map.
  bool LoadMapBytes(const std::string& bytes, QString& problem);
  bool HasMap() const { return document_ != nullptr; }
  // The warnings about the game's data that loading met, with how many objects each concerns.
  const std::vector<WarningCount>& LoadWarnings() const { return loadWarnings_; }
  MapDocument* Document() { return document_.get(); }

  // ---- what the mouse tools and the mini map ask of the window ----
  void RedrawMap(bool force) override;
  void RepaintMap() override;
  void RepaintMiniMap() override;
  void RefreshSelectionViews() override;
  void SetDragCursor(bool dragging) override;
  void ShowProperties() override;
  // The map's history says whether it is modified; the window learns of every change of it
  // through the document's history listener (modifiedChanged).
  bool IsModified() const;
  // Whether closing the map loses changes (a step still open counts).
  bool HasUnsavedChanges() const;
  // Takes the map's last step back or makes the last undone one again; false when there is
  // none. The views show the map as it is then.
  bool Undo();
  bool Redo();
  // After a change to the map's header, variables or elevations: the information line, the
  // mini map, the shown elevation (when it went), the selection views.
  void WholeMapChanged();
  // Drops the floor, roof and object selections and redraws.
  void ClearSelections();
  void SetTool(int toolMode, const QCursor& cursor);
  void SetLayer(int layer, bool visible);

  // ---- a view that fills the window, zoom, pan, elevations, overlays ----
  // Zoom around the view's centre; FitElevation shows the whole elevation's content.
  void ZoomIn();
  void ZoomOut();
  void ZoomTo(int step);
  void FitElevation();
  int ZoomStep() const { return view.ZoomStep(); }
  // Shows one of the map's elevations; false when the map has no such elevation (or there is
  // no map) or it is shown already.
  bool SetElevation(int elevation);
  // Shows the next elevation the map has above (step 1) or below (step -1) the shown one.
  bool StepElevation(int step);
  // The elevations the map has; none without a map.
  ElevationSet Elevations() const;
  // The hex grid, the tile grid and the outline of the hex under the mouse.
  void SetOverlays(bool hexGrid, bool tileGrid, bool hoverOutline);
  // What the game will do, drawn over the map.
  void SetRuleOverlays(const RuleOverlays& overlays);
  // Shows a hex of the map in the middle of the view, on its elevation (where an exit leads).
  bool ShowHex(int elevation, int hex);
  // The palette's thumbnails at ObjectPalette::kThumbnailPercent[size]: the strip grows taller
  // and the map view gives it the room.
  void SetThumbnailSize(int size);
  // Draws the palette anew (what the map uses came back after another map was in front).
  void RedrawPalette();
  // The commands of the view's popup menu, for the main window's Edit menu.
  bool DeleteEnabled() const { return controller_ && controller_->DeleteEnabled(); }
  bool PropertiesEnabled() const { return controller_ && controller_->PropertiesEnabled(); }
  void DeleteSelection();
  // Deletes the selected objects alone (the object list's Delete); a selected tile area stays.
  void DeleteSelectedObjects();
  // ---- many objects: the object list, paste and prototype replacement ----
  // Selects exactly these top-level records and shows the first in the view.
  void SelectRecords(const std::vector<Record>& records);
  PasteOutcome Paste(const CopiedGroup& group);
  // -1 with the reason when refused.
  int ReplacePrototype(const ReplaceTargets& targets, int toType, int toNumber, QString& problem);
  // ---- comparing with another version of the map (File -> Compare With...) ----
  // Compares the map with the map file at path and marks what differs on the view; false with
  // the reason when that file cannot be read or is refused.
  bool CompareWith(const QString& path, QString& problem);
  void StopComparing();
  const MapComparison* Comparison() const { return comparison_.get(); }
  // Shows what line n of the comparison points at: its elevation, and the object there
  // (selected) or the tiles.
  void ShowDifference(int n);
  QString ZoomText() const;
  // Writes the map to path; false with what failed in error and the system's reason for it.
  bool SaveTo(const QString& path, QString& error, QString& reason);
  // Lets the window be closed (the user cannot close it; the main window can).
  void AllowClose() { closeAllowed_ = true; }

  void SetPanelText(int panel, const std::string& text) override;
  QString PanelText(int panel) const;
  QString InfoText() const { return lblInfo->text(); }
  MapController* Controller() { return controller_.get(); }
  MapRenderer* Renderer() { return renderer_.get(); }
  ObjectPalette* Palette() { return palette_.get(); }
  InventoryPanel* Inventory() { return inventory_.get(); }
  SurfacePanel* MapPanel() { return imgMap; }
  SurfacePanel* MiniMapPanel() { return imgMiniMap; }
  const Surface* MapSurface() const { return mapSurface_.get(); }

  MapView view;

 signals:
  void modifiedChanged(bool modified);
  // The map's header, variables or elevations changed (from this window or another).
  void wholeMapEdited();
  // The zoom step or the elevation shown changed.
  void viewChanged();
  // The objects or their selection may have changed.
  void objectsChanged();
  // The popup menu's Cut, Copy and Paste here, for the main window's clipboard commands.
  void copyRequested(bool cut);
  void pasteRequested();
  // The popup menu's Follow on an exit: where it leads (or why it cannot be followed) and the
  // exit's label. Another map is the main window's to open.
  void followRequested(const FollowTarget& target, const QString& label);
  // The comparison began, ended, or compared the map anew after a change.
  void comparisonChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private slots:
  void imgMapMouseDown(QMouseEvent* event);
  void imgMapMouseMove(QMouseEvent* event);
  void imgMapMouseUp(QMouseEvent* event);
  void imgMapWheel(QWheelEvent* event);
  void imgMapResized(QSize size);
  void imgMiniMapMouseDown(QMouseEvent* event);
  void imgMiniMapMouseMove(QMouseEvent* event);
  void imgMiniMapMouseUp(QMouseEvent* event);
  void popupMapPopup(const QPoint& at);
  void tabcChange(int tab);
  void sbScroll(int position);
  void imgObjMouseDown(QMouseEvent* event);
  void imgInvMouseDown(QMouseEvent* event);
  void btnChangeClick();
  void btnRemoveClick();
  void btnAddClick();
  void sbINVChange(int position);

 private:
  bool TakeStep(bool (MapDocument::*step)());
  void BuildLayout();
  void BuildSidePanels();
  void BuildPaletteStrip();
  void BuildStatusBar();
  // Places the panels for the window's size: the map view grows with it, the side panels keep
  // to its right edge and the palette strip to its bottom.
  void LayOut();
  void UpdateHoverOutline();
  // The status bar's tile and hex for the mouse, after the view moved under it.
  void ShowMousePosition();
  void AttachSurfaces();
  bool TakeDocument(const std::string& reason, QString& problem);
  void ShowDocument(TfrmPBar& progress);
  void ShowInformation();
  void SetUpPanels();
  void ShowPalette();
  void ShowInventory();
  void InventoryEdited(bool modified);

  Workspace& workspace_;
  int& progressCounter_;
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<MapRenderer> renderer_;
  std::unique_ptr<MapController> controller_;
  std::unique_ptr<MiniMap> miniMap_;
  QtTextDrawer textDrawer_;
  std::unique_ptr<ObjectPalette> palette_;
  std::unique_ptr<InventoryPanel> inventory_;
  std::unique_ptr<MapComparison> comparison_;
  TfrmProperties* properties_;
  TfmChange* fmChange_;
  std::unique_ptr<Surface> mapSurface_;
  std::unique_ptr<Surface> navigatorSurface_;
  std::unique_ptr<Surface> inventorySurface_;
  std::unique_ptr<Surface> miniMapSurface_;
  bool closeAllowed_ = false;
  bool dragCursor_ = false;
  bool hoverOutline_ = false;
  bool mouseOverMap_ = false;
  QPoint lastMouse_;
  bool middleDrag_ = false;
  QPoint middleAt_;
  int wheelZoomRest_ = 0;
  int shownZoomStep_ = -1;
  int shownElevation_ = -1;
  struct Anchored {
    QWidget* widget;
    QRect base;
    bool followRight;
    bool followBottom;
    bool grow;
    bool paletteRow;  // above the palette strip: lifted (or, growing, shortened) by its extra height
  };
  std::vector<Anchored> anchors_;
  std::vector<WarningCount> loadWarnings_;
  int paletteExtra_ = 0;  // how much taller than the classic strip the palette is
  int thumbnailSize_ = 0;
  QLabel* lblZoom = nullptr;

  QLabel* lblInfo = nullptr;
  QLabel* miniMapTitle = nullptr;
  QLabel* inventoryTitle = nullptr;
  SurfacePanel* imgMap = nullptr;
  SurfacePanel* imgMiniMap = nullptr;
  QTabBar* tabc = nullptr;
  QLineEdit* edFind = nullptr;  // the palette's search
  QToolButton* btnWorld = nullptr;
  QToolButton* btnLocal = nullptr;
  SurfacePanel* imgObj = nullptr;
  QScrollBar* sb = nullptr;
  SurfacePanel* imgInv = nullptr;
  QScrollBar* sbINV = nullptr;
  QPushButton* btnChange = nullptr;
  QPushButton* btnRemove = nullptr;
  QPushButton* btnAdd = nullptr;
  std::array<QLabel*, 5> sbar{};
  QWidget* statusBar_ = nullptr;
  QMenu* popupMap = nullptr;
  QAction* piCut = nullptr;
  QAction* piCopy = nullptr;
  QAction* piPaste = nullptr;
  QAction* piDelete = nullptr;
  QAction* piProperties = nullptr;
  QAction* piPlayerStart = nullptr;
  QAction* piFollow = nullptr;
  QPoint popupAt_;  // where the popup menu was asked for, in the map view
  std::optional<ExitDestination> popupExit_;  // the exit there, for Follow
};

}  // namespace hexlor
