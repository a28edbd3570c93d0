/*
 * Drives the filter window through its control ids and checks the controls, the filter record and
 * the files on disk. Window supplies a scratch data folder and a target that counts the calls of
 * apply. Files and flags have to be in place before Open, because the dialog reads them while it
 * is being created.
 */
#include "orbits/ui/filter_known_obj_dlg.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>
#include <filesystem>

#include "foundation/obs_data_path.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::Put;

// The filter file written byte by byte: version word, then the record's fields at their offsets.
std::vector<unsigned char> FilterFile(std::int32_t version, std::size_t recordBytes) {
  // Everything not set below stays zero, which leaves distance and position angle off.
  std::vector<unsigned char> bytes(4 + recordBytes, 0);
  Put<std::int32_t>(bytes, 0, version);
  Put<std::uint8_t>(bytes, 4 + 0, 1);                        // magnitude on
  Put<std::uint8_t>(bytes, 4 + 2, 1);                        // speed on
  // Only the longer record gets this byte, and the 72-byte case expects the comet box to be clear.
  if (recordBytes > 72) Put<std::uint8_t>(bytes, 4 + 4, 1);  // comets excepted
  Put<double>(bytes, 4 + 8, 12.5);
  Put<double>(bytes, 4 + 16, 18.25);
  // One decimal more than the window shows; it must appear as 0.0123.
  Put<double>(bytes, 4 + 24, 0.01234);
  Put<double>(bytes, 4 + 32, 2.5);
  Put<double>(bytes, 4 + 40, 0.5);
  Put<double>(bytes, 4 + 48, 3.0);
  // From 350 to 10 the range runs across north, so the two must be shown as given and not sorted.
  Put<double>(bytes, 4 + 56, 350.0);
  Put<double>(bytes, 4 + 64, 10.0);
  return bytes;
}

// The target's functions hold this, so a Window must stay where it was built. The data folder is
// declared before the dialog and, as members are destroyed in reverse order, outlasts it.
struct Window {
  explicit Window(bool open = true) : targetOpen(open) {
    // Reads the member at each call, so a change of targetOpen would be seen by a dialog already
    // open.
    target.isOpen = [this] { return targetOpen; };
    target.apply = [this] { ++applied; };
  }
  // Kept apart from the constructor, so that a test can write its files first.
  CFilterKnownObjDlg& Open() {
    dlg = std::make_unique<CFilterKnownObjDlg>(nullptr, target);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
    return *dlg;
  }
  fs::path Shared() const { return data.path() / kKnownObjectFilterFile; }
  fs::path Own() const { return GetObsDataPath(kKnownObjectFilterFile, true); }

  varnu::test::ScopedDataDir data;
  bool targetOpen;
  int applied = 0;
  KnownObjectFilterTarget target;
  std::unique_ptr<CFilterKnownObjDlg> dlg;
};

// In the order of the dialog's ranges: magnitude, distance, speed, position angle. The rows of
// controls and the expected flags follow it.
constexpr int kChecks[] = {1204, 1208, 1205, 1207};
constexpr int kRangeControls[4][4] = {{1324, 1325, 1340, 1341},
                                      {1330, 1331, 1342, 1343},
                                      {1326, 1327, 1344, 1345},
                                      {1328, 1329, 1346, 1347}};

// The reference to an array of four takes a braced list directly and refuses a longer one at
// compile time. Labels are checked together with the edits.
void ExpectRangesEnabled(const CFilterKnownObjDlg& dlg, const bool (&enabled)[4]) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dlg.IsDlgButtonChecked(kChecks[i]) != 0, enabled[i]) << kChecks[i];
    for (int id : kRangeControls[i])
      EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowEnabled(), enabled[i]) << id;
  }
}

