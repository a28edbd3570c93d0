// The viewer's catalog stars: the marks the view draws, the automatic catalog load, the
// coordinate file, and the ephemeris panel from the image manager or an online orbit result.
#include <cstdio>

#include "astrometry/star_catalog_settings.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/ops_path.h"
#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "lightcurves/ui/variable_stars_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/catalog_star_marks.h"
#include "viewer/online_orbit_result.h"
#include "viewer/star_color_table.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdLoadStarCatalog = 32854;
constexpr int kCmdCoordinateFile = 33028;
constexpr std::uint64_t kLargestResultFile = 1ull << 32;

}  // namespace

void CImgViewerDlg::RegisterCatalogCommands() {
  AddCommandHandler(kCmdLoadStarCatalog, [this] {
    if (mainDlg) mainDlg->LoadStarCatalog();
  });
  AddCommandHandler(kCmdCoordinateFile, [this] { WriteCoordinateFile(); });
  AddCommandHandler(33736, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenStandardFields();
  });
  AddCommandHandler(33737, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenGenerateTransforms();
  });
  AddCommandHandler(33476, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenVariableStars();
  });
  AddCommandHandler(33776, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->DownloadAavsoChart();
  });
}

std::vector<ViewPoint> CImgViewerDlg::VariableStarPoints() const {
  std::vector<ViewPoint> points;
  const CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  const CVariableStarsDlg* list = window ? window->VariableStars() : nullptr;
  const VariableStarQuery* query = list ? list->Query() : nullptr;
  if (!query || !list->ShowInViewer()) return points;
  const std::lock_guard lock(query->Mutex());
  for (const VariableStar& star : query->Stars()) points.push_back({star.x, star.y});
  return points;
}

void CImgViewerDlg::RebuildCatalogStarOverlay(bool redraw) {
  catalogStarMarks_.clear();
  const ImgFrame* first = FrameAt(0);
  if (first && first->plateSolutionValid()) {
    StarColorTable colours;
    colours.Build();
    catalogStarMarks_ = BuildCatalogStarMarks(first->plateSolution(), frameWidth, frameHeight,
                                              mainDlg->starCatalog.stars, colours);
  }
  if (redraw) Redraw();
}

void CImgViewerDlg::AutoLoadStarCatalog() {
  if (!mainDlg || mainDlg->autoRunActive || mainDlg->scriptRunActive) return;
  StarCatalogSettings catalog;
  if (!LoadStarCatalogSettings(catalog) || !catalog.autoLoad) return;
  const ImgFrame* first = FrameAt(0);
  if (!first || !first->plateSolutionValid()) return;
  mainDlg->LoadStarCatalog();
}

void CImgViewerDlg::WriteCoordinateFile() {
  const auto refuse = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  };
  const ImgFrame* first = FrameAt(0);
  if (!first || !first->plateSolutionValid()) return refuse("WCS information not available");
  if (mainDlg->starCatalog.stars.empty()) return refuse("Star catalog not loaded (3)");
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::SaveFile;
  request.filter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
  const std::optional<std::string> chosen = platform::ui::Choose(request);
  if (!chosen) return;
  const std::string path = RemoveExtension(*chosen) + ".txt";
  const std::string text = CoordinateFileText(first->plateSolution(), frameWidth, frameHeight,
                                              mainDlg->starCatalog.stars);
  if (const std::optional<std::string> failure =
          WriteWholeFile(path, text, CouldNotWriteText(path)))
    return refuse(failure->c_str());
  platform::MessageBox(GetSafeHwnd(), "Coordinate file saved.", "Info", platform::MB_OK);
}

void CImgViewerDlg::UpdateEphemerisPanel() {
  CImageManagerDlg* manager = ImageManager();
  if (!manager) return;
  const ImgFrame* first = FrameAt(0);
  const ImgFrame* last = mainDlg->runFrames.empty() ? nullptr : mainDlg->runFrames.back().get();
  const double t = first && last ? (first->obsTime() + last->obsTime()) / 2.0 : 0.0;
  if (const std::optional<EphemerisPoint> point = manager->InterpolateEphemeris(t))
    panels.SetEphemerisValues(EphemerisValuesOf(*point), first);
}

void CImgViewerDlg::ShowObjectEphemeris(const EphemerisValues& values) {
  panels.SetEphemerisValues(values, FrameAt(0));
  Redraw();
}

bool CImgViewerDlg::ReadOnlineOrbitResult() {
  const std::string path = GetOpsPath("online_findorb_result.dat");
  const std::optional<std::vector<unsigned char>> file = ReadWholeFile(path, kLargestResultFile);
  if (!file) return false;
  const EphemerisList points = ReadOnlineOrbitEphemeris(*file);
  if (!points.empty()) {
    panels.SetEphemerisValues(EphemerisValuesOf(points.front()), FrameAt(0));
    Redraw();
  }
  return true;
}
