// The "Apply Object Data" window on a small element database: searches, the chosen row and
// what OK leaves for the caller and in the data folder.

#include "photometry/ui/apply_object_dlg.h"

#include <gtest/gtest.h>

#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

constexpr int kNumber = 1324, kSearchNumber = 1125, kName = 1325, kSearchName = 1124,
              kFromObject = 1646, kFromObservations = 1647;

// Two numbers share their first digits, (433) and (4330), so a number search that matched on
// prefixes would list two rows where the test expects one. The comet 29P carries no parentheses.
std::vector<OrbitRecord> Database() {
  std::vector<OrbitRecord> db(3);
  db[0].numberText = "(433)";
  db[0].name = "Eros";
  db[0].eccentricity = 0.2227;
  db[1].numberText = "29P";
  db[1].name = "Schwassmann-Wachmann";
  db[2].numberText = "(4330)";
  db[2].name = "Vivaldi";
  return db;
}

// Member order matters: the dialog is constructed on a view of db, so db comes before it, and the
// data folder and box recorder are in place before either and outlive both.
struct Window {
  Window() : dlg(db, nullptr) {
    int result = 0;
    EXPECT_TRUE(dlg.StartModal(result));
  }
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::vector<OrbitRecord> db = Database();
  CApplyObjectDlg dlg;
};

TEST(ApplyObjectDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CApplyObjectDlg::kTemplate);
}

TEST(ApplyObjectDlgUiTest, SearchRefusals) {
  Window w;
  const struct {
    int edit;
    const char* text;
    int command;
    const char* box;
  } cases[] = {
      {kNumber, "", kSearchNumber, "Please specify an object number"},
      {kNumber, "Eros", kSearchNumber, "Invalid object number"},
      {kName, "", kSearchName, "Please specify an object name"},
  };
  for (const auto& c : cases) {
    // One window and one recorder serve all the cases, so the boxes are emptied first and the size
    // check of 1 counts this case alone.
    w.boxes.clear();
    w.dlg.SetDlgItemText(c.edit, c.text);
    w.dlg.SendCommand(c.command);
    ASSERT_EQ(w.boxes.boxes().size(), 1u) << c.box;
    EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
    EXPECT_EQ(w.dlg.List().GetItemCount(), 0);
  }
}

TEST(ApplyObjectDlgUiTest, ChosenRowIsTheObjectOnOk) {
  Window w;
  EXPECT_FALSE(w.dlg.GetDlgItem(kFromObject)->IsWindowEnabled());
  EXPECT_TRUE(w.dlg.IsDlgButtonChecked(kFromObservations));
  // Text after the number is accepted, while "Eros" alone is refused in SearchRefusals. The single
  // row shows that (4330) does not match 433.
  w.dlg.SetDlgItemText(kNumber, "433 Eros");
  w.dlg.SendCommand(kSearchNumber);
  ASSERT_EQ(w.dlg.List().GetItemCount(), 1);
  EXPECT_EQ(w.dlg.List().GetItemText(0, 2), "Eros");
  // The eccentricity 0.2227 is shown rounded to three decimals.
  EXPECT_EQ(w.dlg.List().GetItemText(0, 3), "0.223");
  // Setting the selected state must set off the dialog's own selection handling: the edit then
  // reads "433" without the parentheses and the mode moves from 1 to 0.
  w.dlg.List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  EXPECT_EQ(w.dlg.GetDlgItemText(kNumber), "433");
  EXPECT_TRUE(w.dlg.GetDlgItem(kFromObject)->IsWindowEnabled());
  EXPECT_TRUE(w.dlg.IsDlgButtonChecked(kFromObject));
  ASSERT_TRUE(w.dlg.chosenObject);
  EXPECT_EQ(w.dlg.applyMode, 0);
  w.dlg.OnOK();
  EXPECT_TRUE(std::filesystem::exists(w.data.path() / "settings_chosen_object.dat"));
  // Checked before the comet is chosen, because both OnOK calls write to the same data folder and
  // the second one creates this file.
  EXPECT_FALSE(std::filesystem::exists(w.data.path() / "stored_comet_name.txt"));

  // A new search forgets the choice.
  w.dlg.SetDlgItemText(kName, "schwass");
  w.dlg.SendCommand(kSearchName);
  EXPECT_FALSE(w.dlg.chosenObject);
  EXPECT_EQ(w.dlg.applyMode, 1);
  w.dlg.List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  w.dlg.OnOK();
  EXPECT_TRUE(std::filesystem::exists(w.data.path() / "stored_comet_name.txt"));
}

}  // namespace

namespace {

TEST(ApplyObjectDlgUiTest, AFailedDatabaseLoadIsSaid) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  CApplyObjectDlg dlg({}, nullptr);
  int result = 0;
  ASSERT_TRUE(dlg.StartModal(result));
  // The last argument carries the outcome of the load: 2 passes silently, 0 brings up the error
  // box.
  dlg.SendMessage(platform::MakeMessage(CApplyObjectDlg::kMsgDatabaseLoaded, 0, 2));
  EXPECT_TRUE(boxes.boxes().empty());
  dlg.SendMessage(platform::MakeMessage(CApplyObjectDlg::kMsgDatabaseLoaded, 0, 0));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Unable to load known objects");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  dlg.EndDialog(0);
}

}  // namespace
