/*
 * A frameless, always-on-top tool window that shows loading progress by reading an integer it does
 * not own. Start stores the address of the caller's counter, and the 100 ms timer then copies that
 * counter into the bar until it reaches the maximum, when Finish stops the timer. The counter must
 * stay alive for as long as polling runs, because UpdatePos reads it through the stored pointer.
 */
#include "gui/app/progress_window.h"

#include <QPainter>

#include <algorithm>

namespace hexlor {
namespace {

constexpr int kWidth = 333;
constexpr int kHeight = 137;
const QColor kBody(233, 233, 243);
const QColor kFrame(99, 101, 123);

}  // namespace

// The window centres itself over its owner and shows itself at once, so it is on screen before
// Start is called.
TfrmPBar::TfrmPBar(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setFixedSize(kWidth, kHeight);
  lblCaption = new QLabel(this);
  lblCaption->setGeometry(11, 8, kWidth - 22, 16);
  lblCaption->setStyleSheet("font: bold 11px Arial; color: black; background: transparent;");
  lblStatus = new QLabel(this);
  lblStatus->setGeometry(24, 40, kWidth - 48, 18);
  pbar = new QProgressBar(this);
  pbar->setGeometry(16, 96, 305, 16);
  pbar->setRange(0, 100);
  pbar->setTextVisible(false);
  pbar->setStyleSheet(
      "QProgressBar { border: 2px solid black; background: white; }"
      "QProgressBar::chunk { background: black; }");
  tm.setInterval(100);
  connect(&tm, &QTimer::timeout, this, &TfrmPBar::UpdatePos);
  if (owner != nullptr) move(owner->geometry().center() - rect().center());
  show();
}

// Once Start returns, the caller owns the counter's progress and the window only reads it.
void TfrmPBar::Start(const QString& caption, const QString& status, int minimum, int maximum,
                     int& k) {
  if (caption != "0") lblCaption->setText(caption);
  if (status != "0") lblStatus->setText(status);
  pbar->setRange(minimum, maximum);
  // This shows the counter's old value clamped into the new range before the counter is reset. The
  // max keeps std::clamp valid when maximum is below minimum. Example: range 0–100 with k at 250
  // shows 100, then k becomes 0.
  pbar->setValue(std::clamp(k, minimum, std::max(minimum, maximum)));
  counter = &k;
  // repaint paints the bar at once, before the next event-loop turn.
  pbar->repaint();
  k = minimum;
  tm.start();
}

void TfrmPBar::UpdatePos() {
  if (counter == nullptr) return;
  // The bar never gets a value above its maximum. Reaching the maximum also stops the timer
  // through Finish.
  pbar->setValue(std::min(*counter, pbar->maximum()));
  if (*counter >= pbar->maximum()) Finish();
}

void TfrmPBar::Finish() {
  pbar->setValue(pbar->maximum());
  pbar->repaint();
  tm.stop();
}

void TfrmPBar::paintEvent(QPaintEvent*) {
  // A dark title banner over a light body framed in slate.
  QPainter painter(this);
  painter.fillRect(rect(), kBody);
  // The banner fades over the top 30 pixels. The frame starts at y 29, so its 2-pixel pen covers
  // the banner's lower edge.
  QLinearGradient banner(0, 0, 0, 30);
  banner.setColorAt(0, QColor(164, 170, 205));
  banner.setColorAt(1, QColor(120, 126, 168));
  painter.fillRect(QRect(0, 0, kWidth, 30), banner);
  painter.setPen(QPen(kFrame, 2));
  painter.drawRect(QRect(1, 29, kWidth - 2, kHeight - 30));
}

}  // namespace hexlor
