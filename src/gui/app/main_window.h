#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QToolBar>
#include <array>
#include <functional>
#include <memory>

#include "core/platform/log.h"
#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/platform/settings_store.h"
#include "gui/app/gui_progress.h"
#include "gui/app/qt_prompts.h"

class QMdiSubWindow;

namespace hexlor {

class TfrmEnv;
class TfrmConfig;
class TfrmMapProperties;
class TfrmProperties;
class TfmChange;
struct NewMapOptions;

// The main window: the tool bars with every command of the editor, and the one map window.
// It owns the workspace the map windows share.
class TfrmMDI : public QMainWindow {
  Q_OBJECT

 public:
  // The questions the commands ask; tests put answers in their place.
  struct Dialogs {
    std::function<QString(QWidget*, const QString& folder)> chooseMapToOpen;
    std::function<QString(QWidget*, const QString& current)> chooseMapToSave;
    // The options of a new map; false when the user cancels.
    std::function<bool(QWidget*, NewMapOptions& options)> chooseNewMap;
    // Save, Discard or Cancel for unsaved changes.
    std::function<QMessageBox::StandardButton(QWidget*)> askUnsavedChanges;
    // A message box with one OK button.
    std::function<void(QWidget*, const QString& caption, const QString& text)> showError;
    // A warning about the game's data, with one OK button.
    std::function<void(QWidget*, const QString& caption, const QString& text)> showWarning;
  };

  TfrmMDI(SettingsStore& settings, const QString& logPath, QWidget* parent = nullptr);
  ~TfrmMDI() override;

  // Opens a map as the Open command does after its dialog.
  bool OpenMap(const QString& path);
  // Makes a new map as the New command does after its dialog; it has no file until Save As.
  bool NewMap(const NewMapOptions& options);

  TfrmEnv* frmEnv() const { return frmEnv_; }
  TfrmProperties* PropertiesWindow() const { return propertiesWindow; }
  TfrmMapProperties* MapPropertiesWindow() const { return mapPropertiesWindow; }
  TfrmConfig* ConfigDialog() const { return frmConfig; }
  CUtilites& GameLocation() { return gameLocation; }
  Workspace& GetWorkspace() { return workspace; }
  const QString& CurrentFile() const { return currentFile_; }
  void SetOpenFolder(const QString& folder) { openFolder_ = folder; }
  Dialogs dialogs;

  QToolBar* tb;
  QToolBar* tbcurs;
  QToolBar* tbVis;
  QAction* btnNew;
  QAction* btnOpen;
  QAction* btnSave;
  QAction* btnSaveAs;
  QAction* btnMapProperties;
  QAction* btnConfig;
  QAction* btnAbout;
  std::array<QAction*, 8> toolButtons{};   // btnhand .. btnpen3, in tool bar order
  std::array<QAction*, 9> layerButtons{};  // btnFloor .. btnScroll, in tool bar order

 public slots:
  void btnNewClick();
  void btnOpenClick();
  void btnSaveClick();
  void btnSaveAsClick();
  void btnMapPropertiesClick();
  void btnConfigClick();
  void btnAboutClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildFileBar();
  void BuildToolBar();
  void BuildLayerBar();
  void ToolClicked(int index);
  void LayerClicked(int index);
  // Answers whether the current map may be dropped: asks about unsaved changes.
  bool MayDropMap();
  // Replaces the map window by one that load fills, after writing logLine to the log; false
  // (with the reason shown) when it cannot. path is the map's file, empty for a new map.
  bool StartMapWindow(const QString& path, const std::string& logLine,
                      const std::function<bool(TfrmEnv&, QString&)>& load);
  bool Save();
  bool SaveAs();
  void DestroyMapWindow();
  std::array<bool, 9> LayerSwitches() const;
  void ShowMapToolBars(bool shown);
  // Warnings that loading and drawing queued are shown from the event loop, one box each,
  // never while a map loads and never from inside another warning's box.
  void ScheduleWarnings();
  void ShowWarnings();

  SettingsStore& settings_;
  QtUserPrompts prompts;
  CUtilites gameLocation;
  CLog log;
  int progressCounter = 0;
  GuiProgress progress{progressCounter};
  DrawingDeviceFactory deviceFactory;
  Workspace workspace;
  TfrmConfig* frmConfig = nullptr;
  TfmChange* fmChange = nullptr;
  TfrmProperties* propertiesWindow = nullptr;
  TfrmMapProperties* mapPropertiesWindow = nullptr;
  QMdiArea* mdiArea;
  QMdiSubWindow* mapSubWindow_ = nullptr;
  TfrmEnv* frmEnv_ = nullptr;
  QString currentFile_;
  QString openFolder_;
  bool loading_ = false;
  bool warningsScheduled_ = false;
  bool showingWarnings_ = false;
};

}  // namespace hexlor
