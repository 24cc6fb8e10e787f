/*
 * Builds the object list panel and keeps it in step with the map window. Filter text and type
 * switches change the ObjectList through a model reset, and map changes queue a refresh that reads
 * the map again only when the list no longer matches the document and elevation. Selection flows
 * both ways: RowsSelected sends the rows' records to the map, and ShowMapSelection sets the rows
 * from the map. The following_ flag marks the times the dock sets the rows itself, so that
 * selection is not sent back to the map. Rows lead to records through the model's internal ids and
 * the ObjectList's top-level rows.
 */
#include "gui/view/object_list_dock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "gui/view/map_window.h"

namespace hexlor {
namespace {

// Captions indexed by object type. Type 4 has an empty caption and gets no check box.
constexpr const char* kTypeCaptions[6] = {"Items", "Critters", "Scenery", "Walls", "", "Misc"};

}  // namespace

ObjectListDock::ObjectListDock(Workspace& workspace, QWidget* parent)
    : QDockWidget("Objects", parent), list_(workspace) {
  setObjectName("objectList");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  filter_ = new QLineEdit(body);
  filter_->setObjectName("objectFilter");
  filter_->setPlaceholderText("Filter: name, prototype number or script");
  filter_->setClearButtonEnabled(true);
  layout->addWidget(filter_);
  auto* switches = new QHBoxLayout;
  for (int type = 0; type < 6; ++type) {
    // Type 4 is skipped, so types_[4] stays null.
    if (type == 4) continue;
    auto* box = new QCheckBox(kTypeCaptions[type], body);
    box->setChecked(true);
    switches->addWidget(box);
    types_[static_cast<std::size_t>(type)] = box;
    // type is captured by value, so each box changes only its own type.
    connect(box, &QCheckBox::toggled, this, [this, type](bool shown) {
      // Capturing by reference is sound here because ChangeList runs the change before the lambda
      // returns.
      ChangeList([&](ObjectList& list) { list.SetTypeShown(type, shown); });
    });
  }
  switches->addStretch();
  layout->addLayout(switches);
  view_ = new QTreeView(body);
  view_->setObjectName("objectTable");
  view_->setModel(&model_);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setAlternatingRowColors(true);
  // An indicator of -1 sorts no column, so the rows stay in the list's order until a header is
  // clicked.
  view_->header()->setSortIndicator(-1, Qt::AscendingOrder);  // file order until a click
  view_->setSortingEnabled(true);
  view_->header()->setStretchLastSection(false);
  // One width per column; the array's size is tied to ObjectList::kColumns.
  static constexpr int kWidths[ObjectList::kColumns] = {112, 64, 140, 64, 60, 90, 64};
  for (int column = 0; column < ObjectList::kColumns; ++column) view_->setColumnWidth(column, kWidths[column]);
  layout->addWidget(view_, 1);
  count_ = new QLabel(body);
  layout->addWidget(count_);
  setWidget(body);
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    ChangeList([&](ObjectList& list) { list.SetFilterText(text.toStdString()); });
  });
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ObjectListDock::RowsSelected);
  // A double click shows the object's properties; Delete in the list deletes the objects.
  connect(view_, &QTreeView::doubleClicked, this, [this] {
    if (env_ != nullptr && env_->PropertiesEnabled()) env_->ShowProperties();
  });
  // A widget shortcut fires only while the table has focus, so Delete on the map still goes to the
  // map window's own key handling.
  auto* deleteKey = new QShortcut(QKeySequence::Delete, view_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, [this] {
    if (env_ != nullptr) env_->DeleteSelectedObjects();  // the listed objects, no tile area
  });
}

void ObjectListDock::SetMapWindow(TfrmEnv* env) {
  // Drops every connection from the old window to this dock, so its signals no longer queue
  // refreshes. env_ is a QPointer and turns null when the window is destroyed.
  if (env_ != nullptr) disconnect(env_, nullptr, this, nullptr);
  env_ = env;
  if (env != nullptr) {
    connect(env, &TfrmEnv::objectsChanged, this, &ObjectListDock::QueueRefresh);
    connect(env, &TfrmEnv::viewChanged, this, &ObjectListDock::QueueRefresh);
  }
  // Runs at once, not queued, so the list matches the new window immediately.
  Refresh();
}

void ObjectListDock::QueueRefresh() { refresh_.Ask(); }

void ObjectListDock::Refresh() {
  MapDocument* document = env_ != nullptr ? env_->Document() : nullptr;
  if (document == nullptr) {
    ChangeList([](ObjectList& list) { list.Clear(); });
  } else if (!list_.IsReadFrom(*document, env_->view.elevation)) {
    ChangeList([&](ObjectList& list) { list.Read(*document, env_->view.elevation); });
  } else {
    ShowMapSelection();
  }
}

void ObjectListDock::ShowCount() {
  // Shown rows after filter and switches, against the total of top-level rows.
  count_->setText(QString("%1 of %2 objects shown").arg(list_.Shown().size()).arg(list_.TopLevelCount()));
}

std::vector<Record> ObjectListDock::SelectedRecords() const {
  // The set drops duplicates: an owner row and one of its entries both selected give one record,
  // and the records come out sorted.
  std::set<Record> records;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
    // TopLevelOf maps an entry to its owner's row. A negative result has no owner row and is
    // skipped.
    const int top = list_.TopLevelOf(model_.RowOf(index));
    if (top >= 0) records.insert(list_.Row(top).record);
  }
  return {records.begin(), records.end()};
}

void ObjectListDock::ShowMapSelection() {
  MapDocument* document = env_ != nullptr ? env_->Document() : nullptr;
  // With no document the wanted selection is empty, which clears the rows.
  const std::vector<int> rows = document != nullptr ? list_.SelectedRows(*document->objects) : std::vector<int>{};
  std::vector<Record> records;
  for (int row : rows) records.push_back(list_.Row(row).record);
  // Leaves the rows alone when they already stand for the map's records, so a selected entry is
  // not replaced by its owner.
  if (records == SelectedRecords()) return;  // the rows say it already (an entry's row, say)
  // The select call below fires selectionChanged; following_ makes RowsSelected ignore it.
  following_ = true;
  // The shown places of the rows, joined into runs: selecting all of 5 000 rows is one range.
  std::vector<int> places;
  for (int row : rows) {
    // Rows hidden by the filter have no shown place and are skipped.
    if (list_.ShownPlace(row) >= 0) places.push_back(list_.ShownPlace(row));
  }
  std::sort(places.begin(), places.end());
  QItemSelection selection;
  for (std::size_t i = 0; i < places.size();) {
    std::size_t end = i + 1;
    while (end < places.size() && places[end] == places[end - 1] + 1) ++end;
    // Each range covers every column, so whole rows are selected.
    selection.select(model_.index(places[i], 0), model_.index(places[end - 1], ObjectList::kColumns - 1));
    i = end;
  }
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!selection.isEmpty()) view_->scrollTo(selection.indexes().front());
  following_ = false;
}

void ObjectListDock::RowsSelected() {
  // Ignores the selections the dock makes itself, and any selection made while there is no map.
  if (following_ || env_ == nullptr || !env_->HasMap()) return;
  if (!list_.IsReadFrom(*env_->Document(), env_->view.elevation)) {
    Refresh();  // rows of a map that has changed since name records it no longer has
    return;
  }
  // The map selects the top-level records of the rows, so an entry selects its owner.
  env_->SelectRecords(SelectedRecords());
}

}  // namespace hexlor
