#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace hexlor {

class TfrmEnv;

// The comparison panel: what differs from the other version the map is compared with (File
// -> Compare With...), one line each, objects with their inventory entries below them. A click
// on a line (or a line chosen with the keys) shows what it points at on its elevation: the
// object, selected, or the tiles.
// Closing the panel ends the comparison and takes its marks off the view.
class CompareDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit CompareDock(QWidget* parent);

  // The map window whose comparison the panel lists; null when there is none.
  void SetMapWindow(TfrmEnv* env);
  void Refresh();

  QListWidget* List() const { return list_; }
  QLabel* Title() const { return title_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<TfrmEnv> env_;
  QLabel* title_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace hexlor
