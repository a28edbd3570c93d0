#pragma once
// MemoryBitmap: an image kept ready for drawing (the pixels as read, and a copy with pure magenta
// made transparent for the keyed copy), its size and whether it exists.

#include <QImage>
#include <string_view>

class QPainter;

inline constexpr QRgb kTransparentKey = 0xFFFF00FFu;  // RGB(255, 0, 255)

struct MemoryBitmap {
  QImage image;  // pixels unchanged
  QImage keyed;  // magenta pixels transparent
  bool isCreated = false;
  int width = 0;
  int height = 0;

  // Takes the picture over; an empty picture leaves the record released.
  void Create(QImage picture);
  // Nothing when not created.
  void Release();
};

// Copies w x h pixels from the bitmap's origin to (x, y), leaving out its magenta pixels.
void TransparentBlt(QPainter& painter, int x, int y, int w, int h, const MemoryBitmap& source);

// Reads folder + "/" + fileName into the record. On failure the box "Unable to load resource
// '%S'" names the path and the record stays released.
bool LoadPngIntoMemoryBitmap(std::string_view folder, MemoryBitmap& record,
                             std::string_view fileName);
