#include "reports/ui/observations_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;

constexpr int kAddToTargetList = 1310, kAutoReset = 1204, kResetList = 1158;
constexpr int kPermId = 1287, kProvId = 1288, kOk = 1002;

// The observations window on two loaded frames 120 s apart, with the viewer and the observation
// list window it hands its records to.
struct Window {
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::Viewer viewer;
  CObsListADESDlg obsList{nullptr, {}};
  OrbitRecord orbit;
  bool matched = false;
  int obsListOpened = 0;
  std::vector<int> stacksShown;
  std::unique_ptr<CObservationsDlg> dlg;

  Window() {
    viewer.set.main.starCatalog.settings.valid = true;
    EXPECT_TRUE(obsList.Create());
    ObservationsLinks links;
    links.viewer = [this] { return viewer.dlg.get(); };
    links.showViewer = [this] { return viewer.dlg.get(); };
    links.showObsList = [this] {
      ++obsListOpened;
      return &obsList;
    };
    links.trackMatch = [this]() -> std::optional<KnownObjectMatch> {
      if (!matched) return std::nullopt;
      return KnownObjectMatch{{}, {}, &orbit};
    };
    links.showStack = [this](const ObsRecord& r, int source) {
      stacksShown.push_back(r.lastIndex * 10 + source);
    };
    dlg = std::make_unique<CObservationsDlg>(viewer.set.main, std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() { dlg.reset(); }

  ImgFrame& Frame(int k) { return *viewer.set.main.runFrames[static_cast<std::size_t>(k)]; }
  // An observation on frames first to last at RA 150 degrees plus arcsec, Dec 0.
  bool Add(int first, int last, double arcsec, double mag, ObsRecord* out = nullptr) {
    ObservationMeasurement m;
    m.firstIndex = first;
    m.lastIndex = last;
    m.ra = 150.0 + arcsec / 3600.0;
    m.x = 10.0 + arcsec;
    m.y = 20.0;
    m.mag = mag;
    return dlg->AddObservation(Frame(first), Frame(last), {}, m, out);
  }
  std::string Column(int column) {
    std::string texts;
    for (int row = 0; row < dlg->ListCtrl().GetItemCount(); ++row)
      texts += dlg->ListCtrl().GetItemText(row, column) + " ";
    return texts;
  }
  // "Add to Target List..." answered in the designation window; what that window proposed.
  std::pair<std::string, std::string> AddToTargetList(const std::string& trkSub) {
    std::pair<std::string, std::string> proposed;
    const int opened =
        varnu::test::AnswerModal<CLabelADESDlg>(*dlg, kAddToTargetList, [&](CLabelADESDlg& label) {
          proposed = {label.GetDlgItemText(kPermId), label.GetDlgItemText(kProvId)};
          label.SetDlgItemText(1290, trkSub);
          label.SendCommand(kOk);
        });
    EXPECT_EQ(opened, 1);
    return proposed;
  }
};

TEST(ObservationsDlgUiTest, TemplateTextsFit) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(173);
}

TEST(ObservationsDlgUiTest, RowsShowTheMotionFromTheObservationBefore) {
  Window w;
  ASSERT_TRUE(w.Add(0, 0, 0.0, 0.0));
  ASSERT_TRUE(w.Add(0, 1, 30.0, 17.25));  // mid time 60 s later, 30" east
  EXPECT_EQ(w.Column(0), "1 2 ");
  EXPECT_EQ(w.Column(1), "1 1 ");
  EXPECT_EQ(w.Column(2), "1 2 ");
  EXPECT_EQ(w.Column(4), "10 00 00.00 10 00 02.00 ");
  EXPECT_EQ(w.Column(5), "+00 00 00.0 +00 00 00.0 ");
  EXPECT_EQ(w.Column(6), "--- 17.25 ");
  EXPECT_EQ(w.Column(7), "--- 30.000000 ");
  EXPECT_EQ(w.Column(8), "--- 90.000000 ");
  ASSERT_EQ(w.dlg->Records().size(), 2u);
  EXPECT_EQ(w.dlg->Records()[1].timeLast - w.dlg->Records()[1].timeFirst, 120.0);
  EXPECT_EQ(w.dlg->Records()[1].catalog,
            ObsCatalogCode(w.viewer.set.main.starCatalog.settings.catalogIndex));
}

TEST(ObservationsDlgUiTest, AnOutputRecordIsNotListedAndInvalidSettingsMakeNone) {
  Window w;
  ObsRecord out;
  ASSERT_TRUE(w.Add(1, 1, 5.0, 16.0, &out));
  EXPECT_EQ(out.firstIndex, 1);
  EXPECT_EQ(FieldText(out.raText), "10 00 00.33");
  EXPECT_TRUE(w.dlg->Records().empty());
  EXPECT_EQ(w.dlg->ListCtrl().GetItemCount(), 0);
  w.viewer.set.main.starCatalog.settings.valid = false;
  EXPECT_FALSE(w.Add(0, 0, 0.0, 16.0));
  EXPECT_TRUE(w.dlg->Records().empty());
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");
}

TEST(ObservationsDlgUiTest, DeleteKeyDropsTheSelectedRowsAndRenumbers) {
  Window w;
  for (double arcsec : {0.0, 30.0, 90.0}) ASSERT_TRUE(w.Add(0, 1, arcsec, 15.0));
  w.dlg->IgnoreNextSelection();
  w.dlg->ListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(w.stacksShown.empty());
  platform::SendMessage(w.dlg->GetSafeHwnd(), platform::MakeMessage(MSG_LIST_DELETE_KEY, 0, 0));
  ASSERT_EQ(w.dlg->Records().size(), 2u);
  EXPECT_EQ(w.Column(0), "1 2 ");
  EXPECT_EQ(w.Column(4), "10 00 00.00 10 00 06.00 ");
  EXPECT_EQ(w.Column(7), "--- 0.000000 ");  // equal mid times
  w.dlg->SendCommand(kResetList);
  EXPECT_TRUE(w.dlg->Records().empty());
  EXPECT_EQ(w.dlg->ListCtrl().GetItemCount(), 0);
}

TEST(ObservationsDlgUiTest, SelectingARowShowsItsObservation) {
  Window w;
  ASSERT_TRUE(w.Add(0, 0, 0.0, 15.0));
  ASSERT_TRUE(w.Add(0, 1, 30.0, 15.0));
  w.dlg->ListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(w.stacksShown, std::vector<int>({13}));
  w.viewer.dlg->firstIndex = 1;
  w.dlg->ListCtrl().SetItemState(1, 0, LVIS_SELECTED);
  w.dlg->ListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(w.viewer.dlg->firstIndex, 0);
  EXPECT_EQ(w.viewer.dlg->lastIndex, 0);
  EXPECT_EQ(w.stacksShown.size(), 1u);
}

TEST(ObservationsDlgUiTest, AnEmptyListIsRefusedAndOpensNothing) {
  Window w;
  const int opened = varnu::test::AnswerModal<CLabelADESDlg>(
      *w.dlg, kAddToTargetList, [](CLabelADESDlg& label) { label.OnCancel(); });
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(w.obsListOpened, 0);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "No observations to be added");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
}

