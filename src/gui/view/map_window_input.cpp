// The map window's input: the map view's mouse and keys, the mini map, the object palette
// and the inventory panel, each handed to its core object.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "gui/app/glyphs.h"
#include "gui/dialogs/count_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/map_window.h"

namespace hexlor {
namespace {

// Turns Qt's button into the controller's three-way button: anything other than left or right
// becomes kOther. imgMapMouseDown handles the middle button before it gets here.
MouseButton ButtonOf(const QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: return MouseButton::kLeft;
    case Qt::RightButton: return MouseButton::kRight;
    default: return MouseButton::kOther;
  }
}

// The event's position in the receiving widget's coordinates, rounded to whole pixels.
QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

// View pixels one notch of the wheel scrolls.
constexpr int kWheelStep = 96;
// Qt's angleDelta for one wheel notch, in eighths of a degree: 120 is 15 degrees.
constexpr int kNotch = 120;

}  // namespace

// ---- palette and inventory panel ----

void TfrmEnv::ShowPalette() {
  if (!palette_) return;
  // Blocks sb's signals while its range and value are set, so setValue does not loop back into
  // sbScroll and move the palette again.
  const QSignalBlocker quiet(sb);
  sb->setRange(palette_->ScrollMinimum(), palette_->ScrollMaximum());
  sb->setValue(palette_->ScrollPosition());
  sb->setEnabled(palette_->ScrollEnabled());
  (palette_->globalList ? btnWorld : btnLocal)->setChecked(true);  // chosen automatically, too
  // The palette decides from the number of objects selected on the map whether Add is possible.
  btnAdd->setEnabled(palette_->AddEnabled(document_->objects->SelectedCount()));
  imgObj->update();
}

void TfrmEnv::RedrawPalette() {
  if (!palette_) return;
  // The palette's picture is redrawn first, so ShowPalette reads the scroll state that goes with
  // it.
  palette_->DrawPalette();
  ShowPalette();
}

void TfrmEnv::ShowInventory() {
  // As in ShowPalette, blocking keeps setValue from firing sbINVChange while the bar is set from
  // the inventory.
  const QSignalBlocker quiet(sbINV);
  sbINV->setRange(inventory_->ScrollMinimum(), inventory_->ScrollMaximum());
  sbINV->setValue(inventory_->ScrollPosition());
  sbINV->setEnabled(inventory_->ScrollEnabled());
  // Change and Remove are enabled by the same single condition of the inventory.
  btnChange->setEnabled(inventory_->ChangeRemoveEnabled());
  btnRemove->setEnabled(inventory_->ChangeRemoveEnabled());
  imgInv->update();
}

void TfrmEnv::tabcChange(int tab) {
  if (!palette_) return;
  // ShowPalette afterwards reads the new tab's scroll range, position and buttons back into the
  // widgets.
  palette_->ChangeTab(tab);
  ShowPalette();
}

void TfrmEnv::sbScroll(int position) {
  if (!palette_) return;
  palette_->SetScrollPosition(position);
  ShowPalette();
}

void TfrmEnv::imgObjMouseDown(QMouseEvent* event) {
  if (!palette_) return;
  // Only the horizontal position is passed to Pick. statusText goes to status panel 4 when
  // something was picked, and the map is redrawn only when the pick reports filled.
  const ObjectPalette::PickResult result = palette_->Pick(PointOf(event).x());
  if (result.picked) SetPanelText(4, result.statusText);
  if (result.filled) RedrawMap(true);
  ShowPalette();
}

void TfrmEnv::imgInvMouseDown(QMouseEvent* event) {
  if (!inventory_) return;
  // Only the vertical position is passed, to choose a row.
  inventory_->PickRow(PointOf(event).y());
  ShowInventory();
}

void TfrmEnv::InventoryEdited(bool modified) {
  // The rebuild moved records: the properties window reads its object anew.
  if (modified && properties_ != nullptr) properties_->Refresh();
  // Runs even when nothing was modified, for instance after a cancelled dialog, so the buttons and
  // scroll bar always match the inventory.
  ShowInventory();
}

