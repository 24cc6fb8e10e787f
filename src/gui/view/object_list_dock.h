#pragma once

#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeView>
#include <array>

#include "core/view/object_list.h"
#include "gui/view/object_list_model.h"
#include "gui/view/queued_call.h"

namespace hexlor {

class TfrmEnv;

// The object list panel: every object of the shown elevation as a sortable table with a
// filter box and a switch per object type, inventory entries below their owner. Selecting
// rows selects their objects on the map (an entry selects its owner) and shows the first;
// selecting on the map selects the rows. It reads the map anew only when the map changed
// (an edit, an undo, another elevation), otherwise it only follows the selection.
class ObjectListDock : public QDockWidget {
  Q_OBJECT

 public:
  ObjectListDock(Workspace& workspace, QWidget* parent);

  // The map window whose map the list shows; null when there is none.
  void SetMapWindow(TfrmEnv* env);
  // Reads the map again when it changed and shows the map's selection; runs once from the
  // event loop however often it is asked for before.
  void QueueRefresh();
  void Refresh();

  const ObjectList& List() const { return list_; }
  QTreeView* View() const { return view_; }
  QLineEdit* Filter() const { return filter_; }
  QCheckBox* TypeSwitch(int type) const { return types_.at(static_cast<std::size_t>(type)); }
  QLabel* CountLabel() const { return count_; }

 private:
  // Changes the list as a reset of the model; the rows' selection follows the map afterwards.
  template <typename Change>
  void ChangeList(Change change) {
    following_ = true;
    model_.Reset(change);
    following_ = false;
    ShowCount();
    ShowMapSelection();
  }
  void ShowMapSelection();
  void RowsSelected();
  // The top-level records the selected rows stand for (an entry stands for its owner).
  std::vector<Record> SelectedRecords() const;
  void ShowCount();

  ObjectList list_;
  ObjectListModel model_{list_};
  QPointer<TfrmEnv> env_;
  QLineEdit* filter_ = nullptr;
  std::array<QCheckBox*, 6> types_{};  // 0 items .. 5 misc; 4 (tiles) stays null
  QTreeView* view_ = nullptr;
  QLabel* count_ = nullptr;
  QueuedCall refresh_{this, [this] { Refresh(); }};
  bool following_ = false;  // the rows are being set to the map's selection
};

}  // namespace hexlor
