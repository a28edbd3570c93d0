#include "reports/ui/configure_report_dlg.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/printf_text.h"
#include "foundation/record_fields.h"
#include "reports/obs_codes_path.h"
#include "reports/report_param_file.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  CConfigureReportDlg dlg{&main, nullptr};

  void Open() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  // Fields that pass every check.
  void FillValid() {
    const std::pair<int, const char*> texts[] = {
        {1268, "H21"},   {1180, "Hill Top"}, {1269, "12.5"},
        {1270, "45.25"}, {1271, "321.5"},    {1184, "reflector"},
        {1287, "0.4"},   {1288, "f/4.5"},    {1324, "Backyard"}};
    for (const auto& [id, text] : texts) dlg.SetDlgItemText(id, text);
  }
  fs::path ParamFile() const { return data.path() / "report_param_conf.dat"; }
  std::vector<unsigned char> Stored() const { return ReadFileBytes(ParamFile()); }
  std::string LastBox() const { return boxes.boxes().empty() ? "" : boxes.boxes().back().text; }
  bool Checked(int id) const { return dlg.IsDlgButtonChecked(id) == BST_CHECKED; }
};

std::string TextAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
  return reinterpret_cast<const char*>(&bytes.at(offset));
}

TEST(ConfigureReportUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(250);
}

