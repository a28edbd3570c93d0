#pragma once
// A left click on a column heading of a report-view list, as a user sorts it.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/controls.h"

namespace varnu::test {

inline void ClickListHeader(platform::ui::CListCtrl& list, int column) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(tree, nullptr);
  QHeaderView* header = tree->header();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace varnu::test
