#include "orbits/ui/sat_id_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "orbits/sat_id_run.h"
#include "platform/ui/choosers.h"
#include "tests/sat_id_standin.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kPath = 1180, kMatches = 1324, kRadius = 1325, kMismatch = 1326;

template <typename T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::vector<unsigned char> Record(std::int32_t version, const std::string& path, std::int32_t q,
                                  double r, double y) {
  std::vector<unsigned char> bytes(4120, 0);
  varnu::test::Put<std::int32_t>(bytes, 0, version);
  varnu::test::PutText(bytes, 4, path);
  varnu::test::Put<std::int32_t>(bytes, 4100, q);
  varnu::test::Put(bytes, 4104, r);
  varnu::test::Put(bytes, 4112, y);
  return bytes;
}

Lines FileLines(const fs::path& path) {
  std::ifstream in(path);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Window {
  explicit Window(const std::optional<std::vector<unsigned char>>& stored = std::nullopt) {
    std::ofstream(data.path() / "service_hosts.txt") << "web_site=https://maker.test\n";
    if (stored) varnu::test::WriteFileBytes(File(), *stored);
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(platform::ui::SW_SHOW);
  }
  fs::path File() const { return data.path() / "path_sat_id.dat"; }
  Lines BoxTexts() const {
    Lines texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }

  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  CSatIDDlg dlg{nullptr};
};

TEST(SatIdDlgUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(379);
}

TEST(SatIdDlgUiTest, OpeningShowsTheStoredSettings) {
  const struct {
    const char* name;
    std::optional<std::vector<unsigned char>> stored;
    Lines shown;  // path, -q, -r, -y
  } cases[] = {
      {"no file", std::nullopt, {"", "3", "3.000000", "0.010000"}},
      {"stored",
       Record(0x1ffff, "/opt/sat id/sat_id", 12, 1.25, 0.5),
       {"/opt/sat id/sat_id", "12", "1.250000", "0.500000"}},
      {"other version",
       Record(0x20000, "/opt/sat_id", 12, 1.25, 0.5),
       {"", "3", "3.000000", "0.010000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w(c.stored);
    EXPECT_EQ((Lines{w.dlg.GetDlgItemText(kPath), w.dlg.GetDlgItemText(kMatches),
                     w.dlg.GetDlgItemText(kRadius), w.dlg.GetDlgItemText(kMismatch)}),
              c.shown);
    EXPECT_EQ(w.dlg.GetDlgItemText(1771), "https://maker.test/sat_id");
    for (int id = 1771; id <= 1776; ++id)
      EXPECT_EQ(w.dlg.GetDlgItemText(id).rfind("https://maker.test/", 0), 0u) << id;
  }
}

TEST(SatIdDlgUiTest, OkWithoutAPathShowsTheErrorAndWritesNothing) {
  const std::vector<unsigned char> old = Record(0x1ffff, "/opt/old/sat_id", 4, 2.0, 0.1);
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing);
    Window w(existing ? std::optional(old) : std::nullopt);
    w.dlg.SetDlgItemText(kPath, "");
    w.dlg.SetDlgItemText(kMatches, "9");
    w.dlg.SendCommand(1002);
    EXPECT_EQ(w.BoxTexts(), Lines{"Error: Please provide a path to the sat_id program"});
    EXPECT_TRUE(w.dlg.IsWindowVisible());
    if (existing) {
      EXPECT_EQ(varnu::test::ReadFileBytes(w.File()), old);
    } else {
      EXPECT_FALSE(fs::exists(w.File()));
    }
  }
}

TEST(SatIdDlgUiTest, OkStoresTheEditsInTheFile) {
  const struct {
    const char* name;
    Lines typed;  // -q, -r, -y
    std::int32_t q;
    double r, y;
  } cases[] = {
      {"numbers", {"5", "2.5", "0.125"}, 5, 2.5, 0.125},
      {"not numbers", {"many", "wide", "-"}, 0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w(Record(0x1ffff, std::string(4000, 'o'), 1, 1.0, 1.0));
    w.dlg.SetDlgItemText(kPath, "/opt/new/sat_id");
    w.dlg.SetDlgItemText(kMatches, c.typed[0]);
    w.dlg.SetDlgItemText(kRadius, c.typed[1]);
    w.dlg.SetDlgItemText(kMismatch, c.typed[2]);
    w.dlg.SendCommand(1002);
    EXPECT_TRUE(w.boxes.boxes().empty());
    EXPECT_FALSE(w.dlg.IsWindowVisible());
    const auto bytes = varnu::test::ReadFileBytes(w.File());
    ASSERT_EQ(bytes.size(), 4120u);
    EXPECT_EQ(At<std::int32_t>(bytes, 0), 0x1ffff);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), "/opt/new/sat_id");
    EXPECT_EQ(At<std::int32_t>(bytes, 4100), c.q);
    EXPECT_EQ(At<double>(bytes, 4104), c.r);
    EXPECT_EQ(At<double>(bytes, 4112), c.y);
  }
}