TEST(ConfigureReportUiTest, StartsFromItsMembersWithoutAStoredFile) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg.GetWindowText(), "Observatory Info");
  const std::pair<int, const char*> shown[] = {
      {1268, ""},         {1180, "Name of observatory"}, {1269, "97.517419"}, {1270, "35.465410"},
      {1271, "366.1"},    {1184, "reflector"},           {1287, "0.36"},      {1288, "f/2.2"},
      {1324, "unlabeled"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(w.dlg.GetDlgItemText(id), text) << id;
  for (int id : {1504, 1273, 1274}) EXPECT_TRUE(w.Checked(id)) << id;
  for (int id : {1505, 1506, 1272, 1275}) EXPECT_FALSE(w.Checked(id)) << id;
  EXPECT_TRUE(w.dlg.GetDlgItem(1268)->IsWindowEnabled());
}

TEST(ConfigureReportUiTest, StatusDecidesTheCodeField) {
  const struct {
    int radio;
    const char* code;
    bool enabled;
  } cases[] = {
      {1506, "XXX", false},
      {1505, "247", false},
      {1504, "", true},
  };
  Window w;
  w.dlg.mpcCode = "H21";
  w.Open();
  EXPECT_EQ(w.dlg.GetDlgItemText(1268), "H21");
  for (const auto& c : cases) {
    w.dlg.SendCommand(c.radio);
    EXPECT_EQ(w.dlg.GetDlgItemText(1268), c.code) << c.radio;
    EXPECT_TRUE(w.Checked(c.radio));
    for (int id : {1268, 1276, 1548})
      EXPECT_EQ(w.dlg.GetDlgItem(id)->IsWindowEnabled(), c.enabled) << c.radio << " " << id;
  }
}

TEST(ConfigureReportUiTest, StoredStatusWithoutARadioShowsQuestionMarks) {
  Window w;
  WriteFileBytes(w.ParamFile(), std::vector<unsigned char>(741, 0));
  std::vector<unsigned char> status(4);
  Put<std::int32_t>(status, 0, 7);
  WriteFileBytes(w.data.path() / "report_param_conf_obs_status.dat", status);
  w.Open();
  EXPECT_EQ(w.dlg.GetDlgItemText(1268), "???");
  for (int id : {1504, 1505, 1506}) EXPECT_FALSE(w.Checked(id)) << id;
}

TEST(ConfigureReportUiTest, NextNamesTheFirstRefusedField) {
  const struct {
    int id;
    std::string text;
    const char* box;
  } cases[] = {
      {1268, "", "Field 'MPC (Observatory) Code' must have at least 1 character(s)"},
      {1268, "ABCDEF",
       "Field 'MPC (Observatory) Code' must be no more than 5 character(s) in length"},
      {1180, "", "Field 'Observatory Name' must have at least 1 character(s)"},
      {1180, std::string(49, 'n'),
       "Field 'Observatory Name' must be no more than 48 character(s) in length"},
      {1269, "", "Field 'Longitude' must have at least 1 character(s)"},
      {1270, "", "Field 'Latitude' must have at least 1 character(s)"},
      {1271, "", "Field 'Height' must have at least 1 character(s)"},
      {1269, "-0.5",
       "Longitude must be >= '0'\r\nIf you wish to specify a negative longitude, choose 'WEST'"},
      {1269, "180.01", "Longitude must be < 180.0"},
      {1270, "-1",
       "Latitude must be >= '0'\r\nIf you wish to specify a negative latitude, choose 'SOUTH'"},
      {1270, "90.01", "Latitude must be < 90.0"},
      {1271, "-1", "Height must be >= '0'"},
      {1271, "1000000", "Please specify a realistic height, in meters"},
      {1184, "", "Field 'Design' must have at least 1 character(s)"},
      {1184, std::string(59, 'd'), "Field 'Design' must be no more than 58 character(s) in length"},
      {1287, "0.009", "Please specify telescope aperture"},
      {1287, "1000", "Please specify a realistic aperture, in meters"},
      {1288, "f/", "Field 'Focal Ratio' must have at least 3 character(s)"},
      {1288, "f/12.345", "Field 'Focal Ratio' must be no more than 7 character(s) in length"},
      {1324, "", "Field 'Label' must have at least 1 character(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Window w;
    w.Open();
    w.FillValid();
    w.dlg.SetDlgItemText(c.id, c.text);
    w.dlg.SendCommand(1002);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.LastBox(), c.box);
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_TRUE(w.dlg.IsWindowVisible());
    EXPECT_FALSE(fs::exists(w.ParamFile()));
  }
}

TEST(ConfigureReportUiTest, NextStoresTheAcceptedFieldsAtTheirOffsets) {
  Window w;
  w.Open();
  w.FillValid();
  w.dlg.SetDlgItemText(1269, "180");
  w.dlg.SetDlgItemText(1270, "90");
  w.dlg.SendCommand(1275);
  w.dlg.SendCommand(1272);
  w.dlg.SendCommand(1002);
  EXPECT_TRUE(w.boxes.boxes().empty()) << w.LastBox();
  EXPECT_FALSE(w.dlg.IsWindowVisible());
  const auto bytes = w.Stored();
  ASSERT_EQ(bytes.size(), 741u);
  EXPECT_EQ(TextAt(bytes, 0), "H21");
  EXPECT_EQ(bytes[100], 0);
  EXPECT_EQ(TextAt(bytes, 101), "Hill Top");
  EXPECT_DOUBLE_EQ(GetField<double>(bytes, 201), 180.0);
  EXPECT_EQ(GetField<std::int32_t>(bytes, 209), 0);
  EXPECT_DOUBLE_EQ(GetField<double>(bytes, 213), 90.0);
  EXPECT_EQ(GetField<std::int32_t>(bytes, 221), 1);
  EXPECT_DOUBLE_EQ(GetField<double>(bytes, 225), 321.5);
  EXPECT_EQ(TextAt(bytes, 233), "J. Doe");
  EXPECT_EQ(TextAt(bytes, 533), "reflector");
  EXPECT_DOUBLE_EQ(GetField<double>(bytes, 633), 0.4);
  EXPECT_EQ(TextAt(bytes, 641), "f/4.5");
  EXPECT_EQ(w.dlg.label, u"Backyard");
  const auto status = ReadFileBytes(w.data.path() / "report_param_conf_obs_status.dat");
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(GetField<std::int32_t>(status, 0), 0);
}

TEST(ConfigureReportUiTest, RovingObserverStoresTheCodeShown) {
  Window w;
  w.Open();
  w.FillValid();
  w.dlg.SendCommand(1505);
  w.dlg.SendCommand(1002);
  EXPECT_EQ(w.dlg.mpcCode, "247");
  const auto bytes = w.Stored();
  ASSERT_EQ(bytes.size(), 741u);
  EXPECT_EQ(TextAt(bytes, 0), "247");
  EXPECT_EQ(bytes[100], 1);
  const auto status = ReadFileBytes(w.data.path() / "report_param_conf_obs_status.dat");
  EXPECT_EQ(GetField<std::int32_t>(status, 0), 3);
}

TEST(ConfigureReportUiTest, LowerCaseCodeAsksFirst) {
  for (int answer : {platform::IDNO, platform::IDYES}) {
    Window w;
    w.boxes.AnswerWith(answer);
    w.Open();
    w.FillValid();
    w.dlg.SetDlgItemText(1268, "a12");
    w.dlg.SendCommand(1002);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.LastBox(),
              "The MPC code you entered ('a12') starts with a lower-case letter ('a') rather than "
              "upper-case ('A')\r\nIs this the intent?");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(w.boxes.boxes()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNO);
    EXPECT_EQ(fs::exists(w.ParamFile()), answer == platform::IDYES);
  }
}

