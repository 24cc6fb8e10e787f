#pragma once

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <array>
#include <functional>
#include <memory>

#include "core/platform/log.h"
#include "core/app/recent_files.h"
#include "core/app/workspace.h"
#include "core/map/prototype_census.h"
#include "core/view/map_view.h"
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
class ObjectListDock;
class CompareDock;
class ProblemsDock;
struct NewMapOptions;
struct ReplaceChoice;
struct FollowTarget;
struct RuleOverlays;

// The main window: the menus and the tool bars with every command of the editor, and the open
// maps, one map window in a tab each (or, while there is none, the start page). The commands,
// the panels and the shared windows act on the map window in front. It owns the workspace the map windows
// share. The tool bar buttons are the menus' actions, so both always agree. The window's
// geometry, tool bar positions, last zoom, overlays and the recent maps are kept in the
// editor's settings.
//
// The Edit menu (menuEdit) holds Delete and Properties after a separator; commands that come
// before them (Undo, Redo) go in with menuEdit->insertAction(editFirst, action), and
// UpdateEditActions runs each time the menu opens.
class TfrmMDI : public QMainWindow {
  Q_OBJECT

 public:
  // The questions the commands ask; tests put answers in their place.
  struct Dialogs {
    std::function<QString(QWidget*, const QString& folder)> chooseMapToOpen;
    std::function<QString(QWidget*, const QString& current)> chooseMapToSave;
    // The JSON text to write a map to, and the one to read a map from ("" when cancelled).
    std::function<QString(QWidget*, const QString& suggested)> chooseJsonToSave;
    std::function<QString(QWidget*, const QString& folder)> chooseJsonToOpen;
    // Another version of the open map to compare it with ("" when cancelled).
    std::function<QString(QWidget*, const QString& folder)> chooseMapToCompare;
    // The options of a new map; false when the user cancels.
    std::function<bool(QWidget*, NewMapOptions& options)> chooseNewMap;
    // Save, Discard or Cancel for unsaved changes.
    std::function<QMessageBox::StandardButton(QWidget*)> askUnsavedChanges;
    // A message box with one OK button; details, when given, is its informative text (the
    // log's full path for a text that sends the user to the log, the system's reason for a
    // failed write).
    std::function<void(QWidget*, const QString& caption, const QString& text, const QString& details)> showError;
    // A warning about the game's data, with one OK button.
    std::function<void(QWidget*, const QString& caption, const QString& text)> showWarning;
    // A map seems to belong to another game (text says why): switch back to the game it was
    // opened with last (offered when canSwitch), open the configuration, or cancel.
    enum class AnotherGame { kCancel, kSwitchBack, kConfigure };
    std::function<AnotherGame(QWidget*, const QString& text, bool canSwitch)> askAnotherGame;
    // What Replace Prototype does, proposed in choice (selected objects are selected, the
    // elevation is shown); false when the user cancels.
    std::function<bool(QWidget*, int selected, int elevation, ReplaceChoice& choice)> chooseReplacement;
    // The light preview's ambient light in percent (View > Light > Other); false when the user
    // cancels.
    std::function<bool(QWidget*, int& percent)> chooseAmbient;
    // Check before saving: the errors a save would add (one a line); true saves anyway.
    std::function<bool(QWidget*, const QString& errors)> askSaveWithErrors;
  };

  TfrmMDI(SettingsStore& settings, const QString& logPath, QWidget* parent = nullptr);
  ~TfrmMDI() override;

