#pragma once
// A dataset folder the tests write (stamps as PNG files, snapshots with the .obs writer), its
// DatasetEntry, and the Track Viewer opened on it as the dataset navigator would.

#include <QColor>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "reports/obs_record_list.h"
#include "review/dataset_entry.h"
#include "review/dataset_track_stamps.h"
#include "review/ui/track_viewer_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace varnu::test {

// The colour of the stamp of one slot, so that a painted pixel tells which stamp is shown.
inline QRgb StampColour(int slot) {
  return qRgb(20 + slot * 12, 200 - slot * 10, 40);
}

struct TrackViewerFixture {
  ScopedDataDir data;
  TempDir root;
  MessageBoxRecorder boxes;
  Program program;
  review::DatasetEntry entry;
  bool navigatorOpen = true;
  bool entrySelected = true;
  int minimumConfidence = 1;
  std::unique_ptr<CTrackViewerDlg> viewer;

  TrackViewerFixture() {
    entry.path = (root.path() / "night_o").string();
    std::filesystem::create_directories(entry.path);
    CSkyloomDlg& main = program.main;
    main.activeObservatoryFlag = true;
    main.observatory.mpcCode = "C51";
    main.observatory.latitude = 35.5;
    main.observatory.longitude = 120.25;
    main.observatory.height = 1000.0;
    main.starCatalog.settings.valid = true;
    SetDefaultReportPersons(main.reportPersons);
  }

  std::string TrackFolder(int track) const { return review::TrackFolder(entry.path, track); }

  void AddRow(int track, int confidence, const std::string& number = "---",
              const std::string& name = "---", double pa = 0.0) {
    review::DatasetTrackRow row;
    row.trackNumber = track;
    row.confidence = confidence;
    row.objectNumber = number;
    row.objectName = name;
    row.known = number != "---" || name != "---";
    row.positionAngle = pa;
    row.speed = track * 0.5;
    entry.tracks[review::kListAll].push_back(row);
  }

  // The stamps of a track; with zoom set only that magnification's.
  void WriteStamps(int track, bool fast, int onlyZoom = -1) {
    const std::string folder = TrackFolder(track);
    std::filesystem::create_directories(folder);
    for (const review::StampFile& f : review::TrackStampFiles(folder, fast)) {
      if (onlyZoom >= 0 && f.zoom != onlyZoom) continue;
      QImage image(200, 200, QImage::Format_RGB32);
      image.fill(StampColour(review::StampSlotIndex({fast, f.zoom, f.combine, f.frame})));
      ASSERT_TRUE(image.save(QString::fromStdString(f.path), "PNG")) << f.path;
    }
  }

  // A snapshot with the given trkSub letters, one record each, a minute apart.
  void WriteSnapshot(int track, const std::string& letters) {
    std::filesystem::create_directories(TrackFolder(track));
    ObsRecordList records;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      ObsRecord r = SampleObsRecord("", "", std::string(1, letters[i]) + PrintfText("%05i", 1));
      r.timeFirst += 60.0 * static_cast<double>(i);
      r.timeLast += 60.0 * static_cast<double>(i);
      r.ra += 0.001 * static_cast<double>(i);
      records.push_back(r);
    }
    ASSERT_TRUE(SaveObsFile(TrackFolder(track) + "/observations.obs", records));
  }

  void Open() {
    TrackViewerLinks links;
    links.hasNavigator = [this] { return navigatorOpen; };
    links.selectedEntry = [this]() -> const review::DatasetEntry* {
      return entrySelected ? &entry : nullptr;
    };
    links.minimumConfidence = [this] { return minimumConfidence; };
    viewer = std::make_unique<CTrackViewerDlg>(&program.main, std::move(links), &program.window);
    ASSERT_TRUE(viewer->Create());
    viewer->ShowWindow(platform::ui::SW_SHOW);
  }

  // As the navigator does on a selection.
  void Select() {
    if (!viewer) Open();
    viewer->SetDataset(&entry);
    viewer->FillTrackList();
    if (const review::DatasetTrackRow* first = viewer->List().RowAt(0))
      viewer->ShowTrack(first->trackNumber);
    else
      viewer->ClearStamps();
  }

  QRgb Shown() { return viewer->Stamps().Render().pixel(5, 5); }
  std::string FrameLabel() const { return viewer->GetDlgItemText(1558); }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return texts;
  }
};

}  // namespace varnu::test