TEST(ObservationsDlgUiTest, OnlyAProvisionalMatchIsProposedAsProvID) {
  const struct {
    const char* number;
    const char* name;
    const char* permID;
    const char* provID;
  } cases[] = {
      {"", "2019 MX1", "", "2019 MX1"},
      {"(1)", "Ceres", "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    w.matched = true;
    w.orbit.numberText = c.number;
    w.orbit.name = c.name;
    ASSERT_TRUE(w.Add(0, 0, 0.0, 15.0));
    const auto proposed = w.AddToTargetList("ABC0001");
    EXPECT_EQ(proposed.first, c.permID);
    EXPECT_EQ(proposed.second, c.provID);
    ASSERT_EQ(w.obsList.Records().size(), 1u);
    EXPECT_EQ(w.obsList.Records()[0].known, 1);
  }
}

TEST(ObservationsDlgUiTest, AddedRecordsGoToTheListAndLabelTheViewer) {
  Window w;
  ASSERT_TRUE(w.Add(0, 1, 0.0, 15.0));
  ASSERT_TRUE(w.Add(0, 1, 30.0, 15.5));  // the same mid time
  w.AddToTargetList("ABC0007");
  ASSERT_EQ(w.obsList.Records().size(), 2u);
  EXPECT_EQ(w.obsListOpened, 1);
  for (const ObsRecord& r : w.obsList.Records()) {
    EXPECT_EQ(FieldText(r.trkSub), "ABC0007");
    EXPECT_EQ(r.known, 0);
  }
  EXPECT_EQ(w.obsList.ListCtrl().GetItemCount(), 2);
  const ViewerInfoPanels& panels = w.viewer.dlg->panels;
  EXPECT_EQ(panels.stackInfoValid, 1);
  EXPECT_EQ(panels.trkSub, "ABC0007");
  EXPECT_EQ(panels.speedText, "-----");
  EXPECT_EQ(panels.paText, "-----");
  ASSERT_EQ(panels.stackLabels.size(), 2u);
  EXPECT_EQ(panels.stackLabels[1].exposure, "2.000m (2x60s)");
  EXPECT_EQ(panels.stackLabels[1].x, 40.0);
  EXPECT_TRUE(w.dlg->Records().empty());  // the automatic reset is on by default
}

TEST(ObservationsDlgUiTest, WithoutAutomaticResetTheRecordsStay) {
  Window w;
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kAutoReset), BST_CHECKED);
  w.dlg->SendCommand(kAutoReset);
  EXPECT_FALSE(w.dlg->AutoReset());
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kAutoReset), BST_UNCHECKED);
  ASSERT_TRUE(w.Add(0, 0, 0.0, 15.0));
  ASSERT_TRUE(w.Add(1, 1, 60.0, 15.0));  // 120 s later
  w.AddToTargetList("ABC0001");
  EXPECT_EQ(w.obsList.Records().size(), 2u);
  EXPECT_EQ(w.dlg->Records().size(), 2u);
  EXPECT_EQ(w.dlg->ListCtrl().GetItemCount(), 2);
  EXPECT_EQ(w.viewer.dlg->panels.speedText, "30\"/min");
  EXPECT_EQ(w.viewer.dlg->panels.paText, "90 deg");

  CObservationsDlg again(w.viewer.set.main, {}, nullptr);
  ASSERT_TRUE(again.Create());
  EXPECT_FALSE(again.AutoReset());
}

}  // namespace
