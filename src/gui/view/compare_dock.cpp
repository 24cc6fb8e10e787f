/*
 * Lists the differences of one map window's comparison in a dock and drives that window from it.
 * SetMapWindow moves the comparisonChanged connection from the old window to the new one, and
 * Refresh rebuilds the list and title from TfrmEnv::Comparison. Choosing a line calls
 * ShowDifference with its row, and closing the dock calls StopComparing.
 */
#include "gui/view/compare_dock.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "core/platform/counted.h"
#include "gui/view/map_window.h"

namespace hexlor {

CompareDock::CompareDock(QWidget* parent) : QDockWidget("Comparison", parent) {
  setObjectName("comparison");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  title_ = new QLabel(body);
  layout->addWidget(title_);
  list_ = new QListWidget(body);
  list_->setObjectName("differences");
  list_->setUniformItemSizes(true);
  layout->addWidget(list_, 1);
  setWidget(body);
  // A click, or a line chosen with the keys, shows what the line points at.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (env_ != nullptr) env_->ShowDifference(row);
  });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (env_ != nullptr) env_->ShowDifference(list_->row(item));
  });
}

void CompareDock::SetMapWindow(TfrmEnv* env) {
  // Every connection from the old window to this dock goes, so its comparison no longer refreshes
  // the list.
  if (env_ != nullptr) disconnect(env_, nullptr, this, nullptr);
  env_ = env;
  if (env != nullptr) connect(env, &TfrmEnv::comparisonChanged, this, &CompareDock::Refresh);
  Refresh();
}

void CompareDock::Refresh() {
  list_->clear();
  const MapComparison* comparison = env_ != nullptr ? env_->Comparison() : nullptr;
  if (comparison == nullptr) {
    title_->setText("No comparison: File \u2192 Compare With ...");
    return;
  }
  for (const DiffLine& line : comparison->Lines()) list_->addItem(QString::fromStdString(line.text));
  const QString other = QFileInfo(QString::fromStdString(comparison->Path())).fileName();
  const auto count = static_cast<std::int64_t>(comparison->Lines().size());
  // Only the other file's name shows: no lines gives "The same as" that name, otherwise the
  // counted differences from it.
  title_->setText(count == 0 ? "The same as " + other
                             : QString::fromStdString(Counted(count, "difference", "differences")) + " from " + other);
}

// StopComparing emits comparisonChanged, which reaches Refresh and shows the no-comparison title.
void CompareDock::closeEvent(QCloseEvent* event) {
  if (env_ != nullptr) env_->StopComparing();
  QDockWidget::closeEvent(event);
}

}  // namespace hexlor
