/*
 * Maps ObjectList rows to Qt indexes and back. Every index carries its list row as its internal
 * id: top-level rows take their shown place as the row number, and entries take their place under
 * the owner. index() walks down from a parent, while parent() and IndexOf() walk up from a row.
 * sort() keeps persistent indexes, such as the view's selection, on the same list rows while the
 * ObjectList reorders them.
 */
#include "gui/view/object_list_model.h"

namespace hexlor {

QModelIndex ObjectListModel::IndexOf(int row, int column) const {
  // An out-of-range row gives an invalid index, as does a parent of -1, which makes top-level rows
  // children of the root.
  if (row < 0 || static_cast<std::size_t>(row) >= list_.RowCount()) return {};
  const ObjectListRow& entry = list_.Row(row);
  // A top-level row hidden by the filter has no index. An entry takes its place under the owner
  // without this check.
  if (entry.parent < 0 && list_.ShownPlace(row) < 0) return {};
  return createIndex(entry.parent < 0 ? list_.ShownPlace(row) : entry.place, column,
                     static_cast<quintptr>(row));
}

QModelIndex ObjectListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= ObjectList::kColumns) return {};
  // A parent's children are its entries; the root's children are the shown top-level rows.
  const std::vector<int>& rows = parent.isValid() ? list_.Entries(RowOf(parent)) : list_.Shown();
  if (static_cast<std::size_t>(row) >= rows.size()) return {};
  return createIndex(row, column, static_cast<quintptr>(rows[static_cast<std::size_t>(row)]));
}

QModelIndex ObjectListModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  // The parent's list row is turned back into an index; -1 gives the invalid root.
  return IndexOf(list_.Row(RowOf(child)).parent);
}

int ObjectListModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 has children, as Qt tree models expect.
  if (parent.column() > 0) return 0;
  return static_cast<int>(parent.isValid() ? list_.Entries(RowOf(parent)).size() : list_.Shown().size());
}

int ObjectListModel::columnCount(const QModelIndex&) const { return ObjectList::kColumns; }

QVariant ObjectListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(list_.Text(RowOf(index), index.column()));
  // Name, kind and script stay left-aligned; every other column is right-aligned.
  if (role == Qt::TextAlignmentRole && index.column() != ObjectList::kName &&
      index.column() != ObjectList::kKind && index.column() != ObjectList::kScript) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return QString(ObjectList::ColumnTitle(section));
}

void ObjectListModel::sort(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged();
  // The list row of each persistent index is read before the reorder, because the indexes' row
  // numbers change with it.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> rows;
  for (const QModelIndex& index : before) rows.push_back(RowOf(index));
  list_.SortBy(column, order == Qt::AscendingOrder);
  QModelIndexList after;
  // Each old index is rebuilt from its list row and column; a row that is no longer shown gets an
  // invalid index.
  for (std::size_t i = 0; i < rows.size(); ++i) after.push_back(IndexOf(rows[i], before[static_cast<int>(i)].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

}  // namespace hexlor
