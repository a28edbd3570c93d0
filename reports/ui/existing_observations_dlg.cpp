#include "reports/ui/existing_observations_dlg.h"

#include <filesystem>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "orbits/compute_request_engine.h"
#include "orbits/designation_packing.h"
#include "orbits/find_orb_config.h"
#include "orbits/orbit_result_file.h"
#include "orbits/ui/object_repositories_dlg.h"
#include "orbits/ui/repository_view_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "reports/existing_observations.h"
#include "reports/obs_text_operations.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/object_name_dlg.h"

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
constexpr const char* kConvertInput = "/convert_ades_mpc1992_input.txt";
constexpr const char* kConvertOutput = "/convert_ades_mpc1992_output.txt";
constexpr const char* kTruncateInput = "/truncate_obs_input.txt";
constexpr const char* kTruncateOutput = "/truncate_obs_output.txt";
constexpr const char* kRepositoryTemp = "/obs_temp_file.txt";
constexpr const char* kAnalysedObsFile = "/obs_selected_mpc1992.txt";
constexpr long long kQualityAnalysisTag = 9;
constexpr const char* kTextFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* kUnableToWrite =
    "Unable to open file for writing (it may be in use by another process)";

constexpr int kLoadFromFile = 32892, kLoadFromRepository = 33044, kSaveToFile = 57603,
              kSaveToRepository = 33046, kAppendToRepository = 33292, kExit = 32771,
              kConvertAdes = 33064, kCommonFromFirst = 33071, kCommonCustom = 33072;

struct TruncateCommand {
  int id;
  double years;
};
constexpr TruncateCommand kTruncateCommands[] = {{33316, 10.0}, {33317, 5.0}, {33318, 3.0},
                                                 {33319, 2.0},  {33320, 1.0}, {33321, 0.5}};

}  // namespace

CExistingObservationsDlg::CExistingObservationsDlg(platform::ui::CWnd* parent)
    : CResizingDialog(kPlacementVersionExistingObs, kTemplate, parent) {
  AddCommandHandler(kComputeOrbit, [this] { OnComputeOrbitButton(); });
  RegisterTextCommands();
  AddOrbitCommands();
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

void CExistingObservationsDlg::DoDataExchange() {
  CResizingDialog::DoDataExchange();
  BindControl(kTextControl, text_);
}

bool CExistingObservationsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  text_.LimitText(-1);
  neocpJobs_.SetWindows(GetParent() ? GetParent()->GetSafeHwnd() : platform::WindowHandle{},
                        GetSafeHwnd());
  settings_ = LoadTextFormSettings();
  CheckDlgButton(kAutoTruncate, settings_.autoTruncate ? 1 : 0);
  AddControl(kTextControl, kStretch, kStretch, true);
  AddControl(kAutoTruncate, kKeep, kMove, false);
  AddControl(kComputeOrbit, kMove, kMove, false);
  return true;
}

void CExistingObservationsDlg::ShowQueryResponse(long long tag) {
  SetDlgItemText(kTextControl, "");
  const std::string response = DataFolderFile("/" + std::string(kExistingObsResponseFile));
  if (tag == kQualityAnalysisTag)
    FilterResponseAgainstAnalysed(response, DataFolderFile(kAnalysedObsFile));
  SetDlgItemText(kTextControl, FileText(response));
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
  return TransformText(kCommonInput, kCommonOutput,
                       [&](const std::string& input, const std::string& output) {
                         return ApplyCommonDesignationFile(input, output, designation);
                       });
}

void CExistingObservationsDlg::RegisterTextCommands() {
  AddCommandHandler(kAutoTruncate, [this] { OnAutoTruncate(); });
  AddCommandHandler(kLoadFromFile, [this] { OnLoadFromFile(); });
  AddCommandHandler(kLoadFromRepository, [this] { OnLoadFromRepository(); });
  AddCommandHandler(kSaveToFile, [this] { OnSaveToFile(); });
  AddCommandHandler(kSaveToRepository, [this] { SaveToRepository(false); });
  AddCommandHandler(kAppendToRepository, [this] { SaveToRepository(true); });
  AddCommandHandler(kExit, [this] { OnCancel(); });
  AddCommandHandler(kConvertAdes, [this] { ConvertAdesToMpc1992(); });
  AddCommandHandler(kCommonFromFirst, [this] { ApplyCommonDesignation(std::nullopt); });
  AddCommandHandler(kCommonCustom, [this] { OnApplyCommonCustom(); });
  for (const TruncateCommand& command : kTruncateCommands)
    AddCommandHandler(command.id, [this, years = command.years] { Truncate(0, years); });
}

