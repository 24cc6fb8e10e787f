/*
 * Draws the program's own icons and cursors into pixmaps with antialiased QPainter calls.
 * LabelGlyph and ToolCursor stand alone, and PenCursor is used only by ToolCursor.
 */
#include "gui/app/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace hexlor {

QIcon LabelGlyph(const QString& label, const QColor& colour) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(QPen(colour.darker(160), 1));
  painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont font("DejaVu Sans");
  // Two or more characters get a 9-pixel font so they fit the 21-pixel tile; one character gets
  // 12.
  font.setPixelSize(label.size() > 1 ? 9 : 12);
  font.setBold(true);
  painter.setFont(font);
  // Tiles with lightness above 140 get black text, darker ones white, for contrast.
  painter.setPen(colour.lightness() > 140 ? Qt::black : Qt::white);
  painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

namespace {

// A pen pointing down-left, its tip at the hot spot.
QCursor PenCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath pen;
  pen.moveTo(1, 31);
  pen.lineTo(5, 21);
  pen.lineTo(22, 4);
  pen.lineTo(28, 10);
  pen.lineTo(11, 27);
  pen.closeSubpath();
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(QColor(250, 220, 90));
  painter.drawPath(pen);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygonF({QPointF(1, 31), QPointF(3, 25), QPointF(7, 29)}));
  // The hot spot (1, 31) is the pen's tip, where both the body and the black triangle begin.
  return QCursor(pixmap, 1, 31);
}

}  // namespace

QCursor ToolCursor(int number) {
  switch (number) {
    case 2: return QCursor(Qt::ClosedHandCursor);
    case 3: return QCursor(Qt::CrossCursor);
    case 4: return PenCursor();
    case 8: return QCursor(Qt::SizeAllCursor);
    // Any other number, 1 included, gets the open hand.
    default: return QCursor(Qt::OpenHandCursor);
  }
}

}  // namespace hexlor
