/*
 * Draws a caption straight into a surface's pixels by wrapping them, uncopied, in a 32-bit RGB
 * image that a painter writes to.
 */
#include "gui/view/qt_text_drawer.h"

#include <QFont>
#include <QImage>
#include <QPainter>


namespace hexlor {

void QtTextDrawer::DrawText(Surface& target, int x, int y, const std::string& text,
                            Pixel colour, Font font) {
  // A zero-width surface has no row to wrap, so nothing is drawn.
  if (target.Width() == 0) return;
  QImage image(reinterpret_cast<uchar*>(target.Row(0)), target.Width(), target.Height(),
               target.Width() * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
  QPainter painter(&image);
  QFont face(font == Font::kPalette ? "Tahoma" : "DejaVu Sans");
  face.setPixelSize(11);
  face.setBold(true);
  painter.setFont(face);
  painter.setPen(QColor::fromRgb(colour));
  // The painter places text by its baseline, so adding the ascent makes y the top of the caption.
  painter.drawText(x, y + QFontMetrics(face).ascent(), QString::fromStdString(text));
}

}  // namespace hexlor
