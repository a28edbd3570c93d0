// The link results of the object linker as the main window holds them: each run replaces the
// window, its view commands land in the observation text form, and the observation list takes
// the designations of the links its observations confirm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orbits/ui/link_results_dlg.h"
#include "platform/message_box.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/list_context_menu.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kApplyConfirmedLinks = 33062, kRemoveUnconfirmed = 33063;

// An 80-column line at 00 41 00.00 +05 30 00.0 written out column by column.
std::string Line(const char* designation, const char* date) {
  std::string line = designation;
  line.resize(12, ' ');
  line += "  C" + std::string(date) + "00 41 00.00 +05 30 00.0 ";
  line.resize(65, ' ');
  line += "15.0 V";
  line.resize(77, ' ');
  return line + "C51\r\n";
}

ObsRecord Record(const char* trkSub, int hour) {
  ObsRecord r = varnu::test::FittedObsRecord(
      trkSub, static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0)));
  SetFieldText(r.raText, "00 41 00.00");
  SetFieldText(r.decText, "+05 30 00.0");
  return r;
}

struct LinkedProgram {
  LinkedProgram() {
    // Mid-exposure 19:00:30 and 20:00:30 (header times mark the start of 60 s exposures).
    a = (data.path() / "a.txt").string();
    b = (data.path() / "b.txt").string();
    std::ofstream(a, std::ios::binary) << Line("     aa", "2024 01 14.79201 ");
    std::ofstream(b, std::ios::binary) << Line("     bb", "2024 01 14.83368 ");
  }
  CLinkResultsDlg* OpenResults() {
    CLinkResultsDlg* results = p.window.OpenLinkResults();
    if (!results) return nullptr;
    LinkResultRow row;
    row.pathA = a;
    row.pathB = b;
    row.nameA = "aa";
    row.nameB = "bb";
    row.rank = 1;
    row.median = 0.3;
    row.max = 0.5;
    results->AddRow(row);
    results->Refresh();
    return results;
  }
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  std::string a, b;
};

TEST(LinkResultsWindowUiTest, EachRunReplacesTheWindowAndViewsLandInTheTextForm) {
  LinkedProgram l;
  EXPECT_EQ(l.p.window.LinkResults(), nullptr);
  CLinkResultsDlg* first = l.OpenResults();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(l.p.window.LinkResults(), first);
  CLinkResultsDlg* results = l.OpenResults();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->Rows().size(), 1u);  // the earlier window's row went with it

  results->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_NE(varnu::test::ChooseFromRowMenu(results->List(), 0, "View Combined Observations"), "");
  CExistingObservationsDlg* form = l.p.window.OpenExistingObservations();
  ASSERT_NE(form, nullptr);
  const std::string text = form->Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(text.find("     bb"), std::string::npos);  // both under A's designation

  varnu::test::ChooseFromRowMenu(results->List(), 0, "View Object B");
  EXPECT_EQ(form->Text().substr(0, 7), "     bb");
}

TEST(LinkResultsWindowUiTest, TheListTakesTheDesignationsOfConfirmedLinks) {
  LinkedProgram l;
  CObsListADESDlg* list = l.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  for (auto [trkSub, hour] : {std::pair{"aa", 19}, {"bb", 20}, {"cc", 21}}) {
    const ObsRecord record = Record(trkSub, hour);
    platform::SendMessage(
        list->GetSafeHwnd(),
        platform::MakeMessage(MSG_OBS_LIST_ADD, reinterpret_cast<platform::WPARAM>(&record), 0));
  }
  list->RefillList();

  list->SendCommand(kApplyConfirmedLinks);  // no link results yet
  ASSERT_EQ(l.boxes.boxes().size(), 1u);
  EXPECT_EQ(l.boxes.boxes()[0].caption, "Error");

  ASSERT_NE(l.OpenResults(), nullptr);
  list->SendCommand(kApplyConfirmedLinks);
  std::string trkSubs;
  for (const ObsRecord& r : list->Records()) trkSubs += std::string(FieldText(r.trkSub)) + " ";
  EXPECT_EQ(trkSubs, "aa aa cc ");
  list->SendCommand(kRemoveUnconfirmed);
  EXPECT_EQ(list->Records().size(), 2u);
  EXPECT_EQ(l.boxes.boxes().size(), 1u);
}

}  // namespace
