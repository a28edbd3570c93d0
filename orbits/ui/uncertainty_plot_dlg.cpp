#include "orbits/ui/uncertainty_plot_dlg.h"

#include <algorithm>
#include <memory>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/service_hosts.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/orbit_exchange_record.h"
#include "orbits/position_request.h"
#include "platform/message_box.h"
#include "reports/mpc_http.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr std::int32_t kLabelValue = 0;

}  // namespace

const CUncertaintyPlotDlg::OffsetRow CUncertaintyPlotDlg::kOffsetRows[4] = {
    {1010, 1021, 1778, 1324, 1891, &UncertaintyPlotSettings::offsetDays},
    {1016, 1022, 1015, 1325, 1892, &UncertaintyPlotSettings::offsetHours},
    {1018, 1023, 1017, 1326, 1893, &UncertaintyPlotSettings::offsetMinutes},
    {1020, 1024, 1019, 1327, 1894, &UncertaintyPlotSettings::offsetSeconds},
};

CUncertaintyPlotDlg::CUncertaintyPlotDlg(CSkyloomDlg& main, ViewerLinks viewer, CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent), main_(main), viewer_(std::move(viewer)) {
  RegisterHandlers();
}

CUncertaintyPlotDlg::~CUncertaintyPlotDlg() {
  // The database must not report to a window that is gone.
  MPCORB& database = main_.Mpcorb();
  if (database.notifyWindow() == GetSafeHwnd()) database.SetNotifyWindow({});
}

void CUncertaintyPlotDlg::RegisterHandlers() {
  AddCommandHandler(kGenerateButton, [this] { GeneratePlot(); });
  AddCommandHandler(kNominalButton, [this] {
    if (viewer_.centerOnPixel) viewer_.centerOnPixel(plot_.nominalX, plot_.nominalY);
  });
  AddCommandHandler(kShowCheck, [this] {
    settings_.showPlot = settings_.showPlot ? 0 : 1;
    if (viewer_.redraw) viewer_.redraw();
  });
  AddCommandHandler(kBeginningRadio, [this] { OnTimeReference(kPlotAtBeginning); });
  AddCommandHandler(kMidpointRadio, [this] { OnTimeReference(kPlotAtMidpoint); });
  AddCommandHandler(kEndRadio, [this] { OnTimeReference(kPlotAtEnd); });
  AddCommandHandler(kApplyOffsetCheck, [this] {
    settings_.applyOffset = IsDlgButtonChecked(kApplyOffsetCheck) ? 1 : 0;
    EnableOffsetControls();
    ShowPlotTime();
  });
  for (const OffsetRow& row : kOffsetRows) {
    AddCommandHandler(row.minus, [this, &row] { OnOffsetButton(row, -1); });
    AddCommandHandler(row.zero, [this, &row] { OnOffsetButton(row, 0); });
    AddCommandHandler(row.plus, [this, &row] { OnOffsetButton(row, 1); });
  }
  AddMessageHandler(kMsgElementLoadEnd, [this](platform::Message& m) -> platform::LRESULT {
    auto* request = m.data ? static_cast<PositionRequest*>(m.data.get())
                           : reinterpret_cast<PositionRequest*>(m.wParam);
    OnDatabaseMessage(m.lParam, request);
    return 0;
  });
}

void CUncertaintyPlotDlg::DoDataExchange() {
  for (std::size_t i = 0; i < std::size(kOffsetRows); ++i)
    BindControl(kOffsetRows[i].edit, offsetEdits_[i]);
}

bool CUncertaintyPlotDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  settings_ = UncertaintyPlotSettings{};
  LoadUncertaintyPlotSettings(settings_);
  labels_.Load(DownloadObsNamesFile());
  RefillLabels();
  for (CMyEdit& edit : offsetEdits_)
    edit.SetKeyUpCallback(this, [](CWnd* owner, int, int, unsigned) {
      static_cast<CUncertaintyPlotDlg*>(owner)->OnOffsetTyped();
    });
  ShowSettings();
  return true;
}

