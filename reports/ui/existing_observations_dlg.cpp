#include "reports/ui/existing_observations_dlg.h"

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "orbits/compute_request_engine.h"
#include "orbits/find_orb_config.h"
#include "orbits/orbit_result_file.h"
#include "platform/message_box.h"
#include "reports/existing_observations.h"
#include "reports/mpc1992_line_writer.h"
#include "reports/obs_line_readers.h"

namespace {

constexpr int kTemplate = 271;
constexpr int kAutoTruncate = 1867, kComputeOrbit = 1312;

std::string FileText(std::string_view path) {
  std::string text;
  if (!ReadUtf8TextFile(path, text)) return {};
  return text;
}

constexpr const char* kCommonInput = "/common_designation_input.txt";
constexpr const char* kCommonOutput = "/common_designation_output.txt";
constexpr const char* kSubmitFile = "/submit_findorb.txt";

}  // namespace

CExistingObservationsDlg::CExistingObservationsDlg(platform::ui::CWnd* parent)
    : CResizingDialog(kPlacementVersionExistingObs, kTemplate, parent) {
  AddCommandHandler(kComputeOrbit, [this] { ComputeOrbit(true); });
}

platform::LRESULT CExistingObservationsDlg::WindowProc(platform::Message& message) {
  if (message.id == kMsgMpcPageDownloaded) {
    neocpJobs_.OnPageDownloaded();
    return 0;
  }
  if (message.id != MSG_ONLINE_REQUEST_RESULT) return CResizingDialog::WindowProc(message);
  OnOrbitResult(message);
  return 0;
}

bool CExistingObservationsDlg::ComputeOrbit(bool showResult) {
  const std::string submit = DataFolderFile(kSubmitFile);
  if (WriteWholeFile(submit, Text(), "Unable to open file for writing")) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing", "Error",
                         platform::MB_OK);
    return false;
  }
  // The legacy installation's own viewer is not reached from here.
  if (IsFindOrbLegacyMode() || !orbitLinks_.startOrbit) return false;
  auto request = std::make_unique<ComputeRequest>();
  request->owner = GetSafeHwnd();
  request->observationFile = submit;
  request->openResult = showResult;
  return orbitLinks_.startOrbit(std::move(request));
}

void CExistingObservationsDlg::OnOrbitResult(const platform::Message& message) {
  if (message.wParam != static_cast<platform::WPARAM>(kOrbitRequestKind) || !message.data) return;
  const auto request = std::static_pointer_cast<ComputeRequest>(message.data);
  if (request->openResult) {
    if (orbitLinks_.openOrbitResult) orbitLinks_.openOrbitResult(*request);
    return;
  }
  if (!ProcessOrbitFile(orbit_, {}))
    platform::MessageBox(GetSafeHwnd(), "Failed to load orbit file", "Error", platform::MB_OK);
}

bool CExistingObservationsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  neocpJobs_.SetWindows(GetParent() ? GetParent()->GetSafeHwnd() : platform::WindowHandle{},
                        GetSafeHwnd());
  CheckDlgButton(kAutoTruncate, 1);
  AddControl(kTextControl, kStretch, kStretch, true);
  AddControl(kAutoTruncate, kKeep, kMove, false);
  AddControl(kComputeOrbit, kMove, kMove, false);
  return true;
}

void CExistingObservationsDlg::ShowQueryResponse(long long) {
  SetDlgItemText(kTextControl, "");
  SetDlgItemText(kTextControl,
                 FileText(DataFolderFile("/" + std::string(kExistingObsResponseFile))));
}

void CExistingObservationsDlg::ClearText() {
  SetDlgItemText(kTextControl, "");
}

void CExistingObservationsDlg::InsertFileText(std::string_view path) {
  SetDlgItemText(kTextControl, Text() + FileText(path));
}

std::string CExistingObservationsDlg::Text() const {
  return GetDlgItemText(kTextControl);
}

bool CExistingObservationsDlg::ApplyCommonDesignation(std::optional<std::string_view> designation) {
  const auto fail = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    return false;
  };
  const std::string input = DataFolderFile(kCommonInput);
  if (WriteWholeFile(input, Text(), "Unable to open file for writing"))
    return fail("Unable to open file for writing (it may be in use by another process)");
  if (!IsMpc1992ObsFile(input))
    return fail(
        "This function requires that the observations be in MPC1992 format\r\nYou can convert "
        "the images via the Convert menu");
  ObsLineList lines;
  if (!ReadMpc1992ObsFile(input, lines))
    return fail("Unable to load observations; they may not be in MPC1992 format");
  if (lines.empty()) return fail("Zero observations were found");
  const std::string common = designation ? std::string(*designation) : lines.front().designation;
  std::string out;
  for (const ObsLine& line : lines) WriteMpc1992ObsLine(out, line, common);
  const std::string output = DataFolderFile(kCommonOutput);
  if (WriteWholeFile(output, out, "Unable to save to output file"))
    return fail("Unable to save to output file (it may be open by another process)");
  ClearText();
  InsertFileText(output);
  return true;
}
