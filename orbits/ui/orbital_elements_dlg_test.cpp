#include "orbits/ui/orbital_elements_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>

#include "orbits/mpcorb_line_fixture.h"
#include "platform/ui/choosers.h"
#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kSave = 57603, kSaveCopy = 33503, kDelete = 33309;
const std::string kReg =
    "reg: num=[433] name=[Eros] epoch_jd=[2460200.5] H=[10.38] M=[310.5] Peri=[178.9] "
    "Node=[304.3] Incl=[10.8] e=[0.2227] n=[0.5598] a=[1.458]";
const std::string kCmt =
    "cmt: num=[] name=[C/2024 A1] epoch_jd=[2460600.5] peri_jd=[2460388.0] Peri=[200.0] "
    "Node=[10.0] e=[0.9] Incl=[45.0] q=[1.2]";

std::string MainLine() {
  std::string line = varnu::test::MpcorbLine(varnu::test::ErosFields());
  return line.substr(0, line.size() - 2);
}

std::string ReadText(const fs::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct ElementsWindow {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  fs::path file = data.path() / "MPCORB.CUSTOM";
  fs::path companion = data.path() / "COMET.CUSTOM";
  std::unique_ptr<COrbitalElementsDlg> dlg;

  ElementsWindow() {
    std::ofstream(file, std::ios::binary) << MainLine() << "\r\n" << kReg << "\r\n";
    std::ofstream(companion, std::ios::binary) << kReg << "\r\n" << kCmt << "\r\n";
    dlg = std::make_unique<COrbitalElementsDlg>(nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
    dlg->ShowFile(file.string(), kElementsCustom);
  }
  ~ElementsWindow() {
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  }
};

TEST(OrbitalElementsUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(576);
}

TEST(OrbitalElementsUiTest, ShowsTheFileWithItsCompanion) {
  ElementsWindow w;
  EXPECT_EQ(w.dlg->GetWindowText(), "Orbital Elements [CUSTOM]");
  CListCtrl& list = w.dlg->List();
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_TRUE(list.GetItemText(0, 2).starts_with("Eros")) << list.GetItemText(0, 2);
  EXPECT_EQ(list.GetItemText(0, 3), "10.38");
  EXPECT_EQ(list.GetItemText(2, 2), "C/2024 A1");
  EXPECT_EQ(list.GetItemText(2, 3), "---");
  EXPECT_EQ(w.dlg->Entries()[1].record.displayFlags & 0xffffffu, 2u);
  QCoreApplication::processEvents();
  varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "orbital_elements");

  w.dlg->ShowFile((w.data.path() / "missing").string(), kElementsMpcorb);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to open file for reading");
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(OrbitalElementsUiTest, DeletingEveryRowAndSavingEmptiesBothFiles) {
  ElementsWindow w;
  for (int row = 0; row < 3; ++row) w.dlg->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  w.dlg->List().SendCommand(kDelete);
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_EQ(ReadText(w.file), MainLine() + "\r\n" + kReg + "\r\n");  // not saved yet
  w.dlg->SendCommand(kSave);
  EXPECT_EQ(ReadText(w.file), "");
  EXPECT_EQ(ReadText(w.companion), "");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Info");
}

TEST(OrbitalElementsUiTest, CopyWithoutExtensionGetsTxtAndItsCometFile) {
  ElementsWindow w;
  varnu::test::TempDir out;
  auto previous = SetChooserHandler(
      [&](const ChooserRequest&) { return std::optional<std::string>(out.str() + "/elements"); });
  w.dlg->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  w.dlg->List().SendCommand(kDelete);
  w.dlg->SendCommand(kSaveCopy);
  SetChooserHandler(previous);
  EXPECT_EQ(ReadText(out.path() / "elements.txt"), "");
  EXPECT_EQ(ReadText(out.path() / "elements.txt.COMET"), kReg + "\r\n" + kCmt + "\r\n");
  EXPECT_EQ(ReadText(w.companion), kReg + "\r\n" + kCmt + "\r\n");
  EXPECT_TRUE(w.boxes.boxes().empty());
}

}  // namespace
