/*
 * Turns a kernel text, typed or taken from a preset, into a filtered copy of the viewer's current
 * frame. Choosing a preset only fills the edit; the Update button reads the edit, parses it,
 * convolves the frame's pixels into a new buffer and hands that to the host for display.
 */
#include "improc/ui/convolve2_dlg.h"

#include "imagemodel/img_frame.h"
#include "improc/convolve_kernel.h"
#include "improc/ui/viewer_edit_host.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 425;
constexpr int kPresetCombo = 1361;
constexpr int kKernelEdit = 1376;
constexpr int kUpdate = 1472;
constexpr std::size_t kMaxText = 4095;

}  // namespace

CConvolve2Dlg::CConvolve2Dlg(CSkyloomDlg* main, ViewerEditHost* host, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), main_(main), host_(host) {
  AddCommandHandler(kUpdate, [this] {
    const std::string text = GetDlgItemText(kKernelEdit);
    // Text beyond 4095 characters is dropped without a message. The view points into the local
    // string, which outlives the call.
    ApplyKernelText(std::string_view(text).substr(0, kMaxText));
  });
  AddNotifyHandler(kPresetCombo, CBN_SELCHANGE, [this] { OnPresetChosen(); });
}

void CConvolve2Dlg::DoDataExchange() {
  BindControl(kKernelEdit, kernelText_);
}

bool CConvolve2Dlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (auto* combo = Item<CComboBox>(kPresetCombo)) {
    // Presets are added in index order, so the list position serves as preset number.
    for (int i = 0; i < kConvolvePresetCount; ++i) combo->AddString(ConvolvePresetName(i));
    combo->SetCurSel(0);
  }
  SetDlgItemText(kKernelEdit, ConvolvePresetText(0));
  return true;
}

void CConvolve2Dlg::OnPresetChosen() {
  const auto* combo = Item<CComboBox>(kPresetCombo);
  // The selection is negative when nothing is chosen.
  if (combo && combo->GetCurSel() >= 0)
    SetDlgItemText(kKernelEdit, ConvolvePresetText(combo->GetCurSel()));
}

bool CConvolve2Dlg::ApplyKernelText(std::string_view text) {
  // Parsed before looking for a frame, so a bad text is reported even with no image.
  const std::optional<ConvolveKernel> kernel = ParseKernelText(text);
  if (!kernel) {
    platform::MessageBox(GetSafeHwnd(), "A kernel value is longer than 255 characters", "Error",
                         platform::MB_OK);
    return false;
  }
  // Having no host, main window or valid frame index is not an error: the text was good.
  if (!host_ || !main_) return true;
  const std::int32_t index = host_->CurrentFrameIndex();
  if (index < 0 || index >= static_cast<std::int32_t>(main_->runFrames.size())) return true;
  const ImgFrame& frame = *main_->runFrames[index];
  const std::vector<std::uint16_t> out =
      ConvolveFrame(frame.pixels(), frame.width(), frame.height(), *kernel);
  host_->ShowZeroMotionImage(out, frame.width(), frame.height());
  return true;
}
