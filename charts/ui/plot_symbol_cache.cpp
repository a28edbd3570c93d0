#include "charts/ui/plot_symbol_cache.h"

#include <string>

#include "foundation/paths.h"

namespace {

// The strip row (from 0) of a size, or -1.
int RowOf(bool filled, int size) {
  if (size < 3 || size % 2 == 0) return -1;
  const int k = (size - 3) / 2;
  if (filled) return k < 6 ? k : -1;
  return k < 3 ? 6 + k : -1;
}

}  // namespace

PlotSymbolCache::~PlotSymbolCache() {
  Clear();
}

bool PlotSymbolCache::Load(std::string_view relativePath, int count) {
  Clear();
  const std::string path = GetExeFolder() + std::string(relativePath);
  QImage strip;
  if (!strip.load(QString::fromStdString(path)) || strip.isNull()) return false;
  strip.convertTo(QImage::Format_RGB32);
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_unique<PlotSymbolEntry>();
    for (int k = 0; k < kSymbolRows; ++k) {
      // Columns past the strip's edge come out as whatever the copy gives (black here).
      QImage cell = strip.copy(QRect(i * kSymbolCell, k * kSymbolCell, kSymbolCell, kSymbolCell));
      entry->cells[k].Create(std::move(cell));
    }
    entries_.push_back(std::move(entry));
    ++count_;
  }
  for (const auto& e : entries_) index_.push_back(e.get());
  return true;
}

const MemoryBitmap* PlotSymbolCache::GetSymbol(std::uint32_t index, bool filled, int size,
                                               int& width, int& height) const {
  width = height = 0;
  const int row = RowOf(filled, size);
  if (row < 0 || count_ <= 0) return nullptr;
  const std::uint32_t n = static_cast<std::uint32_t>(count_);
  const MemoryBitmap& cell = index_[(index - 1u + n) % n]->cells[row];
  width = cell.width;
  height = cell.height;
  return &cell;
}

void PlotSymbolCache::Clear() {
  for (auto& entry : entries_)
    for (MemoryBitmap& cell : entry->cells) cell.Release();
  entries_.clear();
  count_ = 0;
  index_.clear();
}

void DrawSymbolCentred(QPainter& painter, int x, int y, const MemoryBitmap& cell, int width,
                       int height) {
  TransparentBlt(painter, x - width / 2, y - height / 2, width, height, cell);
}
