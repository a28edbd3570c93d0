// The main window's observation list window: built once on message 32803 or "Load
// Observations", fed from the main dialog's report state, closed by a processing reset unless
// it is kept open and emptied after an accepted submission when it is set to. The rows of a
// closed list come back with the window in interactive use.
#include "astrometry/catalog_bands.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_solution.h"
#include "orbits/ui/link_results_dlg.h"
#include "platform/message_box.h"
#include "reports/existing_observations.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kLoadObsCommand = 32898;
constexpr int kFindInTrackNavigator = 8;
constexpr int kModifyObservation = 10;

void ShowError(const CObsListADESDlg& list, const char* text) {
  platform::MessageBox(list.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

bool InLoadedSet(const CSkyloomDlg& main, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < main.runFrames.size();
}

// The record's position moved back along its motion to the first frame's time.
PixelPosition AtFirstFrameTime(const CSkyloomDlg& main, const ObsRecord& record) {
  const double mid = (main.runFrames[static_cast<std::size_t>(record.firstIndex)]->obsTime() +
                      main.runFrames[static_cast<std::size_t>(record.lastIndex)]->obsTime()) /
                     2;
  const double dt = mid - main.FirstFrame()->obsTime();
  PixelPosition at{record.x, record.y};
  if (record.motionX != 0) at.x -= dt / record.motionX;
  if (record.motionY != 0) at.y -= dt / record.motionY;
  return at;
}

// The image set tells no observer through a done.txt until datasets are navigated.
AdesReportContext ObsListContext(const CSkyloomDlg& main) {
  AdesReportContext context;
  context.catalogSettingsValid = main.starCatalog.settings.valid;
  if (main.activeObservatoryFlag) context.observatory = main.observatory;
  context.persons = main.reportPersons;
  context.stackedSet = main.stackedSet;
  FitsCard card;
  if (const ImgFrame* first = main.FirstFrame();
      first && first->header() && first->header()->GetCard("OBSERVER", card))
    context.observerCardValue = card.value;
  return context;
}

// The main dialog holds the automatic run's settings; its window knows whether the track-file
// job, which files under the "-cm" names, is running.
ObsListRunContext ObsListRun(const CSkyloomDlg& main, CAutoRunDlg* autoRun) {
  ObsListRunContext run;
  run.autoRunWindow = true;
  run.crossMatchNames = autoRun && autoRun->State().trackFileJob;
  run.autoRunActive = main.autoRunActive;
  run.scriptRunActive = main.scriptRunActive;
  run.outputFolder = main.autoRunOutputFolder;
  return run;
}

}  // namespace

// An unattended run starts each dataset with an empty list.
bool CSkyloomWnd::KeepsClosedObsListRows() const {
  return IsInteractive() && !main_.autoRunActive && !main_.scriptRunActive;
}

CObsListADESDlg* CSkyloomWnd::OpenObsList() {
  const bool built = !obsList_ || !obsList_->IsWindow();
  if (obsList_ && built) KeepObsListRows();
  CObsListADESDlg* list = OpenObsListWindow();
  if (!list || !built || closedObsListRows_.empty()) return list;
  list->Records() = std::move(closedObsListRows_);
  closedObsListRows_.clear();
  list->RefillList();
  return list;
}

void CSkyloomWnd::KeepObsListRows() {
  // A second reset after the list went keeps what the first one kept.
  if (!obsList_) return;
  closedObsListRows_.clear();
  if (KeepsClosedObsListRows()) closedObsListRows_ = std::move(obsList_->Records());
}

CObsListADESDlg* CSkyloomWnd::OpenObsListWindow() {
  return OpenToolWindow(obsList_, ToolWindowKind::kSingle, [this] {
    ObsListReportSource source;
    source.context = [this] { return ObsListContext(main_); };
    source.settingsCatalogName = [this] { return GetCatalogName(main_.starCatalog); };
    source.showInfo = [this](std::string_view text) { main_.ShowInfo(text); };
    source.run = [this] { return ObsListRun(main_, AutoRun()); };
    source.endProgram = [this](int code) { EndCommandLineJob(code); };
    source.runFailure = [this](std::string_view text) { AutoRun()->LogFailure(text); };
    source.showReport = [this](ReportFormat format, std::string_view text) {
      return ShowReport(format, text);
    };
    source.bringToFront = [] { return IsInteractive(); };
    source.mainCatalog = [this] { return &main_.starCatalog; };
    source.openIodReport = [this](std::string_view path) { ShowIodReport(path); };
    source.existingObservations = [this] { return &main_.ExistingObservations(); };
    source.textForm = [this] { return OpenExistingObservations(); };
    source.hiddenTextForm = [this]() -> CExistingObservationsDlg* {
      if (existingObservations_ && existingObservations_->IsWindow())
        return existingObservations_.get();
      CExistingObservationsDlg* form = OpenExistingObservations();
      if (form) form->ShowWindow(platform::ui::SW_HIDE);
      return form;
    };
    source.residualsProgress = [this](bool open) {
      OpenResidualsProgress(open);
      return open ? ResidualsProgress() : nullptr;
    };
    source.openQualityAnalysis = [this] { OpenQualityAnalysis(); };
    source.progressLog = [this](std::string_view text) { ShowProgressLogLine(text, false, false); };
    source.linkObservations = [this]() -> std::optional<ObsLineList> {
      CLinkResultsDlg* results = LinkResults();
      if (!results) return std::nullopt;
      return results->CollectObservations();
    };
    auto made = std::make_unique<CObsListADESDlg>(this, std::move(source));
    made->SetObservationViewer([this](const ObsRecord& record, const ObsRecord* neighbour) {
      ShowObservationInViewer(record, neighbour);
    });
    made->SetListCommand(kFindInTrackNavigator,
                         [this](CObsListADESDlg& list) { FindObservationInTrackNavigator(list); });
    made->SetListCommand(kModifyObservation,
                         [this](CObsListADESDlg& list) { ModifyListObservation(list); });
    InstallCopyToPhotometry(*made);
    return made;
  });
}

void CSkyloomWnd::OnLoadObservations() {
  if (CObsListADESDlg* list = OpenObsList()) list->SendCommand(kLoadObsCommand);
}

void CSkyloomWnd::CloseObsListForReset() {
  if (obsList_ && obsList_->IsWindow() && obsList_->Settings().keepOpenDuringResets) return;
  // A reset from a run can arrive while one of the window's boxes waits; the window stays.
  if (obsList_ && obsList_->IsWindow() && obsList_->InModalDialog()) return;
  KeepObsListRows();
  obsList_.reset();
}

void CSkyloomWnd::ResetObsListAfterSubmission() {
  if (obsList_ && obsList_->IsWindow() && obsList_->Settings().autoResetOnSubmit)
    obsList_->Reset(false);
}

void CSkyloomWnd::FindObservationInTrackNavigator(CObsListADESDlg& list) {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  if (first->placeholder)
    return ShowError(list, "This feature only works when the original FITS images are loaded");
  CTrackNavigatorDlg* navigator = LiveTrackNavigator();
  if (!navigator) return ShowError(list, "Track Navigator not loaded.");
  const ObsRecord* record = list.GetSelectedRecord();
  if (!record || !InLoadedSet(main_, record->firstIndex) || !InLoadedSet(main_, record->lastIndex))
    return;
  const PixelPosition at = AtFirstFrameTime(main_, *record);
  navigator->ShowTrackNearestTo(at.x, at.y);
}

void CSkyloomWnd::ModifyListObservation(CObsListADESDlg& list) {
  const ImgFrame* first = main_.FirstFrame();
  if (!first || first->placeholder)
    return ShowError(list, "FITS images must be loaded in order to modify an observation");
  const ObsRecord* record = list.GetSelectedRecord();
  if (!record) return;
  CImgViewerDlg* viewer = imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : nullptr;
  if (!viewer) return ShowError(list, "Image viewer not available; cannot proceed");
  viewer->OpenModifyObservation(record->x, record->y);
}
