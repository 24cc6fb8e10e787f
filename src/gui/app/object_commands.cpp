// The main window's commands for many objects: cut, copy and paste through the system
// clipboard, the selection commands, Replace Prototype, and the object list panel.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>
#include <QTreeView>

#include "core/map/object_clip.h"
#include "core/platform/counted.h"
#include "gui/app/main_window.h"
#include "gui/dialogs/replace_dialog.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"
#include "gui/view/problems_dock.h"

namespace hexlor {
namespace {

// This turns Counted's std::string into a QString for the status bar.
QString Count(std::int64_t n, const char* one, const char* many) {
  return QString::fromStdString(Counted(n, one, many));
}

// The copy on the clipboard: under its MIME type, or as plain text that is one.
QString ClipboardCopy() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return {};
  // The plain-text fallback accepts only text that contains kClipFormat, so unrelated text on the
  // clipboard yields an empty result, which PasteFromClipboard reports as nothing to paste.
  if (data->hasFormat(kClipMimeType)) return QString::fromUtf8(data->data(kClipMimeType));
  const QString text = data->text();
  return text.contains(kClipFormat) ? text : QString();
}

}  // namespace

// menuView, menuEdit, actDelete and actProperties must already exist, because this method adds
// entries to them.
void TfrmMDI::BuildObjectCommands() {
  objectList_ = new ObjectListDock(workspace, this);
  addDockWidget(Qt::RightDockWidgetArea, objectList_);
  objectList_->toggleViewAction()->setText("&Object List");
  menuView->addSeparator();
  menuView->addAction(objectList_->toggleViewAction());
  BuildProblemsPanel();

  // A command of the map controller, for the map window when it holds a map.
  auto controller = [this](int (MapController::*command)()) {
    return [this, command] {
      if (loading_ || frmEnv_ == nullptr || frmEnv_->Controller() == nullptr) return;
      const int selected = (frmEnv_->Controller()->*command)();
      ShowStatus(Count(selected, "object", "objects") + " selected");
    };
  };
  actCut = new QAction("Cu&t", this);
  actCut->setShortcut(QKeySequence::Cut);
  connect(actCut, &QAction::triggered, this, [this] { CopyToClipboard(true); });
  actCopy = new QAction("&Copy", this);
  actCopy->setShortcut(QKeySequence::Copy);
  connect(actCopy, &QAction::triggered, this, [this] { CopyToClipboard(false); });
  actPaste = new QAction("&Paste", this);
  actPaste->setShortcut(QKeySequence::Paste);
  connect(actPaste, &QAction::triggered, this, &TfrmMDI::PasteFromClipboard);
  // Cut, Copy and Paste go directly above Delete.
  menuEdit->insertActions(actDelete, {actCut, actCopy, actPaste});

  // The separator placed above Properties serves as the anchor for the inserts below. The final
  // order is the selection commands, a separator, Replace Prototype, this separator, then
  // Properties.
  QAction* beforeProperties = menuEdit->insertSeparator(actProperties);
  actSelectAll = new QAction("Select &All Objects", this);
  actSelectAll->setShortcut(QKeySequence::SelectAll);
  const auto selectAllObjects = controller(&MapController::SelectAllObjects);
  connect(actSelectAll, &QAction::triggered, this, [this, selectAllObjects] {
    // In the object list, Select All takes the rows it shows (the filtered objects).
    if (objectList_->View()->hasFocus()) {
      objectList_->View()->selectAll();
    } else {
      selectAllObjects();
    }
  });
  actSelectSamePrototype = new QAction("Select Same Pr&ototype", this);
  connect(actSelectSamePrototype, &QAction::triggered, this, controller(&MapController::SelectSamePrototype));
  actSelectSameScript = new QAction("Select Same &Script", this);
  connect(actSelectSameScript, &QAction::triggered, this, controller(&MapController::SelectSameScript));
  actInvertSelection = new QAction("&Invert Selection", this);
  actInvertSelection->setShortcut(QKeySequence("Ctrl+I"));
  connect(actInvertSelection, &QAction::triggered, this, controller(&MapController::InvertSelection));
  actReplacePrototype = new QAction("&Replace Prototype...", this);
  actReplacePrototype->setShortcut(QKeySequence("Ctrl+H"));
  connect(actReplacePrototype, &QAction::triggered, this, &TfrmMDI::ReplacePrototypeClick);
  menuEdit->insertActions(beforeProperties, {actSelectAll, actSelectSamePrototype, actSelectSameScript,
                                             actInvertSelection});
  menuEdit->insertSeparator(beforeProperties);
  menuEdit->insertAction(beforeProperties, actReplacePrototype);
  for (QAction* action : {actCut, actCopy, actPaste, actSelectAll, actSelectSamePrototype,
                          actSelectSameScript, actInvertSelection, actReplacePrototype}) {
    addAction(action);  // the shortcuts work while the menu is closed
  }

  // choice is read and written: it arrives prefilled and is overwritten only when the dialog is
  // accepted. A false return means the dialog was cancelled.
  dialogs.chooseReplacement = [this](QWidget* owner, int selected, int elevation, ReplaceChoice& choice) {
    TfmReplacePrototype dialog(workspace, selected, elevation, choice, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    choice = dialog.Choice();
    return true;
  };
}

// Status messages disappear after 15 seconds.
void TfrmMDI::ShowStatus(const QString& text) { statusBar()->showMessage(text, 15000); }

void TfrmMDI::BuildProblemsPanel() {
  problems_ = new ProblemsDock(workspace, this);
  addDockWidget(Qt::BottomDockWidgetArea, problems_);
  problems_->toggleViewAction()->setText("&Problems");
  menuView->addAction(problems_->toggleViewAction());
  problemCount_ = new QLabel(this);
  problemCount_->setObjectName("problemCount");
  statusBar()->addPermanentWidget(problemCount_);
  connect(problems_, &ProblemsDock::countChanged, this, [this](const QString& text) {
    // An empty count clears the label instead of showing "Problems: " with nothing after it.
    problemCount_->setText(text.isEmpty() ? QString() : "Problems: " + text);
  });
  connect(problems_, &ProblemsDock::fixed, this, &TfrmMDI::ShowStatus);
}

bool TfrmMDI::CopyToClipboard(bool cut) {
  if (loading_ || frmEnv_ == nullptr || frmEnv_->Controller() == nullptr) return false;
  MapController& controller = *frmEnv_->Controller();
  CopiedGroup group = controller.CopySelection();
  if (group.Empty()) {
    ShowStatus("Nothing to copy: select objects or a tile area first");
    return false;
  }
  std::string text, problem;
  // The copy is serialized before anything is cut, so a selection that cannot be written leaves
  // the map untouched.
  if (!WriteClip(group, workspace, text, problem)) {
    ShowStatus("Nothing copied: " + QString::fromStdString(problem));
    return false;
  }
  // The clipboard is replaced only after the cut succeeds, so a failed cut keeps the previous
  // clipboard contents.
  if (cut && !controller.CutSelection()) {
    ShowStatus("Nothing cut: the objects could not be deleted");
    return false;
  }
  // The text goes under both the private MIME type and plain text, which is the fallback that
  // ClipboardCopy accepts. The clipboard takes ownership of the QMimeData.
  auto* data = new QMimeData;
  data->setData(kClipMimeType, QByteArray::fromStdString(text));
  data->setText(QString::fromStdString(text));
  QGuiApplication::clipboard()->setMimeData(data);
  // The parts are joined with " and " only when both are present; a copy of tiles alone names only
  // the tiles.
  QString what = group.objects.empty() ? QString() : Count(static_cast<int>(group.objects.size()), "object", "objects");
  if (!group.tiles.cells.empty()) {
    what += (what.isEmpty() ? "" : " and ") + Count(static_cast<int>(group.tiles.cells.size()), "tile", "tiles");
  }
  ShowStatus((cut ? "Cut " : "Copied ") + what);
  return true;
}

bool TfrmMDI::PasteFromClipboard() {
  if (loading_ || frmEnv_ == nullptr || frmEnv_->Controller() == nullptr) return false;
  const QString text = ClipboardCopy();
  if (text.isEmpty()) {
    ShowStatus("Nothing to paste: the clipboard holds no objects or tiles of a map");
    return false;
  }
  CopiedGroup group;
  std::string problem;
  if (!ReadClip(text.toStdString(), workspace, group, problem)) {
    ShowStatus("Nothing pasted: the clipboard's copy is refused: " + QString::fromStdString(problem));
    return false;
  }
  const PasteOutcome outcome = frmEnv_->Paste(group);
  ShowStatus(QString::fromStdString(outcome.Message()));
  // The result is true only when the paste was not refused and placed at least one object or tile.
  return !outcome.refused && outcome.objects + outcome.tiles > 0;
}

void TfrmMDI::ReplacePrototypeClick() {
  if (loading_ || frmEnv_ == nullptr || frmEnv_->Document() == nullptr) return;
  CObjSet& objects = *frmEnv_->Document()->objects;
  ReplaceChoice choice;
  choice.targets.elevation = frmEnv_->view.elevation;
  // The dialog is prefilled with the prototype of the last selected object, as both source and
  // target. The object set's current record is switched to read it and then restored.
  if (objects.LastSelected() != kNoRecord) {
    const Record saved = objects.Current();
    objects.SetCurrent(objects.LastSelected());
    objects.GetPid(choice.targets.fromType, choice.targets.fromNumber);
    objects.SetCurrent(saved);
    choice.toType = choice.targets.fromType;
    choice.toNumber = choice.targets.fromNumber;
  }
  if (!dialogs.chooseReplacement(this, objects.SelectedCount(), frmEnv_->view.elevation, choice)) return;
  QString problem;
  const int changed = frmEnv_->ReplacePrototype(choice.targets, choice.toType, choice.toNumber, problem);
  // A negative count means an error that is reported in a dialog. Zero means no object matched,
  // which goes only to the status bar.
  if (changed < 0) {
    dialogs.showError(this, "Replace Prototype", "Nothing was replaced:\n" + problem, {});
    return;
  }
  ShowStatus(changed == 0 ? QString("No object has that prototype")
                          : "Replaced the prototype of " + Count(changed, "object", "objects"));
}

}  // namespace hexlor
