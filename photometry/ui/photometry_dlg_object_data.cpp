// The Photometry Sets window's object data: the magnitude offset window, "Apply object data"
// through the orbit program (run on a worker thread, its answer applied to the entries it was
// asked for) and "Reset object data".
#include <ranges>

#include "imagemodel/ephemeris_sources.h"
#include "orbits/compute_request.h"
#include "orbits/find_orb_config.h"
#include "photometry/element_ephemeris.h"
#include "photometry/photo_set_operations.h"
#include "photometry/ui/apply_object_dlg.h"
#include "photometry/ui/photo_mag_offset_dlg.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"

using namespace platform::ui;

// Gives the entries of the selected sets their ephemeris data, or takes it away. OnApplyObjectData
// picks the object and then either runs the local orbit program on a worker thread or sends an
// online request; a failed online request falls back to computing from the object's elements. Both
// ways store their targets before they start, so a later answer goes to the entries it was asked
// for, whatever is selected by then. The worker hands over its outcome by a posted message, and
// the session is changed in this window's own handlers. The result paths meet in
// ShowEphemerisResults.
void CPhotometryDlg::OnCustomMagOffset() {
  magOffset_.reset();
  // The callback collects the selection anew at every call, so an offset goes to the sets selected
  // at that moment, not to those selected when the window was opened.
  magOffset_ = std::make_unique<CPhotoMagOffsetDlg>(this, [this](double offset) {
    SetMagOffset(CollectSelectedSets(), offset);
    RefreshSetList();
  });
  if (magOffset_->Create()) magOffset_->ShowWindow(SW_SHOW);
}

void CPhotometryDlg::OnApplyObjectData() {
  MarkSelectedSets();
  const PhotoSetSelection selected = CollectSelectedSets();
  // A second run would replace the targets and outcome of the one in progress. The trailing void()
  // lets a void method return straight from a call that yields a value.
  if (EphemerisRunning())
    return platform::MessageBox(GetSafeHwnd(), "Please wait for processing to finish", "Error",
                                platform::MB_OK),
           void();
  CApplyObjectDlg dlg({}, this);
  dlg.SetDatabase(knownObjects ? knownObjects() : nullptr);
  // The first marked set with metadata prefills the dialog, and the break keeps later sets from
  // overwriting it. Empty fields are skipped, so the dialog keeps its own initial text there.
  for (const PhotoSet& set :
       session_.sets | std::views::transform([](auto& s) -> PhotoSet& { return *s; }))
    if (set.selected && set.metadata) {
      if (!FieldText(set.metadata->objectNumber).empty())
        dlg.numberText = FieldText(set.metadata->objectNumber);
      if (!FieldText(set.metadata->objectName).empty())
        dlg.nameText = FieldText(set.metadata->objectName);
      if (!FieldText(set.metadata->mpcDesig).empty())
        dlg.designationText = FieldText(set.metadata->mpcDesig);
      break;
    }
  if (dlg.DoModal() != IDOK) return;
  // Number and name are stored before any ephemeris is requested, so they remain in the metadata
  // even if the computation then fails.
  if (dlg.applyMode == 0)
    for (PhotoSet* set : selected)
      if (set->metadata) {
        SetFieldText(set->metadata->objectNumber, dlg.numberText);
        SetFieldText(set->metadata->objectName, dlg.nameText);
      }
  FindOrbConfig config;
  // This load is a quiet probe without a prompt text; RunFindOrbForSets loads the configuration
  // again with one. The local way needs both the legacy mode and an executable path, and anything
  // else goes online.
  const bool local = LoadFindOrbConfig(config, nullptr, false) && config.mode == kFindOrbLegacy &&
                     !config.Executable().empty();
  if (local)
    return RunFindOrbForSets(dlg.applyMode, dlg.chosenObject ? &*dlg.chosenObject : nullptr);
  if (dlg.applyMode == 1)
    platform::MessageBox(
        GetSafeHwnd(),
        "Please choose Ephemeris->Attach to Photometry\r\nfrom the desired Orbit window", "Info",
        platform::MB_OK);
  else if (!dlg.chosenObject)
    ShowError("ApplyObject: Invalid object returned");
  else
    StartOnlineEphemeris(*dlg.chosenObject);
  RefreshSetList();
}