void CExistingObservationsDlg::ShowError(std::string_view text) const {
  platform::MessageBox(GetSafeHwnd(), std::string(text), "Error", platform::MB_OK);
}

bool CExistingObservationsDlg::SaveTextToFile(std::string_view path, bool append) const {
  return SaveObsText(path, Text(), append);
}

bool CExistingObservationsDlg::TransformText(std::string_view inputName,
                                             std::string_view outputName,
                                             const FileTransform& transform) {
  const std::string input = DataFolderFile(inputName);
  const std::string output = DataFolderFile(outputName);
  if (!SaveTextToFile(input, false)) {
    ShowError(kUnableToWrite);
    return false;
  }
  if (const std::optional<std::string> failure = transform(input, output)) {
    ShowError(*failure);
    return false;
  }
  ClearText();
  InsertFileText(output);
  return true;
}

bool CExistingObservationsDlg::ConvertAdesToMpc1992() {
  return TransformText(kConvertInput, kConvertOutput, ConvertAdesObsFile);
}

bool CExistingObservationsDlg::Truncate(std::int64_t referenceTime, double spanYears) {
  return TransformText(kTruncateInput, kTruncateOutput,
                       [&](const std::string& input, const std::string& output) {
                         return TruncateObsFile(input, output, referenceTime, spanYears);
                       });
}

void CExistingObservationsDlg::OnApplyCommonCustom() {
  CLabelADESDlg ask(this);
  ask.startEmpty = true;
  if (ask.DoModal() != platform::ui::IDOK) return;
  ApplyCommonDesignation(FormatReportDesignation(ask.permID, ask.provID, ask.trkSub, false));
}

void CExistingObservationsDlg::OnComputeOrbitButton() {
  if (settings_.autoTruncate) Truncate(0, 10.0);
  ComputeOrbit(true);
}

void CExistingObservationsDlg::OnAutoTruncate() {
  settings_.autoTruncate = !settings_.autoTruncate;
  CheckDlgButton(kAutoTruncate, settings_.autoTruncate ? 1 : 0);
  if (!SaveTextFormSettings(settings_)) ShowError(kUnableToWrite);
}

void CExistingObservationsDlg::OnLoadFromFile() {
  using platform::ui::ChooserRequest;
  const auto chosen = platform::ui::Choose({ChooserRequest::Kind::OpenFile, "", kTextFilter, ""});
  if (!chosen) return;
  ClearText();
  InsertFileText(*chosen);
}

void CExistingObservationsDlg::OnSaveToFile() {
  using platform::ui::ChooserRequest;
  const auto chosen = platform::ui::Choose({ChooserRequest::Kind::SaveFile, "", kTextFilter, ""});
  if (chosen && !SaveTextToFile(*chosen, false)) ShowError(kUnableToWrite);
}

void CExistingObservationsDlg::OnLoadFromRepository() {
  CObjectRepositoriesDlg repositories(this);
  repositories.SetPickerMode(CObjectRepositoriesDlg::kChooseFile);
  if (repositories.DoModal() != platform::ui::IDOK || repositories.ChosenFile().empty()) return;
  ClearText();
  InsertFileText(repositories.ChosenFile());
}

void CExistingObservationsDlg::SaveToRepository(bool append) {
  const std::string temp = DataFolderFile(kRepositoryTemp);
  if (!SaveTextToFile(temp, false)) return ShowError(kUnableToWrite);
  std::string folder;
  if (!PickRepositoryFolder(this, folder)) return;
  CObjectNameDlg ask(this);
  ReadFirstObsDesignation(temp, ask.name);
  if (ask.DoModal() != platform::ui::IDOK) return;
  if (!IsRepositoryObjectName(ask.name))
    return ShowError("The object name may not hold \"..\", \"/\", \"\\\" or control characters");
  if (!SaveTextToFile(folder + "/" + ask.name + ".txt", append)) return ShowError(kUnableToWrite);
  CRepositoryViewDlg view(this);
  view.SetFolder(folder);
  view.viewFile = [this](const std::string& path, bool computeOrbit) {
    ClearText();
    InsertFileText(path);
    if (computeOrbit) ComputeOrbit(true);
  };
  view.DoModal();
}

bool PickRepositoryFolder(platform::ui::CWnd* owner, std::string& folder) {
  CObjectRepositoriesDlg repositories(owner);
  repositories.SetPickerMode(CObjectRepositoriesDlg::kChooseRepositories);
  if (repositories.DoModal() != platform::ui::IDOK || repositories.Selection().empty())
    return false;
  const std::string chosen = repositories.Selection().front().path;
  std::error_code error;
  std::filesystem::create_directories(chosen, error);
  if (!std::filesystem::is_directory(chosen, error)) return false;
  folder = chosen;
  return true;
}
