#include "reports/ui/label_ades_dlg.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr int kPermId = 1287, kProvId = 1288, kTrkSub = 1290, kAutoIncrement = 1867, kOk = 1002;

struct Edits {
  std::string permID, provID, trkSub;
  bool operator==(const Edits&) const = default;
};

Edits Shown(const CLabelADESDlg& dlg) {
  return {dlg.GetDlgItemText(kPermId), dlg.GetDlgItemText(kProvId), dlg.GetDlgItemText(kTrkSub)};
}

std::vector<unsigned char> SeriesFile(const std::string& text) {
  std::vector<unsigned char> bytes(30, 0);
  varnu::test::PutText(bytes, 0, text);
  return bytes;
}

// Runs the window modally; inside runs while it is open. A window inside leaves open is
// cancelled.
int RunModal(CLabelADESDlg& dlg, const std::function<bool(CLabelADESDlg&)>& inside) {
  QTimer::singleShot(0, [&] {
    if (!inside(dlg)) dlg.OnCancel();
  });
  return dlg.DoModal();
}

// What the window proposes on opening.
Edits Proposed(CLabelADESDlg& dlg) {
  Edits shown;
  RunModal(dlg, [&](CLabelADESDlg& d) {
    shown = Shown(d);
    return false;
  });
  return shown;
}

struct Fixture {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::filesystem::path file = data.path() / "designation_ades2.dat";
};

TEST(LabelAdesUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(256);
}

TEST(LabelAdesUiTest, SeriesStartsAtAbc0001AndCountsOnAfterOk) {
  for (bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile);
    Fixture f;
    if (emptyFile) WriteFileBytes(f.file, {});
    CLabelADESDlg first(nullptr);
    EXPECT_EQ(RunModal(first,
                       [](CLabelADESDlg& d) {
                         EXPECT_EQ(d.GetWindowText(), "Object Designation");
                         EXPECT_EQ(Shown(d), (Edits{"", "", "ABC0001"}));
                         d.SendCommand(kOk);
                         return true;
                       }),
              IDOK);
    EXPECT_EQ(first.trkSub, "ABC0001");
    EXPECT_EQ(first.permID, "");
    EXPECT_EQ(ReadFileBytes(f.file), SeriesFile("ABC0001"));
    CLabelADESDlg next(nullptr);
    EXPECT_EQ(Proposed(next).trkSub, "ABC0002");
    EXPECT_TRUE(f.boxes.boxes().empty());
  }
}

TEST(LabelAdesUiTest, SavedIdentifierIsProposedCountedOn) {
  const struct {
    const char* saved;
    const char* proposed;
  } cases[] = {
      {"K24X999", "K24X000"},
      {"AB0099", "AB0100"},
      {"XY12", "XY12"},
      {"NEOCP", "NEOCP"},
  };
  for (const auto& c : cases) {
    Fixture f;
    WriteFileBytes(f.file, SeriesFile(c.saved));
    CLabelADESDlg dlg(nullptr);
    EXPECT_EQ(Proposed(dlg).trkSub, c.proposed) << c.saved;
  }
}

