/*
 * Collects observations and transform settings, then drives a TransformApplier through its run.
 * The engine is created in OnInitDialog and holds the settings that the handlers edit, so nothing
 * here may use engine_ earlier. OnApplyTransformations saves the settings and the observation text
 * to the data folder before it starts the engine. The engine's step callback posts kMsgChartStep
 * back to this window, whose handler calls the engine for the next piece of work and opens the
 * results when processing succeeds.
 */
#include "lightcurves/ui/apply_transforms_dlg.h"

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "lightcurves/transform_settings_file.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kObservations = 1808, kEmbedded = 1646, kFile = 1647, kPath = 1132, kBrowse = 1133,
              kAppendDetails = 1204, kShowOriginal = 1356, kMethodLabel = 1856, kMethod = 1831;
constexpr int kAddObservations = 33774, kSave = 57603, kTransformations = 33775;
// The position in this list is cast to TransformMethod and stored, so the order must match the
// enum: index 2, "Classic", is kClassic. A further entry also needs the upper bound in the
// selection handler raised.
constexpr const char* kMethods[] = {"AAVSO Recommended", "Alternate", "Classic", "Automatic"};
// 64 shifted left by 20 is 67,108,864 bytes, the limit passed when reading both settings and
// observations.
constexpr std::uint64_t kMostBytes = std::uint64_t{64} << 20;

std::string SettingsPath() {
  return DataFolderFile("/settings_apply_transforms.dat");
}

}  // namespace

CApplyTransformsDlg::CApplyTransformsDlg(ApplyTransformsLinks links, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kEmbedded, [this] {
    engine_->settings().coefficientSource = 0;
    UpdateControls();
  });
  AddCommandHandler(kFile, [this] {
    engine_->settings().coefficientSource = 1;
    UpdateControls();
  });
  AddCommandHandler(kBrowse, [this] {
    const auto chosen = Choose({ChooserRequest::Kind::OpenFile, "Coefficients",
                                "Text files (*.txt)|*.txt|Ini files (*.ini)|*.ini|All Files "
                                "(*.*)|*.*||",
                                ""});
    if (!chosen) return;
    engine_->settings().coefficientsPath = *chosen;
    SetDlgItemText(kPath, *chosen);
  });
  AddCommandHandler(kAppendDetails, [this] {
    // Flips the stored value without reading the check box, so box and setting must start out
    // equal; UpdateControls sees to that when the window opens.
    engine_->settings().appendDetails = !engine_->settings().appendDetails;
  });
  AddCommandHandler(kShowOriginal, [this] {
    engine_->settings().showOriginal = !engine_->settings().showOriginal;
  });
  AddNotifyHandler(kMethod, CBN_SELCHANGE, [this] {
    const int pick = Item<CComboBox>(kMethod)->GetCurSel();
    // GetCurSel gives -1 when nothing is selected; the range check keeps that out of the enum.
    if (pick >= 0 && pick <= 3) engine_->settings().method = static_cast<TransformMethod>(pick);
  });
  AddCommandHandler(kAddObservations, [this] {
    const auto chosen = Choose({ChooserRequest::Kind::OpenFile, "Add Observations",
                                "Text files (*.txt)|*.txt|All Files (*.*)|*.*||", ""});
    if (chosen) LoadObservations(*chosen, true);
  });
  AddCommandHandler(kSave, [this] {
    const auto chosen =
        Choose({ChooserRequest::Kind::SaveFile, "Save", "Text files (*.txt)|*.txt||", ""});
    // The name ends in .txt whatever was typed: "run.dat" is saved as "run.txt".
    if (chosen) SaveObservations(RemoveExtension(*chosen) + ".txt");
  });
  AddCommandHandler(kTransformations, [this] { OnApplyTransformations(); });
  AddMessageHandler(kMsgChartStep, [this](platform::Message& m) -> platform::LRESULT {
    // Step 1 processes the observations, and any other value downloads a chart. The results window
    // opens only if processing returns true and a callback was supplied.
    if (m.wParam == 1) {
      if (engine_->ProcessObservations() && links_.showResults) links_.showResults();
    } else {
      engine_->DownloadChart();
    }
    return 0;
  });
}

CApplyTransformsDlg::~CApplyTransformsDlg() = default;

void CApplyTransformsDlg::DoDataExchange() {
  BindControl(kObservations, observations_);
}

