#pragma once

#include <QPolygon>
#include <QWidget>

#include "core/platform/surface.h"

namespace hexlor {

// A panel that shows a surface the core draws into: painting draws the surface's pixels
// through an image that wraps them without copying. Mouse events go to whoever listens.
class SurfacePanel : public QWidget {
  Q_OBJECT

 public:
  SurfacePanel(int width, int height, QWidget* parent);

  // The surface shown; nullptr shows black. The panel does not own it.
  void SetSurface(const Surface* surface);
  // Lets the panel grow beyond its first size (the map view follows its window).
  void SetResizable(int minimumWidth, int minimumHeight);
  // An outline drawn over the surface when the panel is presented (the hex under the mouse);
  // empty for none. It is not part of the surface, so it costs no redraw.
  void SetOutline(const QPolygon& outline, const QColor& colour);
  const QPolygon& Outline() const { return outline_; }

 signals:
  void mousePressed(QMouseEvent* event);
  void mouseMoved(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);
  void mouseLeft();
  void wheelTurned(QWheelEvent* event);
  void resized(QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override { emit mousePressed(event); }
  void mouseMoveEvent(QMouseEvent* event) override { emit mouseMoved(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { emit mouseReleased(event); }
  void leaveEvent(QEvent*) override { emit mouseLeft(); }
  void wheelEvent(QWheelEvent* event) override { emit wheelTurned(event); }
  void resizeEvent(QResizeEvent* event) override;

 private:
  const Surface* surface_ = nullptr;
  QPolygon outline_;
  QColor outlineColour_;
};

}  // namespace hexlor
