/*
 * Shows a core surface in a widget, draws an optional outline over it, and passes mouse, wheel and
 * resize events on as signals to whoever listens.
 */
#include "gui/view/surface_panel.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

namespace hexlor {

SurfacePanel::SurfacePanel(int width, int height, QWidget* parent) : QWidget(parent) {
  setFixedSize(width, height);
  // Qt skips clearing the background before each paint; paintEvent draws the surface, or black
  // when there is none.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events would arrive only while a button is held, so the hex under the
  // mouse could not be followed.
  setMouseTracking(true);
}

void SurfacePanel::SetSurface(const Surface* surface) {
  surface_ = surface;
  update();
}

void SurfacePanel::SetResizable(int minimumWidth, int minimumHeight) {
  setMinimumSize(minimumWidth, minimumHeight);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void SurfacePanel::SetOutline(const QPolygon& outline, const QColor& colour) {
  // An unchanged outline returns early, so moving within the same hex does not repaint.
  if (outline == outline_ && colour == outlineColour_) return;
  outline_ = outline;
  outlineColour_ = colour;
  update();
}

void SurfacePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized(event->size());
}

void SurfacePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (surface_ == nullptr || surface_->Width() == 0) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // The rows are read in place with a stride of Width pixels; nothing is copied.
  const QImage image(reinterpret_cast<const uchar*>(surface_->Row(0)), surface_->Width(),
                     surface_->Height(), surface_->Width() * static_cast<int>(sizeof(Pixel)),
                     QImage::Format_RGB32);
  painter.drawImage(0, 0, image);
  if (!outline_.isEmpty()) {
    painter.setPen(QPen(outlineColour_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline_);
  }
}

}  // namespace hexlor
