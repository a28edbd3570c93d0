// The main window's Photometry Sets window: built once by "Photometry Analysis" or by the
// observation list's "Copy to Photometry", and kept; with it the measurements window of its
// current set.
#include "astrometry/star_catalog_settings.h"
#include "lightcurves/ui/alcdef_browser_dlg.h"
#include "orbits/compute_request.h"
#include "orbits/compute_request_engine.h"
#include "orbits/mpcorb.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "reports/existing_observations.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "shell/ui/skyloom_wnd.h"

namespace {

constexpr int kPhotometryAnalysis = 33109, kLightcurveDatabase = 33588;
constexpr int kCopyToNewSet = 12, kCopyToCurrentSet = 13;

template <typename Window>
Window* Live(const OwnedPtr<Window>& window) {
  return window && window->IsWindow() ? window.get() : nullptr;
}

}  // namespace

void CSkyloomWnd::RegisterPhotometryCommands() {
  AddCommandHandler(kPhotometryAnalysis, [this] { OpenPhotometry(); });
  AddCommandHandler(kLightcurveDatabase, [this] { OpenAlcdefBrowser(); });
}

CPhotometryDlg* CSkyloomWnd::Photometry() {
  return Live(photometry_);
}

CPhotoMeasurementsDlg* CSkyloomWnd::PhotoMeasurements() {
  return Live(photoMeasurements_);
}

CPhotoMeasurementsDlg* CSkyloomWnd::OpenPhotoMeasurements() {
  if (CPhotoMeasurementsDlg* open = Live(photoMeasurements_)) return open;
  photoMeasurements_.reset();
  photoMeasurements_ = std::make_unique<CPhotoMeasurementsDlg>(this);
  photoMeasurements_->SetOpener(Live(photometry_));
  photoMeasurements_->InitColumns();
  photoMeasurements_->photometry = [this] { return Photometry(); };
  photoMeasurements_->showInViewer = [this](const ObsRecord& record, const ObsRecord* neighbour) {
    ShowObservationInViewer(record, neighbour);
  };
  photoMeasurements_->viewCompStars = [this](std::span<PhotoEntry* const> marked) {
    ShowCompStarsOf(marked);
  };
  if (!photoMeasurements_->Create()) return nullptr;
  photoMeasurements_->ShowWindow(platform::ui::SW_SHOW);
  return photoMeasurements_.get();
}

CPhotometryDlg* CSkyloomWnd::OpenPhotometry() {
  if (CPhotometryDlg* open = Live(photometry_)) {
    open->ShowWindow(platform::ui::SW_SHOW);
    return open;
  }
  photometry_.reset();
  photometry_ = std::make_unique<CPhotometryDlg>(this);
  photometry_->metadataSources = [this] {
    SetMetadataSources sources;
    if (main_.activeObservatoryFlag) sources.observatory = &main_.observatory;
    sources.catalogSettingsValid = main_.starCatalog.settings.valid;
    sources.persons = &main_.reportPersons;
    return sources;
  };
  photometry_->stackedSet = [this] { return main_.stackedSet; };
  photometry_->openLightcurveDatabase = [this] { OpenAlcdefBrowser(); };
  photometry_->sessionPlanner = [this] {
    return SessionPlanner() ? SessionPlanner() : OpenSessionPlanner();
  };
  photometry_->knownObjects = [this] { return &main_.Mpcorb(); };
  photometry_->startOnlineEphemeris = [this](std::unique_ptr<TargetElements> target) {
    return main_.ComputeRequests().StartOnlineRequestThreadEx(std::move(target));
  };
  photometry_->exportAavso = [this](const PhotoSet& first) { OpenAavsoExport(first); };
  photometry_->bandDefaults = [this] {
    return ObsBandDefaultsFor(main_.starCatalog.settings, main_.starCatalog);
  };
  photometry_->measurementsWindow = [this](bool create) {
    return create ? OpenPhotoMeasurements() : PhotoMeasurements();
  };
  photometry_->downloadObservations = [this](const std::string& object) {
    CExistingObservations& query = main_.ExistingObservations();
    if (query.IsBusy() || !photometry_) return false;
    return query.StartQuery(object, photometry_->GetSafeHwnd(), 0, false, false);
  };
  photometry_->showObservations = [this](platform::LPARAM tag) {
    if (CExistingObservationsDlg* form = OpenExistingObservations()) form->ShowQueryResponse(tag);
  };
  if (!photometry_->Create()) return nullptr;
  photometry_->ShowWindow(platform::ui::SW_SHOW);
  return photometry_.get();
}

// The observation list's selected records become entries of a new or of the current set.
void CSkyloomWnd::InstallCopyToPhotometry(CObsListADESDlg& list) {
  for (const bool newSet : {true, false})
    list.SetListCommand(newSet ? kCopyToNewSet : kCopyToCurrentSet,
                        [this, newSet](CObsListADESDlg& from) {
                          if (!from.MarkSelected()) return;
                          ObsRecordList chosen;
                          for (const ObsRecord& r : from.Records())
                            if (r.mark) chosen.push_back(r);
                          if (CPhotometryDlg* sets = OpenPhotometry())
                            sets->AddObservations(chosen, newSet);
                        });
}

CALCDEFBrowserDlg* CSkyloomWnd::AlcdefBrowser() {
  return Live(alcdefBrowser_);
}

CALCDEFBrowserDlg* CSkyloomWnd::OpenAlcdefBrowser() {
  alcdefBrowser_.reset();
  alcdefBrowser_ = std::make_unique<CALCDEFBrowserDlg>(this, [this] { return OpenPhotometry(); });
  if (!alcdefBrowser_->Create()) return nullptr;
  alcdefBrowser_->ShowWindow(platform::ui::SW_SHOW);
  return alcdefBrowser_.get();
}
