#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "core/view/problem_list.h"
#include "gui/view/queued_call.h"

namespace hexlor {

class TfrmEnv;

// The Problems panel: the open map's problems grouped by kind with their counts, one row each
// (severity, what, where), found anew from the event loop after every step of the map. A click
// on a row selects its object (showing its elevation) and centres the view on it; a double
// click shows the object's properties. Fix offers the fixes of the selected rows of one kind,
// each as one step of the history.
class ProblemsDock : public QDockWidget {
  Q_OBJECT

 public:
  ProblemsDock(Workspace& workspace, QWidget* parent);

  // Asks before a fix that removes or moves objects (text says what it will do); false
  // cancels. Tests put their answer in its place.
  std::function<bool(QWidget*, const QString& text)> confirmFix;

  // The map window whose map the panel checks; null when there is none.
  void SetMapWindow(TfrmEnv* env);
  // A map window closes: the panel forgets what it kept of its map.
  void ForgetMapWindow(const TfrmEnv* env) { savedErrors_.erase(env); }
  // Checks the map again when it changed; runs once from the event loop however often it is
  // asked for before.
  void QueueRefresh();
  void Refresh();

  const ProblemList& List() const { return list_; }
  QTreeWidget* Tree() const { return tree_; }
  QPushButton* FixButton() const { return fix_; }
  // The fixes the selected rows offer: those of the first selected problem.
  std::vector<FixOffer> Offers();
  // Makes a fix for the selected problems of its kind; false when it was cancelled or changed
  // nothing.
  bool Fix(const FixOffer& offer);
  // Selects the row's object and shows it, as a click does.
  void GoTo(QTreeWidgetItem* item);
  // The errors of the map as it is now become those a save is compared with (after opening
  // and saving).
  void KeepErrorsAsSaved();
  // The errors a save would add to those of the map as it was last opened or saved.
  QStringList ErrorsASaveWouldAdd();

 signals:
  // The counts changed ("2 errors, 1 warning, 0 hints"; "" without a map).
  void countChanged(const QString& text);
  // What a fix changed, for the status bar.
  void fixed(const QString& text);

 private:
  void Rebuild();
  const MapProblem* ProblemOf(const QTreeWidgetItem* item) const;
  std::vector<MapProblem> SelectedProblems() const;
  void UpdateFixMenu();

  ProblemList list_;
  QPointer<TfrmEnv> env_;
  QTreeWidget* tree_ = nullptr;
  QPushButton* fix_ = nullptr;
  QLabel* count_ = nullptr;
  QueuedCall refresh_{this, [this] { Refresh(); }};
  // Each open map's errors as it was last opened or saved.
  std::map<const TfrmEnv*, std::vector<ProblemList::SavedError>> savedErrors_;
};

}  // namespace hexlor
