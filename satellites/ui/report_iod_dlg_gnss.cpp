// The GNSS astrometry check of the IOD report window.
#include <span>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/service_hosts.h"
#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "satellites/gnss_check.h"
#include "satellites/iod_site_observations.h"
#include "satellites/propagation_threads.h"
#include "satellites/ui/report_iod_dlg.h"
#include "shell/main_dialog.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kEvaluateGnssCommand = 34015;
constexpr unsigned kMsgOnlineResult = 32850;

}  // namespace

CReportIODDlg::~CReportIODDlg() {
  // The check sends to this window while it runs: serve it until it ends.
  platform::WaitUntil([this] { return !gnssBusy_; });
  if (gnssThread_.joinable()) gnssThread_.join();
}

void CReportIODDlg::AddGnssCommands() {
  AddCommandHandler(kEvaluateGnssCommand, [this] { EvaluateGnss(); });
  AddMessageHandler(kMsgOnlineResult, [this](platform::Message& m) {
    const auto* request = reinterpret_cast<const ArtSatRequest*>(m.lParam);
    if (request && request->kind == kArtSatKindGnssCheck) OnGnssResult(*request);
    return platform::LRESULT{0};
  });
}

void CReportIODDlg::GnssLog(std::string text) const {
  if (links_.log) {
    links_.log(std::move(text));
  } else if (const CSkyloomDlg* main = GetMainDialog()) {
    SendProgressLog(*main, std::move(text));
  }
}

void CReportIODDlg::EvaluateGnss() {
  // Before the request file is written: the running check reads it.
  if (gnssBusy_) {
    platform::MessageBox({}, "ArtSat query in progress -- please wait", "Error");
    return;
  }
  const IodSiteObservations read = ReadIodObservationsWithSites(*this);
  if (read.error) {
    platform::MessageBox(GetSafeHwnd(), *read.error, "Error");
    return;
  }
  GnssRequestSummary summary;
  if (!SaveGnssRequestFile(read.observations, summary)) {
    platform::MessageBox(GetSafeHwnd(),
                         "SaveObservationsForRequest: Failed to open file for writing", "Error");
    return;
  }
  if (const auto refusal = GnssRequestRefusal(summary)) {
    platform::MessageBox(GetSafeHwnd(), *refusal, "Error");
    return;
  }
  GnssCheckHooks hooks;
  if (links_.artSatCompute) {
    hooks.compute = links_.artSatCompute;
  } else if (CSkyloomDlg* main = GetMainDialog()) {
    hooks.compute = MainArtSatCompute(*main, *main);
  }
  hooks.log = [this](std::string text) { GnssLog(std::move(text)); };
  const platform::WindowHandle window = GetSafeHwnd();
  hooks.deliver = [window](ArtSatRequest& r) {
    platform::SendMessage(
        window, platform::MakeMessage(kMsgOnlineResult, 0, reinterpret_cast<platform::LPARAM>(&r)));
  };
  hooks.finished = [this] { gnssBusy_ = false; };
  gnssBusy_ = true;
  if (gnssThread_.joinable()) gnssThread_.join();
  gnssThread_ = std::thread([request = MakeGnssCheckRequest(), hooks = std::move(hooks)]() mutable {
    GnssCheckThread(std::move(request), hooks);
  });
}

void CReportIODDlg::OnGnssResult(const ArtSatRequest& request) {
  if (request.results.empty()) {
    platform::MessageBox(GetSafeHwnd(), "No results returned", "Error");
    return;
  }
  WriteGnssCheckResults(request);
}

void CReportIODDlg::WriteGnssCheckResults(const ArtSatRequest& request) {
  const IodSiteObservations read = ReadIodObservationsWithSites(*this);
  const std::string text =
      GnssCheckReport(request.results, read.observations, LoadServiceHosts().gnssAstrometryModule);
  const std::string path = DataFolderFile("/observations_gnss_check.txt");
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (path.empty() || !WriteFileAtomic(path, std::span(bytes, text.size()))) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing.", "Error");
    return;
  }
  if (links_.showGnssReport) links_.showGnssReport();
}