TEST(ConfigureReportUiTest, StoredParametersLoadAndClearing) {
  std::vector<unsigned char> stored(741, 0);
  PutText(stored, 0, "H21");
  PutText(stored, 101, "Hill Top");
  Put(stored, 201, 12.5);
  Put<std::int32_t>(stored, 209, 0);
  Put(stored, 213, 45.25);
  Put<std::int32_t>(stored, 221, 1);
  Put(stored, 225, 321.5);
  PutText(stored, 233, "A. Submitter");
  PutText(stored, 533, "refractor");
  Put(stored, 633, 0.1);
  PutText(stored, 641, "f/7");

  Window loaded;
  WriteFileBytes(loaded.ParamFile(), stored);
  loaded.dlg.label = u"Mine";
  loaded.Open();
  const std::pair<int, const char*> shown[] = {
      {1268, "H21"},       {1180, "Hill Top"}, {1269, "12.500000"},
      {1270, "45.250000"}, {1271, "321.5"},    {1184, "refractor"},
      {1287, "0.10"},      {1288, "f/7"},      {1324, "unlabeled"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(loaded.dlg.GetDlgItemText(id), text) << id;
  EXPECT_TRUE(loaded.Checked(1272));
  EXPECT_TRUE(loaded.Checked(1275));
  EXPECT_EQ(loaded.dlg.submitter, "A. Submitter");

  Window cleared;
  WriteFileBytes(cleared.ParamFile(), stored);
  cleared.dlg.caption = "Add New Observatory";
  cleared.dlg.clearLocation = true;
  cleared.Open();
  EXPECT_EQ(cleared.dlg.GetWindowText(), "Add New Observatory");
  const std::pair<int, const char*> blank[] = {{1268, ""},     {1180, ""},     {1269, ""},
                                               {1270, ""},     {1271, ""},     {1184, "reflector"},
                                               {1287, "0.36"}, {1288, "f/2.2"}};
  for (const auto& [id, text] : blank) EXPECT_EQ(cleared.dlg.GetDlgItemText(id), text) << id;
  EXPECT_TRUE(cleared.Checked(1272));
  EXPECT_TRUE(cleared.Checked(1274));
  EXPECT_EQ(cleared.dlg.mpcCode, "");

  Window editing;
  WriteFileBytes(editing.ParamFile(), stored);
  editing.dlg.loadStored = false;
  editing.dlg.name = "From the list";
  editing.Open();
  EXPECT_EQ(editing.dlg.GetDlgItemText(1180), "From the list");
}

TEST(ConfigureReportUiTest, ApplyLocationFromTheCodesList) {
  Window w;
  // Columns of the published list: code 1-3, longitude 5-13, rho cos 14-21, rho sin 22-30,
  // name from 31; longitudes count east from 0 to 360.
  const fs::path list = w.data.path() / "ObsCodes.html";
  std::ofstream(list) << "<pre>\n"
                      << PrintfText("%-3s %8.4f %7.5f %+8.5f %s\n", "T05", 210.0, 0.86, -0.5,
                                    "Test Station South")
                      << "</pre>\n";
  SaveObsCodesPath(list.string());
  w.Open();
  w.dlg.SendCommand(1504);
  w.dlg.SendCommand(1548);
  EXPECT_EQ(w.LastBox(), "Please specify an MPC code");
  w.boxes.clear();

  w.dlg.SetDlgItemText(1268, "T05");
  w.dlg.SendCommand(1548);
  EXPECT_TRUE(w.boxes.boxes().empty()) << w.LastBox();
  EXPECT_EQ(w.dlg.GetDlgItemText(1180), "Test Station South");
  EXPECT_EQ(w.dlg.GetDlgItemText(1269), "150.000000");
  EXPECT_TRUE(w.Checked(1273));
  EXPECT_FALSE(w.Checked(1272));
  EXPECT_TRUE(w.Checked(1275));
  EXPECT_NE(w.dlg.GetDlgItemText(1270).front(), '-');

  w.dlg.SetDlgItemText(1268, "T06");
  w.boxes.AnswerWith(platform::IDNO);
  w.dlg.SendCommand(1548);
  EXPECT_EQ(w.LastBox(),
            "Unable to find observatory with code 'T06'\r\nWould you like to update the "
            "observatory code file?");
  EXPECT_EQ(w.dlg.GetDlgItemText(1180), "Test Station South");
}

TEST(ConfigureReportUiTest, ModalRunEndsWithItsButton) {
  for (int button : {1002, 1041}) {
    Window w;
    QTimer::singleShot(0, [&] {
      w.FillValid();
      w.dlg.SendCommand(button);
    });
    EXPECT_EQ(w.dlg.DoModal(), button == 1002 ? IDOK : IDCANCEL);
    EXPECT_EQ(fs::exists(w.ParamFile()), button == 1002);
  }
}

}  // namespace