TEST(LabelAdesUiTest, OnlyANumberedSeriesWithAutoIncrementIsSaved) {
  const struct {
    const char* typed;
    bool disabledByCaller, checkBoxClicked;
    const char* fileAfter;
  } cases[] = {
      {"XY12", false, false, "AB0007"}, {"  ZZ345 ", false, false, "ZZ345"},
      {"ZZ345", true, false, "AB0007"}, {"ZZ345", false, true, "AB0007"},
      {"ZZ345", true, true, "ZZ345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Fixture f;
    WriteFileBytes(f.file, SeriesFile("AB0007"));
    CLabelADESDlg dlg(nullptr);
    dlg.disableAutoIncrement = c.disabledByCaller ? 1 : 0;
    EXPECT_EQ(RunModal(dlg,
                       [&](CLabelADESDlg& d) {
                         EXPECT_EQ(d.IsDlgButtonChecked(kAutoIncrement),
                                   c.disabledByCaller ? BST_CHECKED : BST_UNCHECKED);
                         if (c.checkBoxClicked) d.SendCommand(kAutoIncrement);
                         d.SetDlgItemText(kTrkSub, c.typed);
                         d.SendCommand(kOk);
                         return true;
                       }),
              IDOK);
    EXPECT_EQ(dlg.disableAutoIncrement, c.disabledByCaller != c.checkBoxClicked ? 1 : 0);
    EXPECT_EQ(ReadFileBytes(f.file), SeriesFile(c.fileAfter));
  }
}

TEST(LabelAdesUiTest, ProposedTextsFillTheEdits) {
  const struct {
    Edits proposed, shown;
  } cases[] = {
      {{"433", "", ""}, {"433", "", "ABC0001"}},
      {{"", "2019 MX1", ""}, {"", "2019 MX1", "ABC0001"}},
      {{"1P", "P/2005 N3", "K7"}, {"1P", "P/2005 N3", "K7"}},
      {{"", "", "NEO0042"}, {"", "", "NEO0042"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    CLabelADESDlg dlg(nullptr);
    dlg.proposedPermID = c.proposed.permID;
    dlg.proposedProvID = c.proposed.provID;
    dlg.proposedTrkSub = c.proposed.trkSub;
    EXPECT_EQ(Proposed(dlg), c.shown) << c.proposed.permID << c.proposed.provID;
  }
}

TEST(LabelAdesUiTest, OkRefusesTooLongOrMissingIdentifiersAndStaysOpen) {
  const struct {
    Edits typed;
    const char* box;
  } cases[] = {
      {{"1234567890123", "", ""}, "Permanent designation must not exceed 12 characters"},
      {{"1234567890123", "2019 MX12345678901", "TOOLONGID"},
       "Permanent designation must not exceed 12 characters"},
      {{"", "2019 MX12345678901", "TOOLONGID"},
       "Provisional designation must not exceed 15 characters"},
      {{"", "", "TOOLONGID"}, "Track ID must not exceed 8 characters"},
      {{"  ", " ", "   "}, "Please specify a permanent, provisional, or track ID"},
      // An edit holds 28 characters, trimmed after the cut.
      {{std::string(28, ' ') + "433", "", ""},
       "Please specify a permanent, provisional, or track ID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Fixture f;
    CLabelADESDlg dlg(nullptr);
    EXPECT_EQ(RunModal(dlg,
                       [&](CLabelADESDlg& d) {
                         d.SetDlgItemText(kPermId, c.typed.permID);
                         d.SetDlgItemText(kProvId, c.typed.provID);
                         d.SetDlgItemText(kTrkSub, c.typed.trkSub);
                         d.SendCommand(kOk);
                         EXPECT_TRUE(d.GetWidget()->isVisible());
                         return false;
                       }),
              IDCANCEL);
    ASSERT_EQ(f.boxes.boxes().size(), 1u);
    EXPECT_EQ(f.boxes.boxes()[0].text, c.box);
    EXPECT_EQ(f.boxes.boxes()[0].caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(f.file));
  }
}

TEST(LabelAdesUiTest, OkTakesTrimmedIdentifiersAtTheirLongest) {
  Fixture f;
  CLabelADESDlg dlg(nullptr);
  EXPECT_EQ(RunModal(dlg,
                     [](CLabelADESDlg& d) {
                       d.SetDlgItemText(kPermId, " 123456789012 ");
                       d.SetDlgItemText(kProvId, "  2019 MX1234567");
                       d.SetDlgItemText(kTrkSub, "ABCD1234  ");
                       d.SendCommand(kOk);
                       return true;
                     }),
            IDOK);
  EXPECT_TRUE(f.boxes.boxes().empty());
  EXPECT_EQ(dlg.permID, "123456789012");
  EXPECT_EQ(dlg.provID, "2019 MX1234567");
  EXPECT_EQ(dlg.trkSub, "ABCD1234");
  EXPECT_EQ(ReadFileBytes(f.file), SeriesFile("ABCD1234"));
}

}  // namespace
