/*
 * Shows a ProblemList for the map window's document as a tree: one row per group with its problems
 * as children. Each item stores its group and index in two data roles, so ProblemOf can find the
 * problem again. Clicking goes to a problem's hex and record. The Fix menu is built from the first
 * selected problem, and Fix applies an offer to every selected problem of that kind, after
 * confirmFix when the offer asks first. For each map window it also keeps the errors found at open
 * or save, so ErrorsASaveWouldAdd can list the new ones a save would keep.
 */
#include "gui/view/problems_dock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/view/map_renderer.h"
#include "gui/view/map_window.h"

namespace hexlor {
namespace {

// Where a row's problem is: its group and its place in the group (-1 for a group's own row).
constexpr int kGroupRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

}  // namespace

ProblemsDock::ProblemsDock(Workspace& workspace, QWidget* parent)
    : QDockWidget("Problems", parent), list_(workspace) {
  setObjectName("problems");
  // The default confirmation is a yes/no message box; confirmFix is a member and can be replaced.
  confirmFix = [](QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, "Hexlor", text) == QMessageBox::Yes;
  };
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  tree_ = new QTreeWidget(body);
  tree_->setObjectName("problemTree");
  tree_->setHeaderLabels({"Severity", "Problem", "Where"});
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setUniformRowHeights(true);
  tree_->setColumnWidth(0, 90);
  tree_->setColumnWidth(1, 360);
  layout->addWidget(tree_, 1);
  auto* row = new QHBoxLayout;
  count_ = new QLabel(body);
  row->addWidget(count_, 1);
  fix_ = new QPushButton("Fix", body);
  fix_->setMenu(new QMenu(fix_));
  // Stays disabled until UpdateFixMenu finds at least one offer.
  fix_->setEnabled(false);
  row->addWidget(fix_);
  layout->addLayout(row);
  setWidget(body);
  // A single click already goes to the problem; a double click also opens the properties.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GoTo(item); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    GoTo(item);
    if (env_ != nullptr && env_->PropertiesEnabled()) env_->ShowProperties();
  });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ProblemsDock::UpdateFixMenu);
}

void ProblemsDock::SetMapWindow(TfrmEnv* env) {
  // Drops every connection from the previous window to this dock before taking the new one.
  if (env_ != nullptr) disconnect(env_, nullptr, this, nullptr);
  env_ = env;
  // Cleared so none of the previous map's problems remain when the new window has no document or
  // is in a step.
  list_.Clear();
  if (env != nullptr) {
    connect(env, &TfrmEnv::objectsChanged, this, &ProblemsDock::QueueRefresh);
    connect(env, &TfrmEnv::wholeMapEdited, this, &ProblemsDock::QueueRefresh);
  }
  Refresh();
  // A map seen for the first time is as it was opened; one seen before keeps the errors it
  // had when it was opened or saved.
  if (env != nullptr && !savedErrors_.contains(env)) {
    KeepErrorsAsSaved();
  }
}

void ProblemsDock::KeepErrorsAsSaved() {
  // Refreshed first so the baseline is the current errors.
  Refresh();
  if (env_ == nullptr) return;
  // A window without a map gets an empty baseline.
  savedErrors_[env_] = env_->HasMap() ? list_.Errors(*env_->Document()) : std::vector<ProblemList::SavedError>{};
}

QStringList ProblemsDock::ErrorsASaveWouldAdd() {
  if (env_ == nullptr || !env_->HasMap()) return {};
  Refresh();
  QStringList added;
  // Indexing savedErrors_ inserts an empty baseline for a window seen for the first time. Added
  // lists the current errors that the baseline lacks.
  for (const std::string& key : ProblemList::Added(savedErrors_[env_], list_.Errors(*env_->Document()))) {
    added.push_back(QString::fromStdString(key));
  }
  return added;
}

void ProblemsDock::QueueRefresh() { refresh_.Ask(); }

void ProblemsDock::Refresh() {
  MapDocument* document = env_ != nullptr ? env_->Document() : nullptr;
  // Without a renderer there are no rules to check against, so the list is emptied as if there
  // were no map.
  if (document == nullptr || env_->Renderer() == nullptr) {
    list_.Clear();
    Rebuild();
    return;
  }
  // A step still open shows once it ends, as the view's overlays do.
  if (document->InStep()) return;
  // The tree is rebuilt only when the list reports a change.
  if (list_.Refresh(*document, env_->Renderer()->Rules(), document->Path())) Rebuild();
}