TEST(SatIdDlgUiTest, OkThatCannotWriteTheFileSaysSoAndStaysOpen) {
  Window w;
  fs::create_directory(w.File());  // in the way of the file
  w.dlg.SetDlgItemText(kPath, "/opt/new/sat_id");
  w.dlg.SendCommand(1002);
  EXPECT_EQ(w.BoxTexts(),
            Lines{"Error: Unable to save the sat_id settings to '" + w.File().string() + "'"});
  EXPECT_TRUE(w.dlg.IsWindowVisible());
  EXPECT_TRUE(fs::is_directory(w.File()));
}

TEST(SatIdDlgUiTest, CancelLeavesTheFileAsItWas) {
  const std::vector<unsigned char> old = Record(0x1ffff, "/opt/old/sat_id", 4, 2.0, 0.1);
  Window w(old);
  w.dlg.SetDlgItemText(kPath, "/opt/new/sat_id");
  w.dlg.SendCommand(1041);
  EXPECT_FALSE(w.dlg.IsWindowVisible());
  EXPECT_EQ(varnu::test::ReadFileBytes(w.File()), old);
}

TEST(SatIdDlgUiTest, BrowseFillsThePathOnlyWhenAFileIsChosen) {
  Window w;
  std::optional<std::string> answer;
  platform::ui::ChooserRequest seen;
  const auto previous = platform::ui::SetChooserHandler([&](const platform::ui::ChooserRequest& r) {
    seen = r;
    return answer;
  });
  w.dlg.SetDlgItemText(kPath, "/before/sat_id");
  w.dlg.SendCommand(1133);
  EXPECT_EQ(seen.kind, platform::ui::ChooserRequest::Kind::OpenFile);
  EXPECT_EQ(w.dlg.GetDlgItemText(kPath), "/before/sat_id");
  answer = "/chosen/sat_id";
  w.dlg.SendCommand(1133);
  EXPECT_EQ(w.dlg.GetDlgItemText(kPath), "/chosen/sat_id");
  platform::ui::SetChooserHandler(previous);
}

// What the window stores is what sat_id is started with.
TEST(SatIdDlgUiTest, StoredDefaultsReachTheProgramAsItsArguments) {
  Window w;
  varnu::test::TempDir program;
  const fs::path exe = varnu::test::InstallSatIdStandin(program.path());
  std::ofstream(w.data.path() / "submit_sat_id.txt")
      << "     K24A01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96\r\n";
  w.dlg.SetDlgItemText(kPath, exe.string());
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg.GetWidget(), "sat_id_settings"));
  w.dlg.SendCommand(1002);
  SatIdSettings settings;
  ASSERT_TRUE(LoadSatIdSettings(settings));
  const SatIdRunResult run =
      RunSatId(settings.exePath,
               {settings.maxMatchesPerObject, settings.maxRadius, settings.maxMotionMismatch});
  ASSERT_TRUE(run.started) << run.error;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FileLines(program.path() / "sat_id_args.txt"),
            (Lines{"sat_obs.txt", "-q", "3", "-r", "3.000000", "-y", "0.010000"}));
}

}  // namespace
