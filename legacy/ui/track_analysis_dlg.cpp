/*
 * Offers three jobs in one dialog: upkeep of the confidence data in the data folder, statistics
 * over a chosen folder through a child program, and a cross match of two folder trees run by a
 * callback. The statistics folder persists in a small binary file that OnInitDialog reads and
 * SaveFolder writes; crossMatch_ has its own load and save functions. The edit fields are copied
 * into these only when a job starts, so text typed without starting one is not stored.
 */
#include "legacy/ui/track_analysis_dlg.h"

#include <cstdio>
#include <ctime>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/ui/file_choosers.h"
#include "legacy/confidence_training.h"
#include "legacy/track_statistics.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 534;
constexpr int kCount = 1760, kNewFile = 1759, kGenerate = 1587, kShowFolder = 1761;
constexpr int kStatsFolder = 1324, kStatsBrowse = 1135, kStatistics = 1737;
constexpr int kRootA = 1325, kBrowseA = 1136, kRootB = 1326, kBrowseB = 1137;
constexpr int kCrossMatch = 1764, kSnapshots = 1385;

std::string ConfPath() {
  return DataFolderFile("/track_analysis_conf.dat");
}

}  // namespace

CTrackAnalysisDlg::CTrackAnalysisDlg(CWnd* parent, Links links)
    : CMyDialog(0x20003, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kNewFile, [this] {
    StartNewConfidenceDataFile(DataFolder(), static_cast<std::int64_t>(std::time(nullptr)));
    RefreshCount();
  });
  AddCommandHandler(kGenerate, [] { GenerateConfidenceFiles(DataFolder()); });
  AddCommandHandler(kShowFolder, [this] {
    if (links_.openFolder) links_.openFolder(DataFolder());
  });
  AddCommandHandler(kStatsBrowse, [this] { BrowseForFolder(GetDlgItem(kStatsFolder), nullptr); });
  AddCommandHandler(kBrowseA, [this] { BrowseForFolder(GetDlgItem(kRootA), nullptr); });
  AddCommandHandler(kBrowseB, [this] { BrowseForFolder(GetDlgItem(kRootB), nullptr); });
  AddCommandHandler(kStatistics, [this] { GenerateStatistics(); });
  AddCommandHandler(kCrossMatch, [this] { PerformCrossMatch(); });
  // The flag drives the box: a click flips followUpMode6, redraws the box from it and saves at
  // once. The two roots saved with it are those held in crossMatch_, not text still being typed in
  // the edit fields.
  AddCommandHandler(kSnapshots, [this] {
    crossMatch_.followUpMode6 = !crossMatch_.followUpMode6;
    CheckDlgButton(kSnapshots, crossMatch_.followUpMode6 ? BST_CHECKED : BST_UNCHECKED);
    SaveCrossMatchSettings(crossMatch_);
  });
}

bool CTrackAnalysisDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  std::string folder;
  if (const auto bytes = ReadWholeFile(ConfPath(), 1 << 16)) {
    ByteReader r(*bytes);
    std::string dataFile;
    // The layout must match SaveFolder: a 4-byte version, then two text fields of 4096 bytes, 8192
    // together. The first is read only to move on to the folder behind it. A missing file, another
    // version or a shorter one leaves the folder empty.
    if (r.Int32() == 0x20000 && r.remaining() >= 8192) {
      ReadTextField(r, 4096, dataFile);
      ReadTextField(r, 4096, folder);
    }
  }
  // Without stored settings crossMatch_ keeps its initial values.
  if (const auto stored = LoadCrossMatchSettings()) crossMatch_ = *stored;
  SetDlgItemText(kStatsFolder, folder);
  SetDlgItemText(kRootA, crossMatch_.firstRoot);
  SetDlgItemText(kRootB, crossMatch_.secondRoot);
  CheckDlgButton(kSnapshots, crossMatch_.followUpMode6 ? BST_CHECKED : BST_UNCHECKED);
  RefreshCount();
  return true;
}

void CTrackAnalysisDlg::RefreshCount() {
  SetDlgItemText(kCount, ConfidenceSampleCountText(CountConfidenceSamples(DataFolder())));
}

void CTrackAnalysisDlg::SaveFolder(const std::string& folder) {
  ByteWriter w;
  w.Int32(0x20000);
  WriteTextField(w, DataFolderFile("/conf-info-raw.dat"), 4096);
  WriteTextField(w, folder, 4096);
  (void)WriteWholeFile(ConfPath(), std::span<const unsigned char>(w.bytes()), "");
}

void CTrackAnalysisDlg::GenerateStatistics() {
  const std::string folder = GetDlgItemText(kStatsFolder);
  SaveFolder(folder);
  // Built from links_ at each run, so a program set later through SetChildProgram counts from the
  // next click.
  const TrackChildRun run{links_.childProgram, DataFolder(), links_.childTimeoutMs};
  GenerateTrackStatistics(run, folder, [this](const std::string& text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  });
}

void CTrackAnalysisDlg::PerformCrossMatch() {
  crossMatch_.firstRoot = GetDlgItemText(kRootA);
  crossMatch_.secondRoot = GetDlgItemText(kRootB);
  SaveCrossMatchSettings(crossMatch_);
  CrossMatchCounters counters;
  if (links_.crossMatch) links_.crossMatch(crossMatch_, counters);
  // The fixed text and five numbers of at most 11 characters stay well under 400. With 12 found, 9
  // matched and 3 not done, the lines show 12, 9/12 and 3/12.
  char text[400];
  std::snprintf(text, sizeof text,
                "Cross-Match complete.\r\nNum obs files found=[%i]\r\nNum obs files "
                "matched=[%i/%i]\r\nNum obs files not done=[%i/%i]",
                counters.found, counters.matched, counters.found, counters.notDone, counters.found);
  platform::MessageBox(GetSafeHwnd(), text, "Info", platform::MB_OK);
}