void ProblemsDock::Rebuild() {
  // The whole tree is rebuilt, so the selection is lost and UpdateFixMenu then finds no offers.
  tree_->clear();
  MapDocument* document = env_ != nullptr ? env_->Document() : nullptr;
  const std::vector<ProblemList::Group>& groups = list_.Groups();
  // Without a document no groups are shown and the count stays empty.
  for (std::size_t g = 0; g < groups.size() && document != nullptr; ++g) {
    const ProblemList::Group& group = groups[g];
    const QString severity = ProblemSeverityName(MapProblemSeverity(group.kind));
    // A group's row reads its key with the problem count, for example "key (3)" for three
    // problems.
    auto* top = new QTreeWidgetItem(tree_, {severity, QString("%1 (%2)").arg(MapProblemKey(group.kind)).arg(group.problems.size())});
    top->setData(0, kGroupRole, static_cast<int>(g));
    // -1 marks a group's own row; ProblemOf gives null for it.
    top->setData(0, kIndexRole, -1);
    for (std::size_t i = 0; i < group.problems.size(); ++i) {
      const MapProblem& problem = group.problems[i];
      auto* item = new QTreeWidgetItem(top, {severity, QString::fromStdString(problem.text),
                                             QString::fromStdString(list_.Place(problem, *document))});
      item->setData(0, kGroupRole, static_cast<int>(g));
      item->setData(0, kIndexRole, static_cast<int>(i));
      item->setToolTip(1, item->text(1));
    }
    top->setExpanded(true);
  }
  const QString text = document != nullptr ? QString::fromStdString(list_.CountText()) : QString();
  count_->setText(text);
  UpdateFixMenu();
  emit countChanged(text);
}

const MapProblem* ProblemsDock::ProblemOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  const int group = item->data(0, kGroupRole).toInt();
  const int index = item->data(0, kIndexRole).toInt();
  const auto& groups = list_.Groups();
  if (group < 0 || static_cast<std::size_t>(group) >= groups.size()) return nullptr;
  const auto& problems = groups[static_cast<std::size_t>(group)].problems;
  // Group rows, with index -1, and stale data both give null.
  return index >= 0 && static_cast<std::size_t>(index) < problems.size()
             ? &problems[static_cast<std::size_t>(index)]
             : nullptr;
}

// The problems of the selected rows; a group's row stands for all of its problems.
std::vector<MapProblem> ProblemsDock::SelectedProblems() const {
  std::vector<MapProblem> problems;
  for (QTreeWidgetItem* item : tree_->selectedItems()) {
    if (const MapProblem* problem = ProblemOf(item)) {
      problems.push_back(*problem);
      continue;
    }
    // A selected group row stands for its children, except children selected themselves, so no
    // problem is added twice.
    for (int i = 0; i < item->childCount(); ++i) {
      if (item->child(i)->isSelected()) continue;  // counted as a row of its own
      if (const MapProblem* problem = ProblemOf(item->child(i))) problems.push_back(*problem);
    }
  }
  return problems;
}

std::vector<FixOffer> ProblemsDock::Offers() {
  const std::vector<MapProblem> problems = SelectedProblems();
  if (problems.empty() || env_ == nullptr || !env_->HasMap()) return {};
  // Offers come from the first selected problem only; with no selection or no map there are none.
  return FixesOf(problems.front(), *env_->Document(), env_->Renderer()->Rules(), list_.ScriptCount());
}

void ProblemsDock::UpdateFixMenu() {
  QMenu* menu = fix_->menu();
  menu->clear();
  for (const FixOffer& offer : Offers()) {
    // An offer that asks first is shown with "...".
    QAction* action = menu->addAction(QString::fromStdString(offer.label) + (offer.asksFirst ? "..." : ""));
    // The offer is copied into the action's lambda. The menu is cleared on each update, and the
    // old actions go with it.
    connect(action, &QAction::triggered, this, [this, offer] { Fix(offer); });
  }
  fix_->setEnabled(!menu->isEmpty());
}

bool ProblemsDock::Fix(const FixOffer& offer) {
  if (env_ == nullptr || !env_->HasMap()) return false;
  std::vector<MapProblem> problems = SelectedProblems();
  if (problems.empty()) return false;
  const MapProblemKind kind = problems.front().kind;
  // Only problems of the first problem's kind are fixed: selecting 2 of one kind and then 3 of
  // another fixes the 2.
  std::erase_if(problems, [&](const MapProblem& problem) { return problem.kind != kind; });
  if (offer.asksFirst &&
      !confirmFix(this, QString("%1: %2 problem(s) of kind %3.\nThis can be undone. Go on?")
                            .arg(QString::fromStdString(offer.label))
                            .arg(problems.size())
                            .arg(MapProblemKey(kind)))) {
    return false;
  }
  const std::string done = ApplyFix(offer.fix, problems, *env_->Document(),
                                    env_->Renderer()->Rules(), list_.ScriptCount());
  // An empty result means nothing was done, so no refresh or signal follows.
  if (done.empty()) return false;
  env_->RefreshSelectionViews();
  env_->RedrawMap(true);
  emit fixed(QString::fromStdString(done));
  return true;
}

void ProblemsDock::GoTo(QTreeWidgetItem* item) {
  const MapProblem* problem = ProblemOf(item);
  // A negative elevation or a non-problem row gives nothing to go to.
  if (problem == nullptr || env_ == nullptr || !env_->HasMap() || problem->elevation < 0) return;
  // The view is moved only for a problem with a hex on the grid.
  if (hex_grid::OnGrid(problem->hex)) env_->ShowHex(problem->elevation, problem->hex);
  if (problem->record == kNoRecord) return;
  // A record without a hex on the grid still switches to its elevation, so it is selected where
  // the view shows it.
  if (!hex_grid::OnGrid(problem->hex)) env_->SetElevation(problem->elevation);
  env_->SelectRecords({problem->record});
}

}  // namespace hexlor
