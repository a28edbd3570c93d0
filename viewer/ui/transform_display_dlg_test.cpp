#include "viewer/ui/transform_display_dlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/paths.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

constexpr int kSaveTimer = 48;

struct OpenWindow {
  std::vector<TransformDisplaySettings> applied;
  CTransformDisplayDlg dlg{nullptr,
                           [this](const TransformDisplaySettings& s) { applied.push_back(s); }};
  OpenWindow() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  bool Enabled(int id) const { return dlg.GetDlgItem(id)->IsWindowEnabled(); }
};

std::optional<TransformDisplaySettings> Stored(bool perObservatory) {
  const std::string path = GetObsDataPath(kTransformDisplayFile, perObservatory);
  if (!FileExists(path)) return std::nullopt;
  return DecodeTransformDisplayFile(varnu::test::ReadFileBytes(path));
}

TEST(TransformDisplayUiTest, OpensWithoutAFileOnNoTransform) {
  ScopedDataDir data;
  OpenWindow w;
  EXPECT_EQ(w.dlg.GetWindowText(), "Transform Display");
  EXPECT_EQ(w.dlg.GetPlacementVersion(), 0x20000);
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), "0.00");
  for (int id : {1204, 1205, 1206, 1424, 1867}) EXPECT_EQ(w.dlg.IsDlgButtonChecked(id), 0) << id;
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1466), BST_CHECKED);
  for (int id : {1466, 1424, 1324, 1631}) EXPECT_FALSE(w.Enabled(id)) << id;
  EXPECT_TRUE(w.applied.empty());
  varnu::test::ExpectTemplateTextsFit(549);
}

TEST(TransformDisplayUiTest, ChangesApplyAtOnceAndAreStoredByTheTimer) {
  ScopedDataDir data;
  const std::string common = GetObsDataPath(kTransformDisplayFile, false);
  std::vector<unsigned char> older = EncodeTransformDisplayFile({1, 1, 1, 0, 1, 30.0});
  older[0] = older[1] = 0x00;
  older[2] = 0x02;  // 0x20000
  varnu::test::WriteFileBytes(common, older);
  OpenWindow w;  // version 0x20000: ignored
  EXPECT_EQ(w.dlg.Settings(), TransformDisplaySettings{});

  w.dlg.SendCommand(1206);
  for (int id : {1466, 1424}) EXPECT_TRUE(w.Enabled(id)) << id;
  for (int id : {1324, 1631}) EXPECT_FALSE(w.Enabled(id)) << id;
  w.dlg.SendCommand(1424);
  for (int id : {1324, 1631}) EXPECT_TRUE(w.Enabled(id)) << id;
  w.dlg.SendCommand(1204);
  const TransformDisplaySettings expected{1, 0, 1, 0, kRotateCustomAngle, 0.0};
  ASSERT_EQ(w.applied.size(), 3u);
  EXPECT_EQ(w.applied.back(), expected);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1204), BST_CHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1424), BST_CHECKED);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1466), 0);
  EXPECT_EQ(Stored(false), std::nullopt);  // the old file is still there

  w.dlg.OnTimer(kSaveTimer);
  EXPECT_EQ(Stored(false), expected);
  EXPECT_EQ(Stored(true), expected);
}

TEST(TransformDisplayUiTest, AngleEditAndSteps) {
  ScopedDataDir data;
  OpenWindow w;
  struct Case {
    const char* typed;  // nothing: press the button
    int button;
    double angle;
    const char* shown;
  } cases[] = {
      {"350", 0, 350.0, "350"},         {nullptr, 1010, 5.0, "5.00"},
      {nullptr, 1012, 350.0, "350.00"}, {nullptr, 1011, 345.0, "345.00"},
      {nullptr, 1634, 350.0, "350.00"}, {"-400", 0, -400.0, "-400"},
      {"abc", 0, 0.0, "abc"},           {"12.345", 0, 12.345, "12.345"},
      {nullptr, 1633, 0.0, "0.00"},
  };
  for (const Case& c : cases) {
    const std::size_t before = w.applied.size();
    if (c.typed)
      w.dlg.SetDlgItemText(1324, c.typed);
    else
      w.dlg.SendCommand(c.button);
    EXPECT_DOUBLE_EQ(w.dlg.Settings().customAngle, c.angle) << c.shown;
    EXPECT_EQ(w.dlg.GetDlgItemText(1324), c.shown);
    EXPECT_EQ(w.applied.size(), before + 1) << c.shown;
  }
}

TEST(TransformDisplayUiTest, DefaultsObservatoryFlagAndClose) {
  ScopedDataDir data;
  const TransformDisplaySettings stored{1, 1, 1, 0, kRotateCustomAngle, 33.0};
  ASSERT_TRUE(SaveTransformDisplaySettings(stored));
  OpenWindow w;
  EXPECT_EQ(w.dlg.Settings(), stored);
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), "33.00");
  EXPECT_TRUE(w.Enabled(1324));

  w.dlg.SendCommand(1867);  // the flag at once, the record untouched
  EXPECT_EQ(ReadObsFlag(kTransformDisplayFile), 1);
  EXPECT_TRUE(w.applied.empty());

  w.dlg.SendCommand(1130);
  EXPECT_EQ(w.dlg.Settings(), TransformDisplaySettings{});
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), "0.00");
  EXPECT_FALSE(w.Enabled(1466));
  ASSERT_EQ(w.applied.size(), 1u);
  EXPECT_EQ(Stored(false), stored);

  w.dlg.SendCommand(1632);
  EXPECT_EQ(Stored(false), TransformDisplaySettings{});
  EXPECT_EQ(Stored(true), TransformDisplaySettings{});
  EXPECT_FALSE(w.dlg.IsWindow() && w.dlg.IsWindowVisible());
}

TEST(TransformDisplayUiTest, AChangeNotYetStoredIsStoredWhenTheWindowGoes) {
  ScopedDataDir data;
  {
    OpenWindow w;
    w.dlg.SendCommand(1205);
  }
  EXPECT_EQ(Stored(false), (TransformDisplaySettings{0, 1, 0, 0, 0, 0.0}));
}

}  // namespace
