// The open maps, one tab each: which map is in front, what follows it (the panels, the shared
// windows, the commands and the title), closing tabs, and the Window menu.
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <algorithm>

#include "gui/app/main_window.h"
#include "gui/dialogs/map_properties_window.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/compare_dock.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"
#include "gui/view/problems_dock.h"

namespace hexlor {
namespace {

// The same file, however the path names it: both paths resolved where the file exists.
bool SameFile(const QString& a, const QString& b) {
  // Only the first path's canonical form picks the branch. If the first file exists and the second
  // does not, the second's canonical path is empty, so the two count as different files.
  const QFileInfo first(a);
  const QFileInfo second(b);
  const QString canonical = first.canonicalFilePath();
  if (!canonical.isEmpty()) return canonical == second.canonicalFilePath();
  return first.absoluteFilePath() == second.absoluteFilePath();
}

QString MapTitle(const QString& file, bool modified) {
  // Example: an unsaved new map that has been edited gets "Untitled *".
  return (file.isEmpty() ? QString("Untitled") : file) + (modified ? " *" : "");
}

}  // namespace

// The windows come in tab-bar order, which can differ from the order of tabs_ because tabs are
// movable. The result is empty when no tab widget exists. The cast holds because AddMapTab adds
// only TfrmEnv widgets.
std::vector<TfrmEnv*> TfrmMDI::MapWindows() const {
  std::vector<TfrmEnv*> windows;
  for (int i = 0; mapTabs_ != nullptr && i < mapTabs_->count(); ++i) {
    windows.push_back(static_cast<TfrmEnv*>(mapTabs_->widget(i)));
  }
  return windows;
}

// This is empty both when no map is in front and when the front map has no file yet.
QString TfrmMDI::CurrentFile() const {
  for (const MapTab& tab : tabs_) {
    if (tab.env == frmEnv_) return tab.file;
  }
  return {};
}

// Callers must have frmEnv_ set to a window that has an entry in tabs_, because the search result
// is dereferenced without a check against end.
TfrmMDI::MapTab& TfrmMDI::Front() {
  return *std::find_if(tabs_.begin(), tabs_.end(), [this](const MapTab& tab) { return tab.env == frmEnv_; });
}

TfrmEnv* TfrmMDI::FindOpenMap(const QString& path) const {
  for (const MapTab& tab : tabs_) {
    if (!tab.file.isEmpty() && SameFile(tab.file, path)) return tab.env;
  }
  return nullptr;
}

// The first call builds the tab widget inside a single maximized MDI subwindow, and later calls
// reuse it. The entry must be in tabs_ before addTab: adding the first tab makes it current, and
// the resulting FrontTabChanged reaches AttachFront, which looks the tab up through Front.
void TfrmMDI::AddMapTab(TfrmEnv* env, TfrmProperties* properties, const QString& path,
                        Workspace::UsageMarks usage) {
  if (mapSubWindow_ == nullptr) {
    mapTabs_ = new QTabWidget;
    mapTabs_->setObjectName("mapTabs");
    mapTabs_->setDocumentMode(true);
    mapTabs_->setTabsClosable(true);
    mapTabs_->setMovable(true);
    // With one map open the window looks as it did before maps had tabs.
    mapTabs_->setTabBarAutoHide(true);
    connect(mapTabs_, &QTabWidget::currentChanged, this, &TfrmMDI::FrontTabChanged);
    // The closed tab is brought to the front first, because CloseMapTab acts only on the front
    // map.
    connect(mapTabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
      if (loading_) return;
      ShowMapWindow(static_cast<TfrmEnv*>(mapTabs_->widget(index)));
      CloseMapTab();
    });
    mapSubWindow_ = mdiArea->addSubWindow(mapTabs_, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                        Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    mapSubWindow_->showMaximized();
    ShowMapToolBars(true);
  }
  tabs_.push_back({env, properties, path, std::move(usage)});
  // Changes to the front map go through UpdateHistoryActions. A map in the background only has its
  // tab label refreshed.
  connect(env, &TfrmEnv::modifiedChanged, this, [this, env] {
    if (env == frmEnv_) {
      UpdateHistoryActions();
    } else {
      for (const MapTab& tab : tabs_) {
        if (tab.env == env) ShowMapTitle(tab);
      }
    }
  });
  mapTabs_->addTab(env, QString());
  // Making the new tab current attaches it as the front map, so Front() below is the new tab's
  // entry.
  ShowMapWindow(env);
  ShowMapTitle(Front());
  env->setFocus();
}

// Windows that are not in the tab widget, and calls made when no tab widget exists, are ignored.
void TfrmMDI::ShowMapWindow(TfrmEnv* env) {
  if (mapTabs_ != nullptr && mapTabs_->indexOf(env) >= 0) mapTabs_->setCurrentWidget(env);
}

void TfrmMDI::FrontTabChanged() {
  // The current widget is null when the last tab has just been removed. In that case the old map
  // is only detached.
  auto* env = mapTabs_ != nullptr ? static_cast<TfrmEnv*>(mapTabs_->currentWidget()) : nullptr;
  if (env == frmEnv_) return;
  // Each map has its own properties window. If the leaving map's window was visible, the arriving
  // map's window is shown instead.
  const bool propertiesShown = propertiesWindow != nullptr && propertiesWindow->isVisible();
  DetachFront();
  if (env == nullptr) return;
  AttachFront(env);
  if (propertiesShown) env->ShowProperties();
}

void TfrmMDI::DetachFront() {
  if (frmEnv_ == nullptr) return;
  // This must run while frmEnv_ is still set, because Front() finds the leaving tab through
  // frmEnv_, and that tab keeps its workspace usage marks until it returns.
  Front().usage = workspace.SaveUsage();
  // These are the two links between the shared map properties window and this map. Cutting them
  // keeps the shared window from editing or refreshing from a map that is no longer in front.
  for (const QMetaObject::Connection& link : frontLinks_) disconnect(link);
  frontLinks_.clear();
  if (propertiesWindow != nullptr) propertiesWindow->hide();
  objectList_->SetMapWindow(nullptr);
  compareDock_->SetMapWindow(nullptr);
  problems_->SetMapWindow(nullptr);
  mapPropertiesWindow->SetDocument(nullptr);
  for (QAction* action : {btnSaveAs, btnMapProperties, actExportJson, actCompare}) action->setEnabled(false);
  frmEnv_ = nullptr;
  propertiesWindow = nullptr;
}

void TfrmMDI::AttachFront(TfrmEnv* env) {
  // frmEnv_ is set first because Front() below finds the tab through frmEnv_.
  frmEnv_ = env;
  propertiesWindow = Front().properties;
  workspace.RestoreUsage(Front().usage);
  env->RedrawPalette();
  objectList_->SetMapWindow(env);
  compareDock_->SetMapWindow(env);
  problems_->SetMapWindow(env);
  mapPropertiesWindow->SetDocument(env->Document());
  // DetachFront disconnects these links again when this map leaves the front.
  frontLinks_ = {
      connect(mapPropertiesWindow, &TfrmMapProperties::mapChanged, env, &TfrmEnv::WholeMapChanged),
      connect(env, &TfrmEnv::wholeMapEdited, mapPropertiesWindow, &TfrmMapProperties::Refresh)};
  for (QAction* action : {btnSaveAs, btnMapProperties, actExportJson, actCompare}) action->setEnabled(true);
  ApplyChosenTool(*env);
  UpdateHistoryActions();
  UpdateViewActions();
}

void TfrmMDI::ShowMapTitle(const MapTab& tab) {
  const bool modified = tab.env->IsModified();
  const QString title = MapTitle(tab.file, modified);
  tab.env->setWindowTitle(title);
  const int index = mapTabs_->indexOf(tab.env);
  // The tab shows only the file name; the tooltip, the map's window title and the subwindow title
  // carry the full path. The "&" is doubled so that it is not read as a mnemonic. Example:
  // "/maps/a&b.map", modified, gives tab text "a&&b.map *", shown as "a&b.map *".
  const QString name = tab.file.isEmpty() ? QString("Untitled") : QFileInfo(tab.file).fileName();
  mapTabs_->setTabText(index, QString(name).replace("&", "&&") + (modified ? " *" : ""));
  mapTabs_->setTabToolTip(index, title);
  if (tab.env == frmEnv_) mapSubWindow_->setWindowTitle(title);
}

bool TfrmMDI::CloseMapTab() {
  // This returns false when loading is under way, when no map is in front, or when MayDropMap
  // refuses.
  if (loading_ || frmEnv_ == nullptr || !MayDropMap()) return false;
  DestroyMapWindow(frmEnv_);
  return true;
}

// Each map with unsaved changes is brought to the front before MayDropMap, which works on the
// front map. The first refusal stops the loop and leaves that map in front.
bool TfrmMDI::MayDropAllMaps() {
  for (TfrmEnv* env : MapWindows()) {
    if (!env->HasUnsavedChanges()) continue;
    ShowMapWindow(env);
    if (!MayDropMap()) return false;
  }
  return true;
}

// Maps are destroyed without asking, taking the last entry of tabs_ each time.
void TfrmMDI::CloseAllMaps() {
  while (!tabs_.empty()) DestroyMapWindow(tabs_.back().env);
}

void TfrmMDI::DestroyMapWindow(TfrmEnv* env) {
  const auto tab = std::find_if(tabs_.begin(), tabs_.end(), [env](const MapTab& t) { return t.env == env; });
  if (tab == tabs_.end()) return;
  // Detaching must come before the erase, because DetachFront finds its tab through Front().
  if (env == frmEnv_) DetachFront();
  // The properties pointer is kept here because the erase invalidates the iterator.
  TfrmProperties* const properties = tab->properties;
  tabs_.erase(tab);
  problems_->ForgetMapWindow(env);
  env->AllowClose();
  mapTabs_->removeTab(mapTabs_->indexOf(env));  // the next tab comes to the front
  // After removeTab, any remaining tab is already attached as the front map, because frmEnv_ was
  // null and so differs from the new current widget.
  delete env;
  delete properties;
  if (tabs_.empty()) {
    mapPropertiesWindow->hide();
    // Deleting the subwindow also deletes the tab widget it holds, so both pointers are cleared.
    delete mapSubWindow_;
    mapSubWindow_ = nullptr;
    mapTabs_ = nullptr;
    ShowMapToolBars(false);
    toolButtons[0]->setChecked(true);
    UpdateHistoryActions();
  }
}

// The menu starts with four fixed entries: the three commands and the separator. RefreshWindowMenu
// keeps exactly those four.
void TfrmMDI::BuildWindowMenu() {
  menuWindow = menuBar()->addMenu("&Window");
  menuWindow->setObjectName("menuWindow");
  actNextTab = menuWindow->addAction("&Next Map", this, [this] { StepTab(1); });
  actNextTab->setShortcut(QKeySequence("Ctrl+Tab"));
  actPreviousTab = menuWindow->addAction("&Previous Map", this, [this] { StepTab(-1); });
  // Qt can report Ctrl+Shift+Tab as Backtab, so both key sequences are bound.
  actPreviousTab->setShortcuts({QKeySequence("Ctrl+Shift+Tab"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
  actCloseTab = menuWindow->addAction("&Close Map", this, [this] { CloseMapTab(); });
  actCloseTab->setShortcut(QKeySequence("Ctrl+W"));
  menuWindow->addSeparator();
  connect(menuWindow, &QMenu::aboutToShow, this, &TfrmMDI::RefreshWindowMenu);
  RefreshWindowMenu();
}

void TfrmMDI::RefreshWindowMenu() {
  // The fixed commands, then one entry for each open map.
  const QList<QAction*> actions = menuWindow->actions();
  // Every entry after the fixed four is rebuilt each time the menu opens.
  for (qsizetype i = 4; i < actions.size(); ++i) {
    menuWindow->removeAction(actions[i]);
    delete actions[i];
  }
  const std::vector<TfrmEnv*> windows = MapWindows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    TfrmEnv* env = windows[i];
    // The tab text already has "&" doubled. Mnemonics run 1 to 9 and then 0, and repeat after
    // that: the tenth map gets "&0" and the eleventh "&1".
    const QString text = QString("&%1 %2").arg((i + 1) % 10).arg(mapTabs_->tabText(static_cast<int>(i)));
    QAction* action = menuWindow->addAction(text, this, [this, env] { ShowMapWindow(env); });
    action->setCheckable(true);
    action->setChecked(env == frmEnv_);
    action->setToolTip(env->windowTitle());
  }
}

void TfrmMDI::StepTab(int step) {
  if (loading_ || mapTabs_ == nullptr || mapTabs_->count() < 2) return;
  const int count = mapTabs_->count();
  // Adding count keeps the index non-negative. Example: with 3 tabs, stepping back from index 0
  // gives (0 - 1 + 3) % 3 = 2.
  mapTabs_->setCurrentIndex((mapTabs_->currentIndex() + step + count) % count);
}

}  // namespace hexlor
