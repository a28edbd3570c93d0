// The main window's AAVSO windows: Apply Transform Coefficients, whose runs log to the progress
// log and end in a new Transformation Results window, and the AAVSO Star Table.
#include "foundation/service_hosts.h"
#include "foundation/utf16_text.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/progress_log.h"
#include "lightcurves/ui/aavso_chart_dlg.h"
#include "lightcurves/ui/aavso_export_dlg.h"
#include "lightcurves/ui/apply_transforms_dlg.h"
#include "lightcurves/ui/transform_results_dlg.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "photometry/ui/standard_fields_dlg.h"
#include "photometry/ui/std_transform_dlgs.h"
#include "platform/message_box.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

// Opens the AAVSO and photometric transform windows and supplies them with run data through
// callbacks. An export can hand its file to Apply Transform Coefficients, whose results link opens
// the results window; Generate Transforms reads the standard stars from their own window and leads
// on to the magnitude pairs and then the coefficients. The callbacks read frames, catalogue,
// settings and viewer at the moment they are called, so the dialogs see the current run. Those
// that move or redraw the viewer do nothing when it is closed.
CApplyTransformsDlg* CSkyloomWnd::OpenApplyTransforms() {
  return OpenToolWindow(applyTransforms_, ToolWindowKind::kReplace, [this] {
    ApplyTransformsLinks links;
    links.log = [this](const std::string& line) { PostProgressLog(main_, line); };
    links.showResults = [this] { OpenTransformResults(); };
    links.chartHost = LoadServiceHosts().aavsoVsp;
    return std::make_unique<CApplyTransformsDlg>(std::move(links), this);
  });
}

CTransformResultsDlg* CSkyloomWnd::OpenTransformResults() {
  return OpenToolWindow(transformResults_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CTransformResultsDlg>(this); });
}

// Needs a plate-solved first frame and a loaded star catalogue. Both are checked before any window
// opens, and each failure shows its own message and leaves a chart window that is already open
// alone.
void CSkyloomWnd::DownloadAavsoChart() {
  const ImgFrame* first = main_.FirstFrame();
  if (!first || !first->plateSolutionValid()) {
    platform::MessageBox(GetSafeHwnd(), "Image must be plate solved.", "Error", platform::MB_OK);
    return;
  }
  if (main_.starCatalog.stars.empty()) {
    platform::MessageBox(GetSafeHwnd(),
                         "Please load Star Catalog first.\r\nGo to File->Load Star Catalog",
                         "Error", platform::MB_OK);
    return;
  }
  CAAVSOChartDlg* chart = OpenToolWindow(aavsoChart_, ToolWindowKind::kSingleRaised, [this] {
    AavsoChartLinks links;
    links.log = [this](const std::string& line) { PostProgressLog(main_, line); };
    links.catalog = [this] { return &main_.starCatalog; };
    links.firstFrame = [this]() -> const ImgFrame* { return main_.FirstFrame(); };
    // A band of -1 stands for no first frame, so callers must test for it before using the value
    // as a band.
    links.firstFrameCatalogBand = [this] {
      const ImgFrame* f = main_.FirstFrame();
      return f ? f->band1() : -1;
    };
    // The dialog gets a pointer to the shared catalogue, so this link tells it when others are
    // working with the stars: while the program is busy or an active comparison-star window is
    // measuring.
    links.catalogInUse = [this] {
      return main_.IsBusy() || (compStarsActive_ && compStarsActive_->Measuring());
    };
    links.rebuildOverlay = [this] {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->RebuildCatalogStarOverlay(true);
    };
    links.centreOnSky = [this](double ra, double dec) {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnSky(ra, dec);
    };
    links.host = LoadServiceHosts().aavsoVsp;
    return std::make_unique<CAAVSOChartDlg>(std::move(links), this);
  });
  // Centre and field size may each be missing. The request is made only when both exist and the
  // window opened; otherwise the chart window stays open without a request. The field's diagonal
  // is passed as the size.
  const auto centre = GetImageCenterRADec(*first);
  const auto field = GetImageFieldSize(*first);
  if (chart && centre && field) chart->RequestChart(centre->ra, centre->dec, field->diagonal);
}

// Opens the export window and fills it from the given set. The four setup calls need the dialog to
// exist, so a failed open returns null before them.
CAAVSOExportDlg* CSkyloomWnd::OpenAavsoExport(const PhotoSet& first) {
  CAAVSOExportDlg* dlg = OpenToolWindow(aavsoExport_, ToolWindowKind::kReplace, [this] {
    AavsoExportLinks links;
    // The list is rebuilt on each call and is empty without a photometry window. Its pointers are
    // borrowed from the session, so they must not be kept after the session drops a set.
    links.sets = [this] {
      std::vector<const PhotoSet*> sets;
      if (photometry_)
        for (const auto& set : photometry_->Session().sets) sets.push_back(set.get());
      return sets;
    };
    // Opens the transforms window first and loads the exported file into it only if that worked.
    links.toTransformations = [this](const std::string& path) {
      if (CApplyTransformsDlg* apply = OpenApplyTransforms()) apply->LoadObservations(path, false);
    };
    return std::make_unique<CAAVSOExportDlg>(std::move(links), this);
  });
  if (!dlg) return nullptr;
  dlg->InitFromSet(first);
  dlg->LoadControls();
  dlg->UpdateRadioButtons();
  dlg->UpdateControlStates();
  return dlg;
}

