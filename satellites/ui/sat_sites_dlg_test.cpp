#include "satellites/ui/sat_sites_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/paths.h"
#include "satellites/sat_sites.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

std::string SitesPath() {
  return DataFolderFile(kSatSitesFile);
}

std::string ReadText() {
  const auto bytes = varnu::test::ReadFileBytes(SitesPath());
  return std::string(bytes.begin(), bytes.end());
}

struct Window {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  std::unique_ptr<CPlotSatSitesDlg> dlg;

  void Open() {
    dlg = std::make_unique<CPlotSatSitesDlg>(nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
};

TEST(SatSitesUiTest, OkWritesTheTextAsTheWholeFile) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "Sites.txt");
  EXPECT_EQ(w.dlg->GetDlgItemText(1808), "");
  w.dlg->SetDlgItemText(1808, "1234 Home 45.5 -70.25 250 J. Doe\n0002 B 1.5 2.5 3");
  w.dlg->SendCommand(1002);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_EQ(ReadText(), "1234 Home 45.5 -70.25 250 J. Doe\r\n0002 B 1.5 2.5 3");
  ASSERT_TRUE(ReadSatSites());
  EXPECT_EQ(ReadSatSites()->size(), 2u);

  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(1808), "1234 Home 45.5 -70.25 250 J. Doe\n0002 B 1.5 2.5 3");
  w.dlg->SetDlgItemText(1808, "");
  w.dlg->SendCommand(1002);
  EXPECT_TRUE(fs::exists(SitesPath()));
  EXPECT_EQ(ReadText(), "");
  EXPECT_TRUE(ReadSatSites()->empty());
}

TEST(SatSitesUiTest, CancelLeavesTheFileAndAFailedWriteIsShown) {
  Window w;
  varnu::test::WriteFileBytes(SitesPath(), {'a', '\r', '\n'});
  w.Open();
  w.dlg->SetDlgItemText(1808, "changed");
  w.dlg->SendCommand(1041);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(ReadText(), "a\r\n");

  fs::remove(SitesPath());
  fs::create_directory(SitesPath());
  w.Open();
  w.dlg->SendCommand(1002);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Could not open file for writing");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_FALSE(w.dlg->IsWindow());
}

}  // namespace