bool CApplyTransformsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  const platform::WindowHandle self = GetSafeHwnd();
  engine_ = std::make_unique<TransformApplier>(
      links_.log ? links_.log : [](const std::string&) {},
      [self](int step) {
        // Posting queues the step instead of running it inside the engine's own call, so the
        // engine returns to the message loop between steps.
        platform::PostMessage(
            self, platform::MakeMessage(kMsgChartStep, static_cast<platform::WPARAM>(step)));
      },
      links_.chartHost);
  // Must come before the controls are filled below, since they show these settings. If the file
  // can't be read, the engine's own defaults stay.
  if (const auto bytes = ReadWholeFile(SettingsPath(), kMostBytes))
    engine_->settings() = ReadTransformSettings(*bytes);
  AddControl(kObservations, kStretch, kStretch, true);
  for (int id :
       {kEmbedded, kFile, kPath, kBrowse, kAppendDetails, kShowOriginal, kMethodLabel, kMethod})
    AddControl(id, kKeep, kMove, false);
  auto* method = Item<CComboBox>(kMethod);
  for (const char* m : kMethods) method->AddString(m);
  method->SetCurSel(static_cast<int>(engine_->settings().method));
  SetDlgItemText(kPath, engine_->settings().coefficientsPath);
  UpdateControls();
  return true;
}

// Redraws from the settings, never the other way round. The path box and the browse button are
// usable only with source 1, the coefficients file.
void CApplyTransformsDlg::UpdateControls() {
  const TransformSettings& s = engine_->settings();
  Item<CButton>(kEmbedded)->SetCheck(s.coefficientSource == 0 ? BST_CHECKED : BST_UNCHECKED);
  Item<CButton>(kFile)->SetCheck(s.coefficientSource == 1 ? BST_CHECKED : BST_UNCHECKED);
  Item<CButton>(kAppendDetails)->SetCheck(s.appendDetails ? BST_CHECKED : BST_UNCHECKED);
  Item<CButton>(kShowOriginal)->SetCheck(s.showOriginal ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kPath)->EnableWindow(s.coefficientSource == 1);
  GetDlgItem(kBrowse)->EnableWindow(s.coefficientSource == 1);
}

void CApplyTransformsDlg::OnApplyTransformations() {
  // A path typed by hand enters the settings only here, cut to 4095 characters; the browse handler
  // stores its choice at once. Saving comes before the check for empty text, so the choices are
  // kept even when the run is refused.
  engine_->settings().coefficientsPath = GetDlgItemText(kPath).substr(0, 4095);
  WriteWholeFile(SettingsPath(), TransformSettingsFileBytes(engine_->settings()), "");
  const std::string text = observations_.GetWindowText();
  if (text.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify at least one observation", "Error",
                         platform::MB_OK);
    return;
  }
  const auto log = [this](const char* line) {
    if (links_.log) links_.log(line);
  };
  log("Saving observations...");
  // WriteWholeFile's result tests true on failure. The text has to be on disk before Start, which
  // takes no arguments.
  if (WriteWholeFile(DataFolderFile("/temp_transform_obs_file.txt"), text, "")) {
    log("Unable to save observations to temporary file.");
    return;
  }
  log("Processing observations...");
  engine_->Start();
}

// With append false the file replaces the box's text, otherwise it is added at the end. A file
// that can't be read leaves the text alone.
void CApplyTransformsDlg::LoadObservations(const std::string& path, bool append) {
  const auto bytes = ReadWholeFile(path, kMostBytes);
  if (!bytes) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for reading", "Error",
                         platform::MB_OK);
    return;
  }
  const std::string text(bytes->begin(), bytes->end());
  if (!append) {
    observations_.SetWindowText(text);
    return;
  }
  const int end = static_cast<int>(observations_.GetWindowText().size());
  // Equal start and end make an empty selection at the end of the text, so ReplaceSel inserts
  // there and overwrites nothing.
  observations_.SetSel(end, end);
  observations_.ReplaceSel(text);
  observations_.ScrollToBottom();
}

// The offer to open the file comes only after a successful write, and Yes hands it to the shell.
void CApplyTransformsDlg::SaveObservations(const std::string& path) {
  if (WriteWholeFile(path, observations_.GetWindowText(), "Unable to open file for writing.")) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing.", "Error",
                         platform::MB_OK);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "Save OK -- would you like to open the file?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
}