CStandardFieldsDlg* CSkyloomWnd::OpenStandardFields() {
  return OpenToolWindow(standardFields_, ToolWindowKind::kReplace, [this] {
    StandardFieldsLinks links;
    links.firstFrame = [this]() -> const ImgFrame* { return main_.FirstFrame(); };
    links.centreOnPixel = [this](double x, double y) {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnPixel(x, y);
    };
    links.redrawViewer = [this] {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->Redraw();
    };
    // The host is read when the factory runs, so a changed setting reaches the next window built
    // and not one already open.
    links.host = LoadServiceHosts().aavsoVsx;
    return std::make_unique<CStandardFieldsDlg>(std::move(links), this);
  });
}

CGenerateTransformsDlg* CSkyloomWnd::OpenGenerateTransforms() {
  return OpenToolWindow(generateTransforms_, ToolWindowKind::kReplace, [this] {
    GenerateTransformsLinks links;
    // No value means that the Standard Fields window is closed, while an empty list means that it
    // is open without stars. Callers can tell the two apart.
    links.standardStars = [this]() -> std::optional<std::vector<StandardStar>> {
      if (!standardFields_ || !standardFields_->IsWindow()) return std::nullopt;
      return standardFields_->Stars();
    };
    // These are borrowed pointers in run order; the frames stay owned by runFrames and must not be
    // used after it is cleared.
    links.frames = [this] {
      std::vector<const ImgFrame*> frames;
      for (const auto& f : main_.runFrames) frames.push_back(f.get());
      return frames;
    };
    // Takes the text of column 10 row by row, so entry r belongs to manager row r, the same
    // numbering selectImage expects.
    links.imageFilters = [this] {
      std::vector<std::string> filters;
      if (imageManager_)
        for (int r = 0; r < imageManager_->list().GetItemCount(); ++r)
          filters.push_back(imageManager_->list().GetItemText(r, 10));
      return filters;
    };
    links.aperture = [this] { return &main_.apertureSettings; };
    links.sky = [this] { return &main_.skyBackgroundSettings; };
    links.catalog = [this] { return &main_.starCatalog.stars; };
    links.viewerShot = [this]() -> std::optional<ViewerShot> {
      if (!imageViewer_ || !imageViewer_->IsWindow()) return std::nullopt;
      // The cast also covers a negative index: -1 turns into the largest size_t value and fails
      // the range check below, so one comparison guards both ends.
      const auto index = static_cast<std::size_t>(imageViewer_->firstIndex);
      if (index >= main_.runFrames.size()) return std::nullopt;
      return ViewerShot{imageViewer_->GetDisplayedPixels().pixels,
                        main_.runFrames[index]->obsTime(), imageViewer_->firstIndex};
    };
    links.crosshairSky = [this]() -> std::optional<SkyPosition> {
      double ra = 0.0, dec = 0.0;
      // GetCenterSky writes into ra and dec and reports success by its result; the zeros set above
      // are never returned as a position when it fails.
      if (!imageViewer_ || !imageViewer_->GetCenterSky(ra, dec)) return std::nullopt;
      return SkyPosition{ra, dec};
    };
    links.centreOnSky = [this](double ra, double dec) {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnSky(ra, dec);
    };
    links.selectImage = [this](int row) {
      if (imageManager_) imageManager_->SelectRange(row, 1, true);
    };
    links.selectByFilter = [this](const std::string& filter) {
      if (imageManager_) imageManager_->SelectByFilter(filter);
    };
    // The factory borrows measurements by reference and moves the contents out, so it has to run
    // before this call returns, and only once. A factory kept for later would refer to a parameter
    // that is gone.
    links.openPairs = [this](std::vector<TransformMeasurement> measurements, double radius) {
      CStdMagPairsDlg* pairs =
          OpenToolWindow(stdMagPairs_, ToolWindowKind::kReplace, [this, &measurements, radius] {
            return std::make_unique<CStdMagPairsDlg>(
                std::move(measurements), radius,
                [this] {
                  return OpenToolWindow(stdCoefficients_, ToolWindowKind::kReplace, [this] {
                    // The coefficients window is labelled with the observatory only if one is
                    // active; its UTF-16 label is converted to UTF-8 first.
                    return std::make_unique<CStdCoefficientsDlg>(
                        main_.activeObservatoryFlag ? Utf16ToUtf8(main_.observatory.label)
                                                    : std::string("Unspecified"),
                        this);
                  });
                },
                this);
          });
      // The graph belongs to the pairs window, so its link can be set only once that window
      // exists.
      if (pairs)
        pairs->Graph().centreOnSky = [this](double ra, double dec) {
          if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnSky(ra, dec);
        };
    };
    return std::make_unique<CGenerateTransformsDlg>(std::move(links), this);
  });
}
