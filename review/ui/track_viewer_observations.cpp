// The Track Viewer's observation commands: the text panel of the shown track, "Add
// Observations", "View Digest2 Score...", "View Orbit..." and "Fast Follow", all on the
// snapshot of observations the run kept in the track's folder.
#include <filesystem>

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog_settings.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "orbits/designation_packing.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "reports/active_observatory.h"
#include "reports/ades_designations.h"
#include "reports/iod_report.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_record_list.h"
#include "reports/observatory_list.h"
#include "reports/track_id.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/dataset_entry.h"
#include "review/dataset_navigator_settings.h"
#include "review/dataset_track_observations.h"
#include "review/night_observatory.h"
#include "review/ui/track_viewer_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr unsigned kMsgDigest2Done = platform::WM_APP + 140;
constexpr std::uint64_t kMostObservationBytes = 64ull << 20;
constexpr const char* kUnableToLoad = "Unable to load observations for this track.";

std::string WholeText(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMostObservationBytes);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string Named(const std::string& text) {
  return text == "---" ? std::string() : text;
}

// The navigator's selected entry; null without the navigator or a selection.
const review::DatasetEntry* SelectedNight(const TrackViewerLinks& links) {
  return links.hasNavigator && links.hasNavigator() && links.selectedEntry ? links.selectedEntry()
                                                                           : nullptr;
}

std::string SiteText(const Observatory& observatory) {
  return observatory.mpcCode + " (" + observatory.name + ")";
}

std::string OtherObservatoryText(const review::NightObservatoryChoice& night,
                                 const Observatory* active) {
  if (!night.other) return night.missing;
  const Observatory* site = &*night.other;
  return "This night was observed from " + SiteText(*site) + ", not from the active observatory" +
         (active ? " " + SiteText(*active) : std::string()) + ".\r\nMake " + site->mpcCode +
         " the active observatory (Settings->Observatory) to add its observations to the list.";
}

void ShowFailure(const CWnd& owner, const std::optional<ReportFailure>& failure) {
  if (failure && !failure->text.empty())
    platform::MessageBox(owner.GetSafeHwnd(), failure->text,
                         failure->caption.empty() ? "Error" : failure->caption, platform::MB_OK);
}

}  // namespace

void CTrackViewerDlg::RegisterObservationCommands() {
  AddCommandHandler(kFastFollow, [this] { FastFollow(); });
  AddCommandHandler(kAddObservations, [this] { AddObservations(); });
  AddCommandHandler(kViewDigest2, [this] { ViewDigest2Score(); });
  AddCommandHandler(kViewOrbit, [this] { ViewOrbit(); });
  AddMessageHandler(kMsgDigest2Done, [this](platform::Message&) {
    OnDigest2Done();
    return platform::LRESULT{0};
  });
}

const Observatory* CTrackViewerDlg::NightObservatory(const review::DatasetEntry* entry,
                                                     std::string& why) {
  const Observatory* inForce = main_->activeObservatoryFlag ? &main_->observatory : nullptr;
  if (!entry) return inForce;
  review::NightObservatoryChoice night = review::ChooseNightObservatory(*entry, inForce);
  if (night.inForce) return inForce;
  nightObservatory_ = std::move(night.other);
  why = night.missing;
  return nightObservatory_ ? &*nightObservatory_ : nullptr;
}

bool CTrackViewerDlg::NightReportInputs(MpcReportInputs& inputs, std::string& why) {
  inputs = {};
  if (!main_) return true;
  inputs.observatory = NightObservatory(SelectedNight(links_), why);
  if (!why.empty()) return false;
  inputs.persons = main_->reportPersons;
  // Reviewing a dataset loads no catalog: the stored settings stand in for the loaded ones.
  StarCatalogSettings catalog = main_->starCatalog.settings;
  if (!catalog.valid) LoadStarCatalogSettings(catalog);
  inputs.catalogSettingsValid = catalog.valid;
  inputs.settingsCatalogName = GetCatalogName(catalog);
  return true;
}

