#pragma once
// What a person can read of a list's columns: the headings and cells that would be drawn cut
// off ("..."), each as "column N: text".

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTextLayout>
#include <QTreeWidget>
#include <cmath>
#include <string>
#include <vector>

namespace varnu::test {

// A heading needs its text width and the header's margins on both sides.
inline std::vector<std::string> ElidedHeadings(const QTreeWidget& list) {
  const QHeaderView* header = list.header();
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const QFontMetrics metrics(header->font());
  std::vector<std::string> elided;
  for (int c = 0; c < list.columnCount(); ++c) {
    const QString text = list.headerItem()->text(c);
    if (list.columnWidth(c) > 0 && list.columnWidth(c) < metrics.horizontalAdvance(text) + margins)
      elided.push_back("column " + std::to_string(c) + ": " + text.toStdString());
  }
  return elided;
}

// A cell needs its laid-out text width, rounded up to whole pixels, and the style's text margin
// on both sides.
inline std::vector<std::string> ElidedCells(const QTreeWidget& list, int column) {
  const int margins =
      2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  std::vector<std::string> elided;
  for (int r = 0; r < list.topLevelItemCount(); ++r) {
    const QString text = list.topLevelItem(r)->text(column);
    QTextLayout layout(text, list.font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const int needed = static_cast<int>(std::ceil(line.naturalTextWidth())) + margins;
    if (!text.isEmpty() && list.columnWidth(column) < needed)
      elided.push_back("column " + std::to_string(column) + ": " + text.toStdString());
  }
  return elided;
}

}  // namespace varnu::test