void CUncertaintyPlotDlg::RefillLabels() {
  auto* combo = Item<CComboBox>(kLabelCombo);
  if (!combo) return;
  combo->ResetContent();
  const std::string* first = nullptr;
  for (const RecentObjectName& entry : labels_.entries()) {
    if (entry.value != kLabelValue) continue;
    combo->AddString(entry.name);
    if (!first) first = &entry.name;
  }
  if (first) SetDlgItemText(kLabelCombo, *first);
}

void CUncertaintyPlotDlg::ShowSettings() {
  CheckDlgButton(kShowCheck, settings_.showPlot ? 1 : 0);
  const int radio = settings_.timeReference == kPlotAtMidpoint ? kMidpointRadio
                    : settings_.timeReference == kPlotAtEnd    ? kEndRadio
                                                               : kBeginningRadio;
  CheckRadioButton(kBeginningRadio, kEndRadio, radio);
  CheckDlgButton(kApplyOffsetCheck, settings_.applyOffset ? 1 : 0);
  for (const OffsetRow& row : kOffsetRows)
    SetDlgItemText(row.edit, PrintfText("%i", settings_.*row.value));
  EnableOffsetControls();
  ShowPlotTime();
}

void CUncertaintyPlotDlg::EnableOffsetControls() {
  const bool on = settings_.applyOffset != 0;
  for (const OffsetRow& row : kOffsetRows)
    for (int id : {row.minus, row.zero, row.plus, row.edit, row.unit})
      if (CWnd* item = GetDlgItem(id)) item->EnableWindow(on);
}

std::optional<std::int64_t> CUncertaintyPlotDlg::PlotTime() const {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return std::nullopt;
  const ImgFrame& last = *main_.runFrames.back();
  const PlotFrameTimes frames{first->obsTime(), first->exposure(), last.obsTime(), last.exposure()};
  return UncertaintyPlotTime(settings_, frames, main_.ActiveTiming(), main_.stackedSet);
}

void CUncertaintyPlotDlg::ShowPlotTime() {
  const std::optional<std::int64_t> t = PlotTime();
  SetDlgItemText(kTimeEdit, t ? PlotTimeText(*t) : std::string("No images loaded"));
}

void CUncertaintyPlotDlg::OnTimeReference(std::int32_t reference) {
  settings_.timeReference = reference;
  ShowPlotTime();
}

void CUncertaintyPlotDlg::OnOffsetButton(const OffsetRow& row, int step) {
  const std::int32_t value = SteppedOffset(GetDlgItemText(row.edit), step);
  SetDlgItemText(row.edit, PrintfText("%i", value));
  settings_.*row.value = value;
  ShowPlotTime();
}

void CUncertaintyPlotDlg::OnOffsetTyped() {
  for (const OffsetRow& row : kOffsetRows)
    settings_.*row.value = ReadOffsetNumber(GetDlgItemText(row.edit));
  ShowPlotTime();
}

void CUncertaintyPlotDlg::ShowGenerateButton(const char* text, bool enabled) {
  if (CWnd* button = GetDlgItem(kGenerateButton)) {
    button->SetWindowText(text);
    button->EnableWindow(enabled);
  }
}

bool CUncertaintyPlotDlg::DatabaseFree() {
  // The variants are written into the list that a load rewrites and a computation reads.
  const MPCORB& database = main_.Mpcorb();
  const char* busy = database.IsComputingPositions() ? "Computation in progress -- please wait"
                     : database.IsLoading()          ? "Loading in progress -- please wait"
                                                     : nullptr;
  if (busy) platform::MessageBox(GetSafeHwnd(), busy, "Error", platform::MB_OK);
  return !busy;
}

void CUncertaintyPlotDlg::GeneratePlot() {
  const std::string label = GetDlgItemText(kLabelCombo).substr(0, kMostPlotLabelChars);
  if (label.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify an object name", "Error", platform::MB_OK);
    return;
  }
  const std::optional<std::string> path = UncertaintyOrbitsPath(label);
  if (!path) {
    platform::MessageBox(GetSafeHwnd(), "Invalid object label", "Error", platform::MB_OK);
    return;
  }
  if (!DatabaseFree()) return;
  // The download window keeps the same file: what it added meanwhile stays.
  labels_.Load(DownloadObsNamesFile());
  labels_.Use(label, kLabelValue);
  labels_.Save(DownloadObsNamesFile());
  RefillLabels();
  SaveUncertaintyPlotSettings(settings_);
  ShowGenerateButton("Downloading...", false);
  plot_.nominalX = plot_.nominalY = 0.0;
  if (CWnd* nominal = GetDlgItem(kNominalButton)) nominal->EnableWindow(false);
  const bool downloaded = HttpPostForm(GetSafeHwnd(), LoadServiceHosts().minorPlanetCenterCgi,
                                       *path, DataFolderFile(kUncertaintyOrbitsFile));
  ShowGenerateButton("Refresh", true);
  if (!downloaded) {
    platform::MessageBox(GetSafeHwnd(), "Unable to download NEOCP orbits", "Error",
                         platform::MB_OK);
    return;
  }
  LoadVariants();
}

