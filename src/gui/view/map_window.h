#pragma once

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/map/status_panels.h"
#include "core/view/map_renderer.h"
#include "core/view/map_view.h"
#include "gui/view/surface_panel.h"

namespace hexlor {

class TfrmPBar;

// The map window: the one window in which an opened map is shown and edited. It owns the
// document, the view state and the surfaces its panels show; it borrows the workspace.
class TfrmEnv : public QWidget, public StatusPanels {
  Q_OBJECT

 public:
  TfrmEnv(Workspace& workspace, int& progressCounter,
          const std::array<bool, kLayerCount>& layers, QWidget* parent);
  ~TfrmEnv() override;

  // Reads the map and everything it uses, with the progress window showing. False with the
  // reason (also in the log) when the file cannot be read or is refused; the window then
  // holds no map.
  bool LoadMap(const QString& path, QString& problem);
  bool HasMap() const { return document_ != nullptr; }
  MapDocument* Document() { return document_.get(); }

  void RedrawMap(bool force);
  void SetModified(bool modified);
  bool IsModified() const { return modified_; }
  // Drops the floor, roof and object selections and redraws.
  void ClearSelections();
  void SetTool(int toolMode, const QCursor& cursor);
  void SetLayer(int layer, bool visible);
  // Writes the map to path; false with the reason when it could not be written.
  bool SaveTo(const QString& path, QString& error);
  // Lets the window be closed (the user cannot close it; the main window can).
  void AllowClose() { closeAllowed_ = true; }

  void SetPanelText(int panel, const std::string& text) override;
  QString PanelText(int panel) const;
  QString InfoText() const { return lblInfo->text(); }

  MapView view;

 signals:
  void modifiedChanged(bool modified);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void BuildSidePanels();
  void BuildPaletteStrip();
  void BuildStatusBar();
  void AttachSurfaces();
  bool ReadDocument(const QString& path, TfrmPBar& progress, QString& problem);

  Workspace& workspace_;
  int& progressCounter_;
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<MapRenderer> renderer_;
  std::unique_ptr<Surface> mapSurface_;
  std::unique_ptr<Surface> navigatorSurface_;
  std::unique_ptr<Surface> inventorySurface_;
  std::unique_ptr<Surface> miniMapSurface_;
  bool modified_ = false;
  bool closeAllowed_ = false;

  QLabel* lblInfo = nullptr;
  SurfacePanel* imgMap = nullptr;
  SurfacePanel* imgMiniMap = nullptr;
  QTabBar* tabc = nullptr;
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
  QMenu* popupMap = nullptr;
  QAction* piDelete = nullptr;
  QAction* piProperties = nullptr;
};

}  // namespace hexlor
