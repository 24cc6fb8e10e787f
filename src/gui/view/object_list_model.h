#pragma once

#include <QAbstractItemModel>

#include "core/view/object_list.h"

namespace hexlor {

// The object list as a Qt tree model: the shown top-level rows, each with its inventory
// entries as children. The rows and their order come from the core's ObjectList; this model
// only maps its rows to indexes. An index's internal id is its row in the ObjectList.
class ObjectListModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit ObjectListModel(ObjectList& list, QObject* parent = nullptr)
      : QAbstractItemModel(parent), list_(list) {}

  // Reads the map's objects anew (or with filter changes applies them) as a reset.
  template <typename Change>
  void Reset(Change change) {
    beginResetModel();
    change(list_);
    endResetModel();
  }
  // The list row of an index, and the index of a list row (invalid when it is not shown).
  int RowOf(const QModelIndex& index) const { return index.isValid() ? static_cast<int>(index.internalId()) : -1; }
  QModelIndex IndexOf(int row, int column = 0) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  ObjectList& list_;
};

}  // namespace hexlor
