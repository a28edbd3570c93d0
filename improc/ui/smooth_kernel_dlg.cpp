#include "improc/ui/smooth_kernel_dlg.h"

#include <cstdlib>
#include <string>

#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"
#include "improc/ui/viewer_edit_host.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 400;
constexpr int kWindowEdit = 1324, kPassesEdit = 1238, kPercentEdit = 1239;
constexpr int kPreviewCheck = 1357;
constexpr int kUpdate = 1434;

std::int32_t ReadInt(const CDialog& dlg, int id) {
  return static_cast<std::int32_t>(std::atoi(dlg.GetDlgItemText(id).c_str()));
}

}  // namespace

CSmoothKernelDlg::CSmoothKernelDlg(CSkyloomDlg* main, ViewerEditHost* host,
                                   const SmoothKernelSettings& initial, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      main_(main),
      host_(host),
      settings_(initial) {
  AddCommandHandler(kUpdate, [this] { OnUpdate(); });
  AddCommandHandler(kPreviewCheck, [this] {
    settings_.previewPseudoFlat = !settings_.previewPseudoFlat;
    CheckDlgButton(kPreviewCheck, settings_.previewPseudoFlat ? BST_CHECKED : BST_UNCHECKED);
    OnUpdate();
  });
}

bool CSmoothKernelDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadSmoothKernelSettings(settings_);
  SetDlgItemText(kWindowEdit, std::to_string(settings_.windowLength));
  SetDlgItemText(kPassesEdit, std::to_string(settings_.passes));
  SetDlgItemText(kPercentEdit, std::to_string(settings_.percent));
  CheckDlgButton(kPreviewCheck, settings_.previewPseudoFlat ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

void CSmoothKernelDlg::OnUpdate() {
  settings_.windowLength = ReadInt(*this, kWindowEdit);
  settings_.passes = ReadInt(*this, kPassesEdit);
  settings_.percent = ReadInt(*this, kPercentEdit);
  SaveSmoothKernelSettings(settings_);
  Preview();
}

void CSmoothKernelDlg::Preview() {
  if (!host_ || !main_ || main_->runFrames.empty()) return;
  const std::int32_t index = host_->CurrentFrameIndex();
  if (index < 0 || index >= static_cast<std::int32_t>(main_->runFrames.size())) return;
  const ComputeBuffer* result =
      main_->runFrames.front()->CalibrateFrame(SmoothPreviewRequest(settings_, index));
  if (result) host_->ShowTrackedImage(result->Pixels());
}