  // Opens a map as the Open command does after its dialog, in a tab of its own; a map that is
  // open already comes to the front instead.
  bool OpenMap(const QString& path);
  // Makes a new map as the New command does after its dialog; it has no file until Save As.
  bool NewMap(const NewMapOptions& options);
  // Writes the map as Save would write it, as JSON text (Export as JSON after its dialog).
  bool ExportJson(const QString& path);
  // Makes a map of a JSON text (Import JSON after its dialog); like a new map it has no file
  // until Save As.
  bool ImportJson(const QString& path);
  // Compares the open map with another version of it (Compare With after its dialog): the
  // differences are marked on the view and listed in the comparison panel.
  bool CompareWith(const QString& path);
  // Copy and Cut: the selection onto the clipboard as JSON text under its own MIME type; Paste
  // puts the clipboard's copy at the mouse (or the view's centre). What they did, or why not,
  // shows in the status bar. False when nothing was copied or pasted.
  bool CopyToClipboard(bool cut);
  bool PasteFromClipboard();
  // Opens a recent map (or a dropped one) as OpenMap does, and takes a map that no longer
  // exists out of the list.
  bool OpenRecent(const QString& path);
  // Follows an exit: shows the hex it leads to, in this map or in the other map, which opens
  // (or comes to the front) as Open opens it. False when it was not followed.
  bool FollowExit(const FollowTarget& target, const QString& label);
  // Shows the window with the stored geometry and tool bar positions, or maximised on the
  // screen the first time.
  void ShowWithStoredGeometry();
  const RecentFiles& Recent() const { return recent_; }
  QWidget* StartPage() const { return startPage_; }

  // The map window in front; null without a map.
  TfrmEnv* frmEnv() const { return frmEnv_; }
  // The open maps' windows, in tab order.
  std::vector<TfrmEnv*> MapWindows() const;
  // Brings an open map's tab to the front.
  void ShowMapWindow(TfrmEnv* env);
  // Closes the map in front, asking about its unsaved changes first; false when the user
  // cancels.
  bool CloseMapTab();
  QTabWidget* MapTabs() const { return mapTabs_; }
  TfrmProperties* PropertiesWindow() const { return propertiesWindow; }
  TfrmMapProperties* MapPropertiesWindow() const { return mapPropertiesWindow; }
  TfrmConfig* ConfigDialog() const { return frmConfig; }
  CUtilites& GameLocation() { return gameLocation; }
  Workspace& GetWorkspace() { return workspace; }
  // The file of the map in front; empty for a new map and without a map.
  QString CurrentFile() const;
  ObjectListDock* ObjectList() const { return objectList_; }
  CompareDock* Comparison() const { return compareDock_; }
  ProblemsDock* Problems() const { return problems_; }
  QLabel* ProblemCount() const { return problemCount_; }
  void SetOpenFolder(const QString& folder) { openFolder_ = folder; }
  // What Help -> About shows: the version, the Qt version and the folders in use.
  QString AboutText() const;
  Dialogs dialogs;

  QToolBar* tb;
  QToolBar* tbcurs;
  QToolBar* tbVis;
  QAction* btnNew;
  QAction* btnOpen;
  QAction* btnSave;
  QAction* btnSaveAs;
  QAction* btnMapProperties;
  QAction* actExportJson = nullptr;
  QAction* actImportJson = nullptr;
  QAction* actCompare = nullptr;
  // Check before saving (off by default, kept in the settings): a save that would add errors
  // lists them first.
  QAction* actCheckBeforeSaving = nullptr;
  QAction* btnConfig;
  QAction* btnAbout;
  std::array<QAction*, 8> toolButtons{};   // btnhand .. btnpen3, in tool bar order
  std::array<QAction*, 9> layerButtons{};  // btnFloor .. btnScroll, in tool bar order
  // How the floor and roof tools paint: strokes, rectangles, flood fills (PaintShape order).
  std::array<QAction*, 3> paintShapeActions{};