const review::DatasetTrackRow* CTrackViewerDlg::CommandRow(bool firstWhenNone) const {
  const int selected = list_.FirstSelected();
  if (selected >= 0) return list_.RowAt(selected);
  return firstWhenNone ? list_.RowAt(0) : nullptr;
}

std::optional<CTrackViewerDlg::TrackObservations> CTrackViewerDlg::CollectTrackObservations(
    bool firstWhenNone) {
  const review::DatasetTrackRow* row = CommandRow(firstWhenNone);
  if (!row || !main_ || !links_.hasNavigator || !links_.hasNavigator() || !links_.selectedEntry)
    return std::nullopt;
  const review::DatasetEntry* entry = links_.selectedEntry();
  if (!entry) return std::nullopt;
  TrackObservations observations;
  observations.read = review::ReadTrackObservations(
      review::TrackSnapshotPath(entry->path, row->trackNumber), main_->starCatalog,
      review::DatasetTrackDesignations(*row), observations.kept);
  return observations;
}

void CTrackViewerDlg::ShowTrackObservations() {
  auto observations = CollectTrackObservations(true);
  if (!observations) return;
  if (!observations->read) return SetPanelText(kUnableToLoad);
  MpcReportInputs inputs;
  if (std::string why; !NightReportInputs(inputs, why)) return SetPanelText(why);
  if (fastTracker_) {
    const std::string path = DataFolderFile("/" + std::string(kIodReportFileName));
    WriteIODReport(observations->kept, inputs, path, nullptr);
    textBuffer_ = WholeText(path);
  } else {
    const MarkedObsResult written =
        WriteSelectedObsMpc1992(std::nullopt, &textBuffer_, observations->kept, -1, inputs);
    if (!written.written) return ShowFailure(*this, written.failure);
  }
  if (textBuffer_.size() >= kTextBufferBytes) textBuffer_.resize(kTextBufferBytes - 1);
  SetPanelText(textBuffer_);
}

bool CTrackViewerDlg::ExportTrackObservations(std::string& out) {
  auto observations = CollectTrackObservations(false);
  if (!observations) return false;
  MpcReportInputs inputs;
  if (std::string why; !NightReportInputs(inputs, why)) {
    ErrorBox(why.c_str());
    return false;
  }
  out = DataFolderFile("/out_track_obs.txt");
  const MarkedObsResult written =
      WriteSelectedObsMpc1992(out, nullptr, observations->kept, -1, inputs);
  ShowFailure(*this, written.failure);
  return written.written;
}

void CTrackViewerDlg::AddObservations() {
  const review::DatasetTrackRow* row = CommandRow(false);
  if (!row || !main_ || !links_.hasNavigator || !links_.hasNavigator() || !links_.selectedEntry)
    return;
  const review::DatasetEntry* entry = links_.selectedEntry();
  CSkyloomWnd* window = SkyloomWndOf(main_);
  if (!entry || !window) return;
  // The list reports everything under the active observatory's header.
  const Observatory* active = main_->activeObservatoryFlag ? &main_->observatory : nullptr;
  if (const review::NightObservatoryChoice night = review::ChooseNightObservatory(*entry, active);
      !night.inForce)
    return ErrorBox(OtherObservatoryText(night, active).c_str());
  const std::string snapshot = review::TrackSnapshotPath(entry->path, row->trackNumber);
  CObsListADESDlg* list = window->OpenObsList();
  if (!list) return;
  std::string number = Named(row->objectNumber), name = Named(row->objectName);
  review::DatasetNavigatorSettings navigator;
  review::LoadDatasetNavigatorSettings(navigator);
  CLabelADESDlg label(this);
  if (navigator.designationFromTargetName && !entry->targetName.empty()) {
    if (entry->targetName.starts_with('K')) {
      name = UnpackDesignation(entry->targetName);
    } else {
      label.proposedTrkSub = entry->targetName;
      label.disableAutoIncrement = 1;
    }
  }
  AdesDesignations names;
  const bool designated = !number.empty() || !name.empty();
  if (designated) names = SanitizeAdesDesignations(number, name);
  label.proposedPermID = names.permID;
  if (IsProvisionalDesignation(names.provID)) label.proposedProvID = names.provID;
  if (label.DoModal() != IDOK) return;
  AddObsFromSnapshot(GetSafeHwnd(), list->Records(), main_->starCatalog, snapshot, 3,
                     {label.permID, label.provID, label.trkSub}, designated ? 1 : 0);
  list->RefillList();
}

