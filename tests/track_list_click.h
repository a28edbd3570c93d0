#pragma once
// A left click in the middle of a row of a track list, as a user makes it.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "review/ui/my_trk_list_ctrl.h"

namespace varnu::test {

inline void ClickRow(CMyTrkListCtrl& list, int row) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* item = tree->topLevelItem(row);
  ASSERT_NE(item, nullptr);
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

}  // namespace varnu::test