  QMenu* menuFile = nullptr;
  QMenu* menuRecent = nullptr;
  QMenu* menuEdit = nullptr;
  QMenu* menuView = nullptr;
  QMenu* menuTools = nullptr;
  QMenu* menuHelp = nullptr;
  QAction* actQuit = nullptr;
  QAction* editFirst = nullptr;  // the separator before Delete
  QAction* actUndo = nullptr;  // Ctrl+Z; the hint names the step
  QAction* actRedo = nullptr;  // Ctrl+Shift+Z and Ctrl+Y
  QAction* actCut = nullptr;
  QAction* actCopy = nullptr;
  QAction* actPaste = nullptr;
  QAction* actSelectAll = nullptr;
  QAction* actSelectSamePrototype = nullptr;
  QAction* actSelectSameScript = nullptr;
  QAction* actInvertSelection = nullptr;
  QAction* actReplacePrototype = nullptr;
  QAction* actDelete = nullptr;
  QAction* actProperties = nullptr;
  std::array<QAction*, 3> elevationActions{};
  QAction* actElevationUp = nullptr;    // Page Up: the next higher elevation
  QAction* actElevationDown = nullptr;  // Page Down: the next lower elevation
  QAction* actZoomIn = nullptr;
  QAction* actZoomOut = nullptr;
  QAction* actZoomActual = nullptr;
  QAction* actFitElevation = nullptr;
  QAction* actHexGrid = nullptr;
  QAction* actTileGrid = nullptr;
  QAction* actHoverHex = nullptr;
  // What the game will do: the rule overlays, and the light preview's levels (Off, Day 100 %,
  // Dusk 60 %, Night 30 %, Other).
  QAction* actBlocking = nullptr;
  QAction* actReach = nullptr;
  QAction* actExits = nullptr;
  QAction* actTriggers = nullptr;
  QMenu* menuLight = nullptr;
  std::array<QAction*, 5> lightActions{};
  std::array<QAction*, 3> thumbnailActions{};  // the palette's thumbnails at 100, 150, 200 %
  // Window: the open maps (a check at the one in front), next and previous tab, close tab.
  QMenu* menuWindow = nullptr;
  QAction* actNextTab = nullptr;
  QAction* actPreviousTab = nullptr;
  QAction* actCloseTab = nullptr;

