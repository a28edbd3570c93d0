#pragma once
// PlotSymbolCache: the plot symbols of a strip image cut once into ready 32 x 32 cells. A strip
// holds one column per symbol and nine rows: filled sizes 3 to 13, then outline sizes 3 to 7.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "charts/ui/memory_bitmap.h"

inline constexpr int kSymbolCell = 32;
inline constexpr int kSymbolRows = 9;

struct PlotSymbolEntry {
  MemoryBitmap cells[kSymbolRows];  // cell k holds row k of the strip
};

class PlotSymbolCache {
 public:
  PlotSymbolCache() = default;
  ~PlotSymbolCache();
  PlotSymbolCache(const PlotSymbolCache&) = delete;
  PlotSymbolCache& operator=(const PlotSymbolCache&) = delete;

  // Empties the cache, reads the executable folder followed by relativePath ("/img/...") and
  // cuts count symbols. False when the image cannot be read; the cache then stays empty.
  bool Load(std::string_view relativePath, int count);
  // The cell of a symbol counted from 1 and wrapping (0 is the last); filled takes sizes 3 to
  // 13, outline 3 to 7. Null with width and height 0 for any other size or an empty cache.
  const MemoryBitmap* GetSymbol(std::uint32_t index, bool filled, int size, int& width,
                                int& height) const;
  void Clear();
  int Count() const { return count_; }

 private:
  std::vector<std::unique_ptr<PlotSymbolEntry>> entries_;
  std::int32_t count_ = 0;
  std::vector<PlotSymbolEntry*> index_;
};

// Draws the cell centred on (x, y), leaving out its magenta pixels.
void DrawSymbolCentred(QPainter& painter, int x, int y, const MemoryBitmap& cell, int width,
                       int height);
