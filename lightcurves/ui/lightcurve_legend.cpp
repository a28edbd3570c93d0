// The legend element: a white box with a drop shadow, a header line and one line per legend
// group with its symbol, or the key of the two halves in the split-halves plot.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "lightcurves/ui/lightcurve_elements.h"

namespace {

QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).replace("\r\n", "\n");
}

std::string EntrySample(const LightcurveGraphSettings& g, const LightcurveLegendOptions& o,
                        std::span<const LegendEntry> entries) {
  const bool shortLabels = (g.legendFlags & kLegendShortLabels) != 0;
  std::int32_t largest = 0;
  for (const LegendEntry& e : entries) largest = std::max(largest, e.setNumber);
  switch (g.legendGrouping) {
    case 0: {
      LegendEntry zero;
      zero.setNumber = largest;
      return FormatSetLabel(g, o, largest, zero);
    }
    case 1:
      return shortLabels ? "Clear" : "Clear filter";
    case 2:
      return shortLabels ? "r'" : "r' MagBand";
    case 3:
      return shortLabels ? "W84X" : "Stn W84X";
    case 4:
      return "C/2019 Y4-A";
    default:
      return "Label 2";
  }
}

// The large symbols flag wins over the plot's own size. Without it, size 2 gives 5, sizes 3 to 6
// give 7 and any other value gives 3.
int LegendSymbolSize(const LightcurveGraphSettings& g) {
  if (g.legendFlags & kLegendLargeSymbols) return 7;
  if (g.plotSymbolSize == 2) return 5;
  return g.plotSymbolSize >= 3 && g.plotSymbolSize <= 6 ? 7 : 3;
}

// Three stacked lines make a stroke 3 pixels thick. The middle one is a pixel longer at each end,
// which rounds the tips.
void CurveSample(QPainter& p, int x, int y) {
  p.drawLine(x - 6, y, x + 10, y);
  p.drawLine(x - 5, y - 1, x + 9, y - 1);
  p.drawLine(x - 5, y + 1, x + 9, y + 1);
}

}  // namespace

// Appends without looking for duplicates, so call Clear before filling the legend again.
void CLightcurveLegend::AddSet(const PhotoSet& set, std::int32_t key, std::int32_t setNumber,
                               double firstJd, double lastJd) {
  entries.push_back(MakeLegendEntry(set, key, setNumber, firstJd, lastJd));
}

void CLightcurveLegend::CreateGdiObjects(const LightcurveGraphSettings& g) {
  font_ = LightcurveFont(g.legendFontSize, context_.dpi);
}

// Returns 9999 when there are no entries, while LatestYear returns 0, so an empty legend has its
// earliest year after its latest.
int CLightcurveLegend::EarliestYear() const {
  int y = 9999;
  for (const LegendEntry& e : entries) y = std::min(y, e.first[0]);
  return y;
}

int CLightcurveLegend::LatestYear() const {
  int y = 0;
  for (const LegendEntry& e : entries) y = std::max(y, e.first[0]);
  return y;
}

// Needs the font from CreateGdiObjects. The result is also kept in measuredWidth and
// measuredHeight; rect is not changed.
QSize CLightcurveLegend::Measure(const LightcurveGraphSettings& g, const LightcurveLegendOptions& o,
                                 int plotHeight, int* lineHeight) {
  std::string header = LegendHeaderText(g, EarliestYear(), LatestYear(), false);
  std::string sample = EntrySample(g, o, entries);
  // Keeps room for the fit order line, which PaintEntries adds below the labels.
  if (fitOrder > 0 && sample.size() < 9) sample = "Xth Order";
  const QSize a = LightcurveTextSize(font_, header), b = LightcurveTextSize(font_, sample);
  const int line = std::max(a.height(), b.height());
  // The 42 is the 32 pixel symbol column plus 10 of spacing, the same sum PaintEntries uses for a
  // column.
  const int width = std::max(a.width(), b.width()) + 42;
  const bool titleLine = (g.legendFlags & kLegendHideTitle) == 0;
  int height = line * (static_cast<int>(entries.size()) + (titleLine ? 1 : 0) + (fitOrder > 0));
  // Cuts the box to whole lines that fit the plot less 10 pixels. With 16 pixel lines, 11 of them
  // need 176; in a plot 100 high, 90 / 16 = 5 lines remain, so the height is 80. The test on line
  // prevents a division by zero.
  if (height > plotHeight - 10 && line > 0) height = (plotHeight - 10) / line * line;
  measuredWidth = width;
  measuredHeight = height;
  if (lineHeight) *lineHeight = line;
  return {width, height};
}

