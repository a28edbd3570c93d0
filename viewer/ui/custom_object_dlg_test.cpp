/*
 * Runs the sky position window and the pixel window modally, types into them by control id and
 * checks the result, the stored bytes and what the next opening shows. RunModal queues the steps
 * that act as the user, and Opening uses it to read a new window's texts. Every test that opens a
 * window first makes its own ScopedDataDir, so the settings of one do not reach another.
 */
#include "viewer/ui/custom_object_dlg.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "viewer/ui/custom_object_pixel_dlg.h"

namespace {

using namespace platform::ui;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Texts = std::map<int, std::string>;

// Runs the window modally; steps run inside its loop, before they end it.
template <class Dlg>
int RunModal(Dlg& dlg, const std::function<void(Dlg&)>& steps) {
  // The zero timer fires once DoModal runs its event loop, when the window is already filled.
  // Capturing by reference works because DoModal returns only after the steps have closed the
  // window.
  QTimer::singleShot(0, [&] { steps(dlg); });
  return dlg.DoModal();
}

// The texts the window shows when it opens.
template <class Dlg>
Texts Opening(const std::vector<int>& ids) {
  // A new object has no members left from an earlier window, so what it shows comes from the
  // stored file or the defaults.
  Dlg dlg(nullptr);
  Texts shown;
  RunModal<Dlg>(dlg, [&](Dlg& d) {
    for (int id : ids) shown[id] = d.GetDlgItemText(id);
    // Leaving by Cancel ends the loop without storing, so looking does not change what is looked
    // at.
    d.OnCancel();
  });
  return shown;
}

void Type(CDialog& dlg, const Texts& texts) {
  for (const auto& [id, text] : texts) dlg.SetDlgItemText(id, text);
}

TEST(CustomObjectUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  // 167 is the template of the sky position window, 195 that of the pixel window.
  for (int id : {167, 195}) varnu::test::ExpectTemplateTextsFit(id);
}

TEST(CustomObjectUiTest, EitherOkGivesThePositionAndBothFormsAtTheNextOpening) {
  struct Case {
    const char* name;
    Texts typed;
    int ok;
    double ra, dec;
    Texts next;
  };
  // One hour is 15 degrees, so 1h 0m 0s gives 15.0, and 10.5 degrees give 0.7 hours, or 0h 42m 0s.
  // The quarter degree in -20.25 becomes 15 minutes. The first case proves that the minus of "-00"
  // survives.
  const Case cases[] = {
      {"minus zero degrees",
       {{1139, "1"}, {1140, "0"}, {1141, "0"}, {1142, "-00"}, {1143, "30"}, {1144, "00"}},
       1002,
       15.0,
       -0.5,
       {{1142, "-0"}, {1143, "30"}, {1293, "15.000000"}, {1294, "-0.500000"}}},
      {"decimal",
       {{1293, "10.5"}, {1294, "-20.25"}},
       1003,
       10.5,
       -20.25,
       {{1139, "0"},
        {1140, "42"},
        {1141, "0.000"},
        {1142, "-20"},
        {1143, "15"},
        {1144, "0.000"},
        {1293, "10.500000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    CCustomObjectDlg dlg(nullptr);
    EXPECT_EQ(RunModal<CCustomObjectDlg>(dlg,
                                         [&](CCustomObjectDlg& d) {
                                           Type(d, c.typed);
                                           d.SendCommand(c.ok);
                                         }),
              IDOK);
    EXPECT_NEAR(dlg.Ra(), c.ra, 1e-12);
    EXPECT_NEAR(dlg.Dec(), c.dec, 1e-12);
    std::vector<int> ids;
    // Only the controls the case names are read, so the two maps can be compared whole.
    for (const auto& [id, text] : c.next) ids.push_back(id);
    EXPECT_EQ(Opening<CCustomObjectDlg>(ids), c.next);
  }
}

TEST(CustomObjectUiTest, LocationShowsTheStoredPixelAndOkStoresTheTypedOne) {
  ScopedDataDir data;
  const auto file = data.path() / "cust_obj_pixel_conf.dat";
  // Five bytes hold the whole little-endian x, 7, but only one byte of y, which then shows as 0
  // rather than 9.
  WriteFileBytes(file, {7, 0, 0, 0, 9});  // y cut short
  EXPECT_EQ(Opening<CCustomObjectPixelDlg>({1179, 1167}), (Texts{{1179, "7"}, {1167, "0"}}));

  CCustomObjectPixelDlg dlg(nullptr);
  EXPECT_EQ(RunModal<CCustomObjectPixelDlg>(dlg,
                                            [](CCustomObjectPixelDlg& d) {
                                              // A number followed by letters counts up to the
                                              // letters; text without a leading number counts as
                                              // 0.
                                              Type(d, {{1179, "-12px"}, {1167, "abc"}});
                                              d.SendCommand(1002);
                                            }),
            IDOK);
  EXPECT_EQ(dlg.Pixel().x, -12);
  EXPECT_EQ(dlg.Pixel().y, 0);
  // Both values are stored as 32-bit little-endian: -12 is 0xfffffff4, hence f4 ff ff ff, then
  // four zero bytes for y.
  EXPECT_EQ(ReadFileBytes(file), (std::vector<unsigned char>{0xf4, 0xff, 0xff, 0xff, 0, 0, 0, 0}));
}

TEST(CustomObjectUiTest, CancelWritesNothing) {
  ScopedDataDir data;
  // The stored pixel is x 1, y 2; a store of the typed 5 would change the first byte.
  const std::vector<unsigned char> stored = {1, 0, 0, 0, 2, 0, 0, 0};
  const auto pixelFile = data.path() / "cust_obj_pixel_conf.dat";
  WriteFileBytes(pixelFile, stored);
  CCustomObjectPixelDlg pixel(nullptr);
  EXPECT_EQ(RunModal<CCustomObjectPixelDlg>(pixel,
                                            [](CCustomObjectPixelDlg& d) {
                                              Type(d, {{1179, "5"}});
                                              d.SendCommand(1049);
                                            }),
            IDCANCEL);
  EXPECT_EQ(ReadFileBytes(pixelFile), stored);

  CCustomObjectDlg sky(nullptr);
  EXPECT_EQ(RunModal<CCustomObjectDlg>(sky,
                                       [](CCustomObjectDlg& d) {
                                         Type(d, {{1293, "5"}});
                                         d.SendCommand(1041);
                                       }),
            IDCANCEL);
  // The folder starts without this file, so its absence shows that neither the opening nor Cancel
  // wrote it.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "custom_obj_conf.dat"));
}

}  // namespace