TEST(FilterKnownObjUiTest, OpeningShowsEitherFileVersion) {
  const struct {
    std::int32_t version;
    std::size_t bytes;
    bool comets;
  } cases[] = {{0x20000, 128, true}, {0x1ffff, 72, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    Window w;
    varnu::test::WriteFileBytes(w.Shared(), FilterFile(c.version, c.bytes));
    CFilterKnownObjDlg& dlg = w.Open();
    const std::pair<int, const char*> shown[] = {
        {1324, "12.50"}, {1325, "18.25"}, {1330, "0.0123"}, {1331, "2.5000"},
        {1326, "0.50"},  {1327, "3.00"},  {1328, "350.0"},  {1329, "10.0"}};
    for (const auto& [id, text] : shown) EXPECT_EQ(dlg.GetDlgItemText(id), text) << id;
    ExpectRangesEnabled(dlg, {true, false, true, false});
    EXPECT_EQ(dlg.IsDlgButtonChecked(1356) != 0, c.comets);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1867), 0);
    fs::create_directories((varnu::test::BinDir() + "/screenshots"));
    // Both cases save under the same name, so the picture that remains is from the last one.
    dlg.GetWidget()->grab().save(QString::fromStdString(varnu::test::BinDir() + "/screenshots/filter_known_objects.png"));
  }
}

TEST(FilterKnownObjUiTest, EachRangeCheckTogglesItsControls) {
  Window w;
  CFilterKnownObjDlg& dlg = w.Open();
  // With no filter file at all, every range starts switched off.
  ExpectRangesEnabled(dlg, {false, false, false, false});
  dlg.SendCommand(1208);
  dlg.SendCommand(1207);
  EXPECT_EQ(dlg.Filter().distanceOn, 1);
  EXPECT_EQ(dlg.Filter().positionAngleOn, 1);
  for (int id : {1330, 1331, 1328, 1329}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
  // Switching on two ranges must leave the edits of the others disabled.
  for (int id : {1324, 1326}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
  dlg.SendCommand(1208);
  EXPECT_EQ(dlg.Filter().distanceOn, 0);
  EXPECT_FALSE(dlg.GetDlgItem(1330)->IsWindowEnabled());
}

// Unique to the observatory with no copy of its own yet: the shared file is shown, and Update
// writes both.
TEST(FilterKnownObjUiTest, UpdateWritesBothFilesAndAppliesTheFilter) {
  Window w;
  varnu::test::WriteFileBytes(w.Shared(), FilterFile(0x20000, 128));
  WriteObsFlag(kKnownObjectFilterFile, 1);
  CFilterKnownObjDlg& dlg = w.Open();
  EXPECT_EQ(dlg.IsDlgButtonChecked(1867), 1);
  EXPECT_EQ(dlg.GetDlgItemText(1324), "12.50");
  // Makes sure that the own copy found later comes from Update and not from opening the window.
  ASSERT_FALSE(fs::exists(w.Own()));
  dlg.SetDlgItemText(1324, "14");
  dlg.SendCommand(1472);
  EXPECT_EQ(w.applied, 1);
  for (const fs::path& file : {w.Shared(), w.Own()}) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::exists(file));
    const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(file);
    // 4 bytes of version and the 128-byte record.
    ASSERT_EQ(bytes.size(), 132u);
    double from = 0;
    // Copied out, because the double starts at byte 12, which need not be aligned for a direct
    // read.
    std::memcpy(&from, bytes.data() + 4 + 8, sizeof from);
    EXPECT_DOUBLE_EQ(from, 14.0);
  }
}

TEST(FilterKnownObjUiTest, UpdateDoesNothingWithoutTheKnownObjectsWindow) {
  Window w(false);
  CFilterKnownObjDlg& dlg = w.Open();
  dlg.SetDlgItemText(1324, "14");
  dlg.SendCommand(1472);
  EXPECT_EQ(w.applied, 0);
  EXPECT_FALSE(fs::exists(w.Shared()));
  // The typed 14 has not reached the filter either, since OnUpdate returns before it reads the
  // edits.
  EXPECT_DOUBLE_EQ(dlg.Filter().magnitudeFrom, 0.0);
}

TEST(FilterKnownObjUiTest, TheUniqueFlagIsWrittenAtOnce) {
  Window w;
  CFilterKnownObjDlg& dlg = w.Open();
  // Two clicks, on and off again, with no Update in between.
  for (int expected : {1, 0}) {
    dlg.SendCommand(1867);
    EXPECT_EQ(ReadObsFlag(kKnownObjectFilterFile), expected);
  }
}

}  // namespace