void CPhotometryDlg::StartOnlineEphemeris(const OrbitRecord& object) {
  const PhotoSetSelection selected = CollectSelectedSets();
  auto target = std::make_unique<TargetElements>();
  target->kind = kTargetPhotometry;
  OrbitRecordToTargetElements(*target, object);
  // A set without metadata still gets a request, with its site fields left at their defaults, so
  // the requests match the selected sets in number and order.
  for (const PhotoSet* set : selected) {
    PhotometryEphemerisSet request;
    if (set->metadata) {
      // At most 15 characters of the code are sent; a code such as "H06" passes whole.
      request.mpcCode = std::string(FieldText(set->metadata->mpcCode)).substr(0, 15);
      request.longitude = set->metadata->obsLongitude;
      request.latitude = set->metadata->obsLatitude;
    }
    request.julianDates = CollectEntryTimes(*set);
    target->photometrySets.push_back(std::move(request));
  }
  // Targets and object are stored before the start, because OnOnlineEphemerisFailed takes them
  // from these members when the request is refused at once.
  onlineTargets_ = CollectEphemerisTargets(selected);
  onlineObject_ = object;
  if (!startOnlineEphemeris || !startOnlineEphemeris(std::move(target))) OnOnlineEphemerisFailed();
}

void CPhotometryDlg::OnOnlineEphemerisFailed() {
  // Taking the values out empties the members, so a second failure report for the same request
  // finds no targets and returns.
  const EphemerisTargets targets = std::exchange(onlineTargets_, {});
  const std::optional<OrbitRecord> object = std::exchange(onlineObject_, std::nullopt);
  if (targets.empty() || !object) return;
  AttachFromElements(targets, *object);
  ShowEphemerisResults();
}

void CPhotometryDlg::AttachFromElements(const EphemerisTargets& targets,
                                        const OrbitRecord& object) {
  // The site comes from the last target set that has coordinates. Longitude and latitude both zero
  // count as unset, while 10 and 0 count as a site. Without one the main window's observatory is
  // used, and failing that the site stays empty.
  std::optional<GeodeticSite> site;
  for (const EphemerisTarget& t : targets) {
    // Sets are looked up again because the session may have changed since the request; one that is
    // no longer found is passed over.
    const PhotoSet* set = session_.Find(t.set);
    const AlcdefMetadata* m = set && set->metadata ? &*set->metadata : nullptr;
    if (m && (m->obsLongitude != 0 || m->obsLatitude != 0))
      site = GeodeticSite{m->obsLongitude, m->obsLatitude, 0.0};
  }
  const SetMetadataSources sources = metadataSources ? metadataSources() : SetMetadataSources{};
  if (!site && sources.observatory) site = SiteOfObservatory(*sources.observatory);
  const ElementEphemerisOutcome outcome =
      ApplyElementEphemeris(session_, targets, object, site, session_.objectData.gSlope);
  platform::MessageBox(GetSafeHwnd(), ElementEphemerisText(object, outcome), "Info",
                       platform::MB_OK);
}

void CPhotometryDlg::LoadOnlineEphemerisResult() {
  EphemerisList points;
  // An unreadable result is handled like a failed request, which still needs the stored targets.
  // They are therefore taken out after this check.
  if (!ReadOnlineResultFile(OnlineOrbitResultPath(), kTargetPhotometry, points, {}))
    return OnOnlineEphemerisFailed();
  const EphemerisTargets targets = std::exchange(onlineTargets_, {});
  onlineObject_.reset();
  if (const auto refused =
          ApplyOnlinePoints(session_, targets, points, session_.objectData.gSlope)) {
    platform::MessageBox(GetSafeHwnd(), *refused, "Error", platform::MB_OK);
  }
  ShowEphemerisResults();
}

