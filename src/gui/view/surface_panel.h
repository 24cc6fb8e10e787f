#pragma once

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

 signals:
  void mousePressed(QMouseEvent* event);
  void mouseMoved(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);
  void mouseLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override { emit mousePressed(event); }
  void mouseMoveEvent(QMouseEvent* event) override { emit mouseMoved(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { emit mouseReleased(event); }
  void leaveEvent(QEvent*) override { emit mouseLeft(); }

 private:
  const Surface* surface_ = nullptr;
};

}  // namespace hexlor
