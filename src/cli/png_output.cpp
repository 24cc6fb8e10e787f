/*
 * Wraps a surface's pixels in a QImage as 32-bit RGB, with a row stride of Width pixels, and saves
 * it through Qt's PNG writer.
 */
#include "cli/png_output.h"

#include <QImage>
#include <QString>

namespace hexlor::cli {

bool SavePng(const Surface& surface, const std::string& path) {
  const QImage image(reinterpret_cast<const uchar*>(surface.Row(0)), surface.Width(),
                     surface.Height(), surface.Width() * static_cast<int>(sizeof(Pixel)),
                     QImage::Format_RGB32);
  return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace hexlor::cli
