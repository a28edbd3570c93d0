#include "charts/ui/plot_symbol_cache.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "foundation/paths.h"

namespace {

QImage Strip(const char* name) {
  QImage strip(QString::fromStdString(GetExeFolder() + "/img/" + name));
  return strip.convertToFormat(QImage::Format_RGB32);
}

QImage Block(const QImage& strip, int column, int row) {
  return strip.copy(column * kSymbolCell, row * kSymbolCell, kSymbolCell, kSymbolCell);
}

TEST(PlotSymbolCacheTest, ArtworkFollowsTheStripLayout) {
  struct Case {
    const char* name;
    int width, height;
  } const cases[] = {
      {"symbols1.png", 64 * 32, 288},
      {"symbols3.png", 6 * 32, 288},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage strip = Strip(c.name);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.width(), c.width);
    EXPECT_EQ(strip.height(), c.height);
    EXPECT_EQ(strip.pixel(0, 0), kTransparentKey);  // cell corners stay transparent
  }
  for (const char* arrow :
       {"up", "up_highlight", "up_grabbed", "left", "left_highlight", "left_grabbed"}) {
    const std::string file = std::string("res_axis_range_arrow_") + arrow + ".png";
    EXPECT_FALSE(Strip(file.c_str()).isNull()) << file;
  }
}

TEST(PlotSymbolCacheTest, IndexWrapsAndSizesPickTheRows) {
  PlotSymbolCache cache;
  ASSERT_TRUE(cache.Load("/img/symbols1.png", 64));
  EXPECT_EQ(cache.Count(), 64);
  const QImage strip = Strip("symbols1.png");
  ASSERT_NE(Block(strip, 0, 3), Block(strip, 1, 3));
  ASSERT_NE(Block(strip, 0, 3), Block(strip, 63, 3));
  struct Case {
    std::uint32_t index;
    bool filled;
    int size;
    int column, row;
  } const cases[] = {
      {1, true, 9, 0, 3},   {65, true, 9, 0, 3}, {0, true, 9, 63, 3},
      {64, true, 9, 63, 3}, {2, true, 3, 1, 0},  {2, true, 13, 1, 5},
      {7, false, 3, 6, 6},  {7, false, 7, 6, 8}, {129, false, 5, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index * 100 + c.size);
    int w = -1, h = -1;
    const MemoryBitmap* cell = cache.GetSymbol(c.index, c.filled, c.size, w, h);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(cell->image, Block(strip, c.column, c.row));
  }
}

TEST(PlotSymbolCacheTest, SizesOutsideAVariantGiveNothing) {
  PlotSymbolCache cache;
  ASSERT_TRUE(cache.Load("/img/symbols1.png", 64));
  struct Case {
    bool filled;
    int size;
  } const cases[] = {{false, 9}, {false, 11}, {false, 13}, {true, 4},
                     {false, 4}, {true, 15},  {true, 1},   {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    int w = -1, h = -1;
    EXPECT_EQ(cache.GetSymbol(1, c.filled, c.size, w, h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
}

TEST(PlotSymbolCacheTest, MissingStripLeavesTheCacheEmpty) {
  PlotSymbolCache cache;
  ASSERT_TRUE(cache.Load("/img/symbols1.png", 64));
  EXPECT_FALSE(cache.Load("/img/no_such_strip.png", 6));
  EXPECT_EQ(cache.Count(), 0);
  int w = -1, h = -1;
  EXPECT_EQ(cache.GetSymbol(1, true, 5, w, h), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(PlotSymbolCacheTest, SecondLoadReplacesTheFirst) {
  PlotSymbolCache cache;
  ASSERT_TRUE(cache.Load("/img/symbols1.png", 64));
  ASSERT_TRUE(cache.Load("/img/symbols3.png", 6));
  EXPECT_EQ(cache.Count(), 6);
  int w = 0, h = 0;
  const MemoryBitmap* cell = cache.GetSymbol(7, true, 5, w, h);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->image, Block(Strip("symbols3.png"), 0, 1));
}

TEST(PlotSymbolCacheTest, MagentaStaysOutOfTheDrawing) {
  PlotSymbolCache cache;
  ASSERT_TRUE(cache.Load("/img/symbols3.png", 6));
  int w = 0, h = 0;
  const MemoryBitmap* cell = cache.GetSymbol(4, true, 13, w, h);
  ASSERT_NE(cell, nullptr);
  QImage canvas(40, 40, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  DrawSymbolCentred(p, 20, 20, *cell, w, h);
  p.end();
  int marked = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      EXPECT_NE(canvas.pixel(x, y), kTransparentKey);
      if (canvas.pixel(x, y) != QColor(Qt::white).rgb()) ++marked;
    }
  }
  EXPECT_GE(marked, 13 * 13 / 2);  // an opaque symbol of size 13 around the centre
  EXPECT_NE(canvas.pixel(20, 20), QColor(Qt::white).rgb());
  EXPECT_EQ(canvas.pixel(20 - 16 + 1, 20 - 16 + 1), QColor(Qt::white).rgb());
}

}  // namespace
