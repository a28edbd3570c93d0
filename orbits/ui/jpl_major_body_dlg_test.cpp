#include "orbits/ui/jpl_major_body_dlg.h"

#include <gtest/gtest.h>

#include "platform/ui/menu.h"
#include "tests/horizons_standin.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::HorizonsStandin;
using varnu::test::ScopedDataDir;

class JplMajorBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg_ = std::make_unique<CJPLMajorBodyDlg>(nullptr, HorizonsStandin::MajorBodies(),
                                              [this](int id) { applied_.push_back(id); });
    ASSERT_TRUE(dlg_->Create());
    dlg_->ShowWindow(SW_SHOW);
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < dlg_->List().GetItemCount(); ++row)
      texts.push_back(dlg_->List().GetItemText(row, column));
    return texts;
  }
  // Setting the text releases no key, so the key-up is called by hand. It always goes to the name
  // box, which is enough because FillList reads both filters.
  void Filter(int id, const std::string& text) {
    dlg_->SetDlgItemText(id, text);
    dlg_->NameFilter().OnKeyUp(0, 1, 0);
  }

  ScopedDataDir data_;
  std::vector<int> applied_;
  std::unique_ptr<CJPLMajorBodyDlg> dlg_;
};

TEST_F(JplMajorBodyTest, RowsFiltersAndSorting) {
  EXPECT_EQ(Column(1), (std::vector<std::string>{"0", "399", "699", "601", "-82"}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // Matching ignores case, and an entry must pass both filters: "e" in the name with "o" in the
  // alias leaves only 399.
  struct Case {
    const char* name;
    const char* alias;
    std::vector<std::string> ids;
  } cases[] = {{"sat", "", {"699"}},
               {"", "saturn", {"601"}},
               {"SA", "", {"699"}},
               {"", "", {"0", "399", "699", "601", "-82"}},
               {"e", "o", {"399"}}};
  for (const Case& c : cases) {
    dlg_->SetDlgItemText(CJPLMajorBodyDlg::kAliasFilter, c.alias);
    Filter(CJPLMajorBodyDlg::kNameFilter, c.name);
    EXPECT_EQ(Column(1), c.ids) << c.name << "/" << c.alias;
  }
  dlg_->SetDlgItemText(CJPLMajorBodyDlg::kAliasFilter, "");
  Filter(CJPLMajorBodyDlg::kNameFilter, "");
  dlg_->List().Sort(1, true);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"-82", "0", "399", "601", "699"}));
  // The first column holds the place in the answer, so sorting by it undoes the sort by ID.
  dlg_->List().Sort(0, true);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"0", "399", "699", "601", "-82"}));
}

TEST_F(JplMajorBodyTest, ApplyTargetIdOfTheSelectedRow) {
  ASSERT_TRUE(dlg_->List().ContextMenu());
  EXPECT_EQ(dlg_->List().ContextMenu()->GetMenuString(0), "Apply Target ID");
  // Nothing is selected yet, so no ID may be passed on.
  dlg_->SendCommand(CMyJPLMajorBodyListCtrl::kApplyTargetId);
  EXPECT_TRUE(applied_.empty());
  dlg_->List().SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
  // Sent to the list this time, which must forward it to the dialog. Row 4 is the last one, -82.
  dlg_->List().SendCommand(CMyJPLMajorBodyListCtrl::kApplyTargetId);
  EXPECT_EQ(applied_, std::vector<int>{-82});
}

}  // namespace

namespace {

TEST(JplTemplates, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  for (int id : {657, 660, 708}) varnu::test::ExpectTemplateTextsFit(id);
}

}  // namespace