 public slots:
  void btnNewClick();
  void btnOpenClick();
  void btnSaveClick();
  void btnSaveAsClick();
  void btnMapPropertiesClick();
  void btnConfigClick();
  void btnAboutClick();
  // The code page of the game's texts, chosen in the configuration.
  void ChooseCodePage(CodePage codePage);
  // Enables Delete and Properties for the map window's selection.
  void UpdateEditActions();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFileBar();
  void BuildToolBar();
  void BuildLayerBar();
  void BuildPaintShapes();
  PaintShape ChosenPaintShape() const;
  void ToolClicked(int index);
  // The map window takes the tool chosen on the tool bar (its selection stays).
  void ApplyChosenTool(TfrmEnv& env);
  void LayerClicked(int index);
  // One open map: its window, the properties window that shows its objects, and its file
  // (empty until a new map is saved).
  struct MapTab {
    TfrmEnv* env;
    TfrmProperties* properties;
    QString file;
    // What the map uses of the game, kept while another map is in front.
    Workspace::UsageMarks usage;
  };
  // Answers whether the map in front may be dropped: asks about its unsaved changes.
  bool MayDropMap();
  // The tab of the map in front (frmEnv_ is not null), and the tab of an open map file.
  MapTab& Front();
  TfrmEnv* FindOpenMap(const QString& path) const;
  // A loaded map window becomes a tab of its own, in front.
  void AddMapTab(TfrmEnv* env, TfrmProperties* properties, const QString& path, Workspace::UsageMarks usage);
  // The tab widget shows another tab: the panels, the shared windows and the commands follow.
  void FrontTabChanged();
  void AttachFront(TfrmEnv* env);
  void DetachFront();
  // The tab's caption and the window title: the map's file with a * while it has unsaved
  // changes.
  void ShowMapTitle(const MapTab& tab);
  // Asks about the unsaved changes of every open map, one after the other (each in front
  // while asked); false when the user cancels one.
  bool MayDropAllMaps();
  void CloseAllMaps();
  // Window menu (map_tabs.cpp).
  void BuildWindowMenu();
  void RefreshWindowMenu();
  void StepTab(int step);
  // Replaces the map window by one that load fills, after writing logLine to the log; false
  // (with the reason shown) when it cannot. path is the map's file, empty for a new map.
  // A refused map's reason goes to refusal when it is given, else to an error box.
  bool StartMapWindow(const QString& path, const std::string& logLine,
                      const std::function<bool(TfrmEnv&, QString&)>& load,
                      QString* refusal = nullptr);
  // When most prototypes of the map at path are missing from the game: says that the map
  // seems to belong to another game and offers to switch back to the game Recent remembers
  // for it, or the configuration (then opens the map again). Answers whether it asked.
  bool OfferAnotherGame(const QString& path, const PrototypeCensus& census);
  // Closes the map and makes the workspace load another game's data (the folders become
  // the configuration's).
  void SwitchGame(const GameFolders& game);
  bool Save();
  bool SaveAs();
  // Closes a map's tab and its window without asking; the last one leaves the start page.
  void DestroyMapWindow(TfrmEnv* env);
  std::array<bool, 9> LayerSwitches() const;
  void ShowMapToolBars(bool shown);
  // Warnings that loading and drawing queued are shown from the event loop, one box each,
  // never while a map loads and never from inside another warning's box.
  void ScheduleWarnings();
  void ShowWarnings();
  // After a load: the log and the status bar say what each warning about the game's data
  // concerned and how many objects it touched.
  void ReportLoadWarnings(const std::vector<WarningCount>& warnings);
  void BuildMenus();
  // The Edit menu's commands for many objects (object_commands.cpp) and the object list.
  void BuildObjectCommands();
  // The Problems panel (View > Problems) and its count in the status bar.
  void BuildProblemsPanel();
  void ReplacePrototypeClick();
  // File -> Compare With... and the comparison panel (compare_command.cpp).
  void BuildCompareCommand();
  void ShowStatus(const QString& text);
  // The informative text of a message that sends the user to the log: where the log is.
  QString LogDetails() const;
  void BuildHistoryActions();
  // Enables Undo and Redo and names their steps, and Save by the map's modified state.
  void UpdateHistoryActions();
  void BuildStartPage();
  void RefreshStartPage();
  void RefreshRecentMenu();
  // Checks the shown elevation and enables the zoom and elevation commands for the map window.
  void UpdateViewActions();
  void OverlaysChanged();
  void BuildRuleOverlayActions();
  // The rule overlays as the View menu has them; kept in the settings on each change.
  RuleOverlays ChosenRuleOverlays() const;
  void RuleOverlaysChanged();
  // Light > Other: asks for the ambient light.
  void ChooseOtherAmbient();
  void BuildThumbnailMenu();
  void KeepMapKeysToTheMainWindow();
  // The palette thumbnails' size chosen in the View menu (an index of kThumbnailPercent).
  int ThumbnailSize() const;
  void StepElevation(int step);
  QString Recall(const char* name) const;
  void Remember(const char* name, const QString& value);
  void RememberOpened(const QString& path);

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
  // The one map window of the MDI area holds the tabs of the open maps.
  QMdiSubWindow* mapSubWindow_ = nullptr;
  QTabWidget* mapTabs_ = nullptr;
  std::vector<MapTab> tabs_;
  TfrmEnv* frmEnv_ = nullptr;
  // The shared windows' links to the map in front, undone when another comes to the front.
  std::vector<QMetaObject::Connection> frontLinks_;
  ObjectListDock* objectList_ = nullptr;
  CompareDock* compareDock_ = nullptr;
  ProblemsDock* problems_ = nullptr;
  QLabel* problemCount_ = nullptr;
  QString openFolder_;
  bool loading_ = false;
  int otherAmbient_ = 45;  // the last ambient light chosen with Light > Other
  bool warningsScheduled_ = false;
  bool showingWarnings_ = false;
  RecentFiles recent_{settings_, kEditorKey};
  QWidget* startPage_ = nullptr;
  QLabel* startGameFolder_ = nullptr;
  QLabel* startDataFolder_ = nullptr;
  QPushButton* startConfigure_ = nullptr;
  QListWidget* startRecent_ = nullptr;
};

}  // namespace hexlor