void CPhotometryDlg::RunFindOrbForSets(int choice, const OrbitRecord* object) {
  RefreshSetList();
  if (choice == 1)
    return platform::MessageBox(
               GetSafeHwnd(),
               "Please choose Ephemeris->Attach to Photometry\r\nfrom the desired Orbit window",
               "Info", platform::MB_OK),
           void();
  if (!object) return ShowError("ApplyObject: Invalid object returned");
  FindOrbConfig config;
  if (!LoadFindOrbConfig(config, "Please specify path to Find_Orb executable in Settings->Find_Orb",
                         true))
    return;
  const PhotoSetSelection selected = CollectSelectedSets();
  LocalEphemerisJob job;
  job.executable = config.Executable();
  job.object = *object;
  job.limitMs = findOrbLimitMs;
  const SetMetadataSources sources = metadataSources ? metadataSources() : SetMetadataSources{};
  job.observatory = sources.observatory;
  // The times of all selected sets go into one job, so sets of 3 and 2 entry times give 5 dates.
  // The job has room for one site, which the last set with metadata supplies.
  for (const PhotoSet* set : selected) {
    for (double jd : CollectEntryTimes(*set)) job.julianDates.push_back(jd);
    if (set->metadata) {
      job.siteCode = std::string(FieldText(set->metadata->mpcCode));
      job.siteLongitude = set->metadata->obsLongitude;
      job.siteLatitude = set->metadata->obsLatitude;
    }
  }
  // The request is written before any member changes, so a refusal leaves the window ready for
  // another attempt.
  if (const auto refused = WriteLocalEphemerisRequest(job)) return ShowError(*refused);
  // Assigning to a std::thread that is still joinable terminates the program, so a finished worker
  // must be joined first.
  if (ephemerisWorker_.joinable()) ephemerisWorker_.join();
  ephemerisTargets_ = CollectEphemerisTargets(selected);
  ephemerisBusy_ = true;
  // The worker has its own copy of the job and a window handle read on this thread. It writes
  // ephemerisOutcome_ before posting, and this window must outlive it because it writes through
  // this.
  ephemerisWorker_ = std::thread([this, job, self = GetSafeHwnd()] {
    ephemerisOutcome_ = RunLocalEphemeris(job);
    platform::PostMessage(self, platform::MakeMessage(kMsgEphemerisDone));
  });
}

void CPhotometryDlg::OnEphemerisDone(platform::LPARAM) {
  // Joining first guarantees that the worker's write to ephemerisOutcome_ is complete and visible
  // here. The busy flag is cleared before the error check, so a failed run does not block the next
  // one.
  if (ephemerisWorker_.joinable()) ephemerisWorker_.join();
  ephemerisBusy_ = false;
  const LocalEphemerisOutcome outcome = std::move(ephemerisOutcome_);
  if (!outcome.error.empty()) return platform::MessageBox({}, outcome.error, "Error"), void();
  const auto refused =
      ApplyResultRecords(session_, ephemerisTargets_, outcome.records, session_.objectData.gSlope);
  if (refused) platform::MessageBox({}, *refused, "Error");
  ShowEphemerisResults();
}

void CPhotometryDlg::ShowEphemerisResults() {
  ShowWindow(SW_SHOW);
  RefreshSetList();
  const PhotoSetSelection selected = CollectSelectedSets();
  // Passing false fetches the measurements window if it is open without creating one. Old rows are
  // cleared before the selection is tested, so they go even when no set is selected.
  if (CPhotoMeasurementsDlg* rows = measurementsWindow ? measurementsWindow(false) : nullptr)
    rows->ClearRows();
  if (selected.empty()) return;
  // Sorting precedes the loop because rows are added in entry order. The first selected set is the
  // one shown.
  SortEntriesAndTimes(*selected.front());
  for (auto& entry : selected.front()->entries) ShowInMeasurementsWindow(*entry);
}

// Resets the ephemeris of every entry in the selected sets. The object number and name that
// applying wrote to the metadata are not touched.
void CPhotometryDlg::OnResetObjectData() {
  const PhotoSetSelection selected = CollectSelectedSets();
  for (PhotoSet* set : selected)
    for (auto& entry : set->entries) ResetEntryEphemeris(*entry);
  ShowEphemerisResults();
}