void CUncertaintyPlotDlg::LoadVariants() {
  KnownObjectSettings known;
  if (!LoadKnownObjectSettings(known)) {
    platform::MessageBox(GetSafeHwnd(),
                         "Please configure settings\r\nMain Menu->Settings->Known Objects", "Error",
                         platform::MB_OK);
    return;
  }
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  if (!first->plateSolutionValid()) {
    platform::MessageBox(GetSafeHwnd(), "The first image must be plate solved", "Error",
                         platform::MB_OK);
    return;
  }
  if (!DatabaseFree()) return;
  MPCORB& database = main_.Mpcorb();
  database.SetNotifyWindow(GetSafeHwnd());
  std::vector<OrbitRecord>& orbits = database.orbits();
  std::erase_if(orbits, [](const OrbitRecord& r) { return r.elementType == kElementsVariant; });
  ReadElementFile({database.mainWindow(), {}, nullptr}, DataFolderFile(kUncertaintyOrbitsFile),
                  orbits, kElementsVariant, false);
  StartPositionRequest();
}

bool CUncertaintyPlotDlg::StartPositionRequest() {
  const ImgFrame* first = main_.FirstFrame();
  const std::optional<std::int64_t> t = PlotTime();
  if (!first || !first->plateSolutionValid() || !t) return false;
  KnownObjectSettings known;
  LoadKnownObjectSettings(known);
  auto request = std::make_unique<PositionRequest>();
  request->notifyWindow = GetSafeHwnd();
  request->frame.wcs = first->plateSolution();
  request->frame.width = first->width();
  request->frame.height = first->height();
  if (const auto field = GetImageFieldSize(*first))
    request->frame.fieldDiagonalArcmin = field->diagonal;
  if (main_.activeObservatoryFlag) request->observatory = main_.observatory;
  // The plot time already holds the exposure's middle and the clock offset: the computation
  // takes it as it stands.
  request->timing = ObservationTiming{.timeReference = 1};
  request->stackedSet = false;
  request->firstTime = request->lastTime = static_cast<double>(*t);
  request->firstExposure = request->lastExposure = 1.0;
  request->searchMargin = known.searchMargin;
  request->largerCometWindow = known.largerCometWindow != 0;
  request->precise = known.precisePositions != 0;
  request->instancesMinusOne = known.findOrbInstancesMinusOne;
  request->kind = kPositionRequestUncertainty;
  return main_.Mpcorb().StartPositionComputation(std::move(request));
}

void CUncertaintyPlotDlg::OnDatabaseMessage(platform::LPARAM what, PositionRequest* request) {
  if (what == kLoadFailed)
    platform::MessageBox(GetSafeHwnd(),
                         "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB",
                         "Error", platform::MB_OK);
  else if (what == kLoadCancelled)
    platform::MessageBox(GetSafeHwnd(), "Load process aborted by user", "Info", platform::MB_OK);
  else if (what == kLoadFinished)
    StartPositionRequest();
  else if (what == kPositionsComputed && request)
    BuildPlot(*request);
}

void CUncertaintyPlotDlg::BuildPlot(PositionRequest& request) {
  std::vector<OrbitRecord> converted;
  ExchangeListToOrbitRecords(converted, request.results);
  request.results.clear();
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  plot_ = BuildUncertaintyPlot(converted, first->plateSolution());
  if (CWnd* nominal = GetDlgItem(kNominalButton)) nominal->EnableWindow(true);
  if (viewer_.redraw) viewer_.redraw();
}