void TfrmEnv::btnChangeClick() {
  if (inventory_ && fmChange_ != nullptr) {
    // Change calls back with a count. AskCount shows it in the dialog, and its answer goes back to
    // Change, whose result says whether the inventory was modified.
    InventoryEdited(inventory_->Change([this](int count) { return fmChange_->AskCount(count); }));
  }
}

void TfrmEnv::btnRemoveClick() {
  if (inventory_) InventoryEdited(inventory_->Remove());
}

void TfrmEnv::btnAddClick() {
  // Adds the item currently chosen on the palette's current tab.
  if (inventory_ && palette_) InventoryEdited(inventory_->Add(palette_->paletteTab, palette_->paletteItem));
}

void TfrmEnv::sbINVChange(int position) {
  if (!inventory_) return;
  inventory_->SetScrollPosition(position);
  ShowInventory();
}

void TfrmEnv::SetDragCursor(bool dragging) {
  // Keeps the pushes and pops balanced: Qt stacks override cursors, so setting twice without a
  // restore would need two restores.
  if (dragging == dragCursor_) return;
  dragCursor_ = dragging;
  if (dragging) {
    QApplication::setOverrideCursor(ToolCursor(2));
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TfrmEnv::ShowProperties() {
  if (properties_ == nullptr) return;
  properties_->show();
  // raise brings an already visible window to the front.
  properties_->raise();
}

// ---- mouse and keys ----

void TfrmEnv::imgMapMouseDown(QMouseEvent* event) {
  // Focus is taken first, even without a controller, so keyPressEvent gets the keys that follow.
  setFocus();
  if (!controller_) return;
  if (event->button() == Qt::MiddleButton) {
    // The middle button pans, whatever the tool; the tools never see it.
    middleDrag_ = true;
    // middleAt_ is the point the next pan is measured from.
    middleAt_ = PointOf(event);
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    return;
  }
  // Left, right and other buttons go to the controller with the press position.
  controller_->MouseDown(PointOf(event).x(), PointOf(event).y(), ButtonOf(event));
}

void TfrmEnv::imgMapMouseMove(QMouseEvent* event) {
  if (!controller_) return;
  const QPoint at = PointOf(event);
  mouseOverMap_ = true;
  // lastMouse_ and mouseOverMap_ are what the status bar and hover outline read.
  lastMouse_ = at;
  if (middleDrag_) {
    // Pans by the distance since the last move. Going from (100,50) to (110,45) pans by (10,-5),
    // and middleAt_ then moves on so the next move is measured from (110,45).
    controller_->PanView(at.x() - middleAt_.x(), at.y() - middleAt_.y());
    middleAt_ = at;
    // Only the status bar and the outline follow: the tools do not see a middle drag.
    ShowMousePosition();
    return;
  }
  controller_->MouseMove(at.x(), at.y());
  UpdateHoverOutline();
}

void TfrmEnv::imgMapWheel(QWheelEvent* event) {
  // Accepted before any other check, so the wheel never goes on to a parent widget, even when
  // there is no controller.
  event->accept();
  if (!controller_) return;
  const QPoint delta = event->angleDelta();
  const QPoint at = event->position().toPoint();
  if (event->modifiers() & Qt::ControlModifier) {
    // One step per notch, around the mouse point; touchpads send smaller deltas that add up.
    wheelZoomRest_ += delta.y() != 0 ? delta.y() : delta.x();
    // The loops handle several notches arriving in a single event.
    while (wheelZoomRest_ >= kNotch) {
      wheelZoomRest_ -= kNotch;
      controller_->ZoomBy(1, at.x(), at.y());
    }
    while (wheelZoomRest_ <= -kNotch) {
      wheelZoomRest_ += kNotch;
      controller_->ZoomBy(-1, at.x(), at.y());
    }
  } else if (event->modifiers() & Qt::ShiftModifier) {
    // Uses whichever axis carries the turn, so a wheel reported as horizontal or vertical both
    // scroll sideways.
    const int turn = delta.x() != 0 ? delta.x() : delta.y();
    // One notch of 120 pans 96 pixels. Integer division truncates, so a delta of 1 pans 0 and
    // small touchpad deltas are lost rather than added up.
    controller_->PanView(turn * kWheelStep / kNotch, 0);
  } else {
    controller_->PanView(delta.x() * kWheelStep / kNotch, delta.y() * kWheelStep / kNotch);
  }
  // The position is recorded after the pan so the status bar shows the map under the pointer.
  lastMouse_ = at;
  mouseOverMap_ = true;
  ShowMousePosition();
}

void TfrmEnv::imgMapMouseUp(QMouseEvent* event) {
  if (!controller_) return;
  const QPoint at = PointOf(event);
  if (event->button() == Qt::MiddleButton) {
    // Restores only when this drag set the cursor, so a middle release without its press leaves
    // the override stack alone.
    if (middleDrag_) QApplication::restoreOverrideCursor();
    middleDrag_ = false;
    return;
  }
  // A left press released over the panel is a click, which comes before the release.
  if (event->button() == Qt::LeftButton && imgMap->rect().contains(at)) controller_->Click();
  controller_->MouseUp(at.x(), at.y(), ButtonOf(event));
}

void TfrmEnv::imgMiniMapMouseDown(QMouseEvent* event) {
  if (miniMap_) {
    // The mini map only learns whether the button was the left one.
    miniMap_->MouseDown(PointOf(event).x(), PointOf(event).y(), event->button() == Qt::LeftButton);
  }
}

void TfrmEnv::imgMiniMapMouseMove(QMouseEvent* event) {
  if (miniMap_) miniMap_->MouseMove(PointOf(event).x(), PointOf(event).y());
}

void TfrmEnv::imgMiniMapMouseUp(QMouseEvent* event) {
  if (miniMap_) miniMap_->MouseUp(event->button() == Qt::LeftButton);
}

void TfrmEnv::keyPressEvent(QKeyEvent* event) {
  // Without a controller the key is dropped, not even passed to the base class.
  if (!controller_) return;
  MapKey key = MapKey::kOther;
  switch (event->key()) {
    case Qt::Key_Left: key = MapKey::kLeft; break;
    case Qt::Key_Right: key = MapKey::kRight; break;
    case Qt::Key_Up: key = MapKey::kUp; break;
    case Qt::Key_Down: key = MapKey::kDown; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = MapKey::kEnter; break;
    case Qt::Key_Delete: key = MapKey::kDelete; break;
    case Qt::Key_F5: key = MapKey::kF5; break;
    // Unmapped keys go to QWidget's handler and may reach the parent; mapped keys are consumed
    // here.
    default: QWidget::keyPressEvent(event); return;
  }
  // Alt is the only modifier the controller receives.
  controller_->KeyDown(key, event->modifiers() & Qt::AltModifier);
}

void TfrmEnv::popupMapPopup(const QPoint& at) {
  // The menu opens on the press and takes the release, which the view never sees: whatever
  // the buttons were doing ends here.
  if (controller_) controller_->CancelGesture();
  // Enabled from the controller's state at the moment the menu opens; with no controller every
  // item is disabled.
  piProperties->setEnabled(controller_ && controller_->PropertiesEnabled());
  piDelete->setEnabled(controller_ && controller_->DeleteEnabled());
  // Cut and Copy follow Delete's state.
  piCut->setEnabled(piDelete->isEnabled());
  piCopy->setEnabled(piDelete->isEnabled());
  // popupAt_ keeps the point in view coordinates for the menu's actions.
  popupAt_ = at;
  piPlayerStart->setEnabled(controller_ && controller_->PlayerStartEnabled(at.x(), at.y()));
  // The exit under the point is kept for Follow, which is disabled when there is none.
  popupExit_ = controller_ ? controller_->ExitAt(at.x(), at.y()) : std::nullopt;
  piFollow->setEnabled(popupExit_.has_value());
  // popup needs screen coordinates, hence mapToGlobal.
  popupMap->popup(imgMap->mapToGlobal(at));
}

}  // namespace hexlor
