#include "charts/ui/memory_bitmap.h"

#include <QPainter>
#include <string>

#include "foundation/printf_text.h"
#include "platform/message_box.h"

void MemoryBitmap::Create(QImage picture) {
  Release();
  if (picture.isNull()) return;
  image = picture.convertToFormat(QImage::Format_RGB32);
  keyed = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if (row[x] == kTransparentKey) row[x] = 0;
  }
  keyed.convertTo(QImage::Format_ARGB32_Premultiplied);
  width = image.width();
  height = image.height();
  isCreated = true;
}

void MemoryBitmap::Release() {
  if (!isCreated) return;
  image = QImage();
  keyed = QImage();
  isCreated = false;
}

void TransparentBlt(QPainter& painter, int x, int y, int w, int h, const MemoryBitmap& source) {
  if (!source.isCreated || w <= 0 || h <= 0) return;
  painter.drawImage(QPoint(x, y), source.keyed, QRect(0, 0, w, h));
}

bool LoadPngIntoMemoryBitmap(std::string_view folder, MemoryBitmap& record,
                             std::string_view fileName) {
  record.isCreated = false;
  const std::string path = std::string(folder) + "/" + std::string(fileName);
  QImage picture;
  if (!picture.load(QString::fromStdString(path)) || picture.isNull()) {
    platform::MessageBox({}, PrintfText("Unable to load resource '%s'", path.c_str()), "Varnu",
                         platform::MB_OK);
    return false;
  }
  record.Create(std::move(picture));
  return true;
}