// Paints from back to front: box, shadow, grips, then header and contents, so text lies over the
// grips. With no entries only the box, its shadow and any grips appear.
void CLightcurveLegend::Paint(QPainter& p, const LightcurveGraphSettings& g,
                              const LightcurveLegendOptions& o, const LegendSymbolPainter& symbol) {
  if (!g.showLegend) return;
  const int size = LegendSymbolSize(g);
  p.save();
  p.setFont(font_);
  const ElementRect r = GetRect();
  p.setPen(QPen(activeGrip >= 0 && context_.buttonDown ? QColor(255, 0, 0) : Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
  // The shadow is three lines thick and starts a little in from the left and top, so that it looks
  // offset to the lower right.
  for (int i = 0; i < 3; ++i) {
    p.drawLine(r.left + 4, r.bottom + i, r.right + 3, r.bottom + i);
    p.drawLine(r.right + i, r.top + 2, r.right + i, r.bottom + 3);
  }
  if (selected) DrawGrips(p, r);
  if (!entries.empty()) {
    p.setPen(QPen(Qt::black, 1));
    int y = r.top + 10;
    if ((g.legendFlags & kLegendHideTitle) == 0) {
      const std::string header = LegendHeaderText(g, EarliestYear(), LatestYear(), true);
      p.drawText(QRect(r.left, r.top + 5, r.right - r.left, std::max(1, r.bottom - r.top - 10)),
                 Qt::AlignHCenter | Qt::AlignTop, Text(header));
      // The header is drawn 5 pixels below the top, so adding 10 to its height leaves a gap of 5
      // before the first row.
      y = r.top + LightcurveTextSize(font_, header).height() + 10;
    }
    if (context_.plotMode == kPlotSplit && context_.splitColouring)
      PaintSplitKey(p, size, y, symbol);
    else
      PaintEntries(p, g, o, size, y, symbol);
  }
  p.restore();
}

// Lays the labels out row by row in as many columns as the box holds, so widening the legend by
// its grips reflows it. The fit order line, if there is one, takes the cell after the last label.
void CLightcurveLegend::PaintEntries(QPainter& p, const LightcurveGraphSettings& g,
                                     const LightcurveLegendOptions& o, int symbolSize, int y,
                                     const LegendSymbolPainter& symbol) {
  const auto labels = BuildEntryLabels(g, o, entries);
  const ElementRect r = GetRect();
  int textWidth = 0, textHeight = 0;
  for (const auto& [label, key] : labels) {
    const QSize s = LightcurveTextSize(font_, ShownLabel(label));
    textWidth = std::max(textWidth, s.width());
    textHeight = std::max(textHeight, s.height());
  }
  const std::string orderText = FitOrderText(fitOrder);
  if (fitOrder > 0) textWidth = std::max(textWidth, LightcurveTextSize(font_, orderText).width());
  const int columnWidth = textWidth + 32 + 10, rowHeight = textHeight + 4;
  // With a text width of 80 a column takes 122 pixels, so a box 300 wide holds 296 / 122 = 2
  // columns, and label k = 3 lands in column 1 of row 1. A box narrower than one column still gets
  // one, which also keeps the divisions by columns valid.
  const int columns = std::max(1, (r.right - r.left - 4) / columnWidth);
  int k = 0;
  p.setPen(QPen(Qt::black, 1));
  for (const auto& [label, key] : labels) {
    const int c = k % columns, row = k / columns;
    const int top = y + rowHeight * row;
    // Labels run in rows, so once one starts 10 pixels or more below the box, those after it would
    // too.
    if (top >= r.bottom + 10) break;
    const int left = r.left + 32 + columnWidth * c;
    p.drawText(QRect(left, top, context_.width - 5 - left, std::max(1, r.bottom - 5 - top)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Text(ShownLabel(label)));
    if (symbol)
      symbol(p, r.left + columnWidth * c + 18, top + (rowHeight - 5) / 2, key, symbolSize, false);
    ++k;
  }
  if (fitOrder <= 0) return;
  // k still points at the next free cell. If the loop stopped at the bottom of the box, this cell
  // is the one that failed there, and the same test skips the fit line as well.
  const int c = k % columns, row = k / columns;
  const int top = y + rowHeight * row;
  if (top >= r.bottom + 10) return;
  const int left = r.left + 32 + columnWidth * c;
  p.setPen(QPen(Qt::black, 1));
  p.drawText(QRect(left, top, context_.width - 5 - left, rowHeight), Qt::AlignLeft | Qt::AlignTop,
             Text(orderText));
  p.setPen(QPen(context_.curveColour, 1));
  CurveSample(p, r.left + columnWidth * c + 16, top + (rowHeight - 5) / 2);
}

void CLightcurveLegend::PaintSplitKey(QPainter& p, int symbolSize, int y,
                                      const LegendSymbolPainter& symbol) {
  const ElementRect r = GetRect();
  std::string text = "0.0 - 0.5\r\n0.5 - 1.0";
  // Has to equal the number of lines in text, because the row height below is the measured text
  // height divided by it.
  const int lines = fitOrder > 0 ? 4 : 2;
  if (fitOrder > 0) {
    text += "\r\nH1 " + FitOrderText(fitOrder) + "\r\nH2 " + FitOrderText(fitOrder);
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawText(QRect(r.left + 32, y, context_.width - 5 - r.left - 32, std::max(1, r.bottom - 5 - y)),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Text(text));
  // Four lines measuring 60 pixels give rows of 15, with symbols centred at y + 7 and y + 22 and
  // curve samples at y + 37 and y + 52.
  const int lineHeight = LightcurveTextSize(font_, text).height() / lines;
  const int x = r.left + symbolSize / 2 + 2 + 8;
  if (symbol) {
    // Both symbols use key 0; only the last argument tells the halves apart.
    symbol(p, x, y + lineHeight / 2, 0, symbolSize, false);
    symbol(p, x, y + lineHeight + lineHeight / 2, 0, symbolSize, true);
  }
  if (fitOrder <= 0) return;
  p.setPen(QPen(Qt::black, 1));
  CurveSample(p, x, y + 2 * lineHeight + lineHeight / 2);
  // The sample for H2 is red and the one for H1 black, whatever context_.curveColour holds.
  p.setPen(QPen(QColor(255, 0, 0), 1));
  CurveSample(p, x, y + 3 * lineHeight + lineHeight / 2);
}