void CTrackViewerDlg::ViewDigest2Score() {
  if (digest2Running_) return;
  std::string observations;
  if (!ExportTrackObservations(observations)) return;
  const std::string stations = DataFolderFile("/ObsCodes.html");
  if (!FileExists(stations)) {
    platform::MessageBox({},
                         "ObsCodes.html file has not been downloaded.\r\nGo to Settings->ObsCodes",
                         "Error", platform::MB_OK);
    return;
  }
  if (digest2Thread_.joinable()) digest2Thread_.join();
  review::Digest2Request request{stations, observations, DataFolderFile("/out_digest2.txt"),
                                 digest2LimitMs_};
  digest2Output_ = request.output;
  digest2Running_ = true;
  digest2Cancel_ = false;
  digest2Thread_ = std::thread([this, request, location = digest2_, target = GetSafeHwnd()] {
    digest2Result_ = review::RunDigest2(location, request, digest2Cancel_);
    digest2Running_ = false;
    platform::PostMessage(target, platform::MakeMessage(kMsgDigest2Done));
  });
}

void CTrackViewerDlg::OnDigest2Done() {
  if (digest2Thread_.joinable()) digest2Thread_.join();
  const review::Digest2Result& result = digest2Result_;
  if (result.status == review::Digest2Status::kMissing) {
    ErrorBox(review::Digest2FailureText(result, digest2LimitMs_).c_str());
    return;
  }
  if (result.status == review::Digest2Status::kFinished)
    if (const auto bytes = ReadWholeFile(digest2Output_, kMostObservationBytes)) {
      AppendPanelText(std::string(bytes->begin(), bytes->end()));
      return;
    }
  AppendPanelText(review::Digest2FailureText(result, digest2LimitMs_) + "\r\n");
}

void CTrackViewerDlg::ViewOrbit() {
  std::string exported;
  if (!ExportTrackObservations(exported)) return;
  const std::string combined = DataFolderFile("/out_track_combined_obs.txt");
  const review::DatasetEntry* entry = SelectedNight(links_);
  std::string text;
  if (entry) {
    for (const std::string& part : {entry->path + "/saved-obs-file.txt", exported})
      if (const auto bytes = ReadWholeFile(part, kMostObservationBytes))
        text += std::string(bytes->begin(), bytes->end()) + "\r\n";
  } else {
    text = WholeText(exported);
  }
  if (const auto problem = WriteWholeFile(combined, text, "Unable to open file for writing"))
    return ErrorBox(problem->c_str());
  CSkyloomWnd* window = SkyloomWndOf(main_);
  CExistingObservationsDlg* form = window ? window->OpenExistingObservations() : nullptr;
  if (!form) return;
  form->ClearText();
  form->InsertFileText(combined);
  form->ApplyCommonDesignation(std::nullopt);
}

void CTrackViewerDlg::FastFollow() {
  if (!fastTracker_)
    return ErrorBox("This option applies only to tracks generated from Fast Tracker.");
  auto observations = CollectTrackObservations(true);
  if (!observations) return;
  if (!observations->read) return SetPanelText(kUnableToLoad);
  review::KeepFirstAndLast(observations->kept);
  CSkyloomWnd* window = SkyloomWndOf(main_);
  if (!window) return;
  MpcReportInputs inputs;
  if (std::string why; !NightReportInputs(inputs, why)) return ErrorBox(why.c_str());
  const std::string path = DataFolderFile("/" + std::string(kIodReportFileName));
  const auto failure = WriteIODReport(observations->kept, inputs, path,
                                      [window](std::string_view p) { window->ShowIodReport(p); });
  if (failure) return ShowFailure(*this, failure);
  if (CReportIODDlg* report = window->OpenReportIod()) report->GenerateTle(true, true);
}
