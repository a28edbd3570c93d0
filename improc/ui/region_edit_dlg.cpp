#include "improc/ui/region_edit_dlg.h"

#include <algorithm>

#include "imagemodel/img_frame.h"
#include "improc/region_undo_buffer.h"
#include "improc/ui/viewer_edit_host.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kNoiseSlider = 1105;
constexpr int kFirstScope = 1646, kLastScope = 1648;
constexpr int kRevert = 1130, kRedo = 1784;

}  // namespace

CRegionEditDlg::CRegionEditDlg(int placementVersion, int templateId, CSkyloomDlg* main,
                               ViewerEditHost* host, CWnd* parent)
    : CMyDialog(placementVersion, templateId, parent), main_(main), host_(host) {
  AddCommandHandler(kRevert, [this] { OnRevert(); });
  AddCommandHandler(kRedo, [this] { OnRedo(); });
  for (int scope = 0; scope <= kLastScope - kFirstScope; ++scope)
    AddCommandHandler(kFirstScope + scope, [this, scope] { SetScope(scope); });
}

void CRegionEditDlg::DoDataExchange() {
  BindControl(kNoiseSlider, noise_);
}

std::vector<std::int32_t> CRegionEditDlg::Frames(std::int32_t scope) const {
  if (!host_ || !main_) return {};
  return FramesInScope(scope, static_cast<std::int32_t>(main_->runFrames.size()),
                       host_->CurrentFrameIndex(),
                       [this](std::int32_t k) { return host_->IsFrameSelected(k); });
}

ImgFrame* CRegionEditDlg::FrameAt(std::int32_t index) const {
  if (!main_ || index < 0 || index >= static_cast<std::int32_t>(main_->runFrames.size()))
    return nullptr;
  return main_->runFrames[index].get();
}

void CRegionEditDlg::EditFrames(std::int32_t scope, const FrameEdit& edit) {
  if (!host_ || !main_ || main_->runFrames.empty()) return;
  const bool undoable = scope == kScopeCurrent;
  if (CWnd* revert = GetDlgItem(kRevert)) revert->EnableWindow(undoable);
  if (undoable)
    if (const ImgFrame* current = FrameAt(host_->CurrentFrameIndex()))
      host_->UndoBuffer().Snapshot(host_->CurrentFrameIndex(), current->pixels(), current->width(),
                                   current->height());
  for (std::int32_t k : Frames(scope))
    if (ImgFrame* frame = FrameAt(k)) edit(*frame, k);
  host_->UndoBuffer().ForgetRedo();
  if (CWnd* redo = GetDlgItem(kRedo)) redo->EnableWindow(false);
  host_->LastAppliedRegion() = host_->SelectedRegion();
  host_->FramesChanged();
}

void CRegionEditDlg::OnRevert() {
  if (!host_) return;
  RegionUndoBuffer& undo = host_->UndoBuffer();
  ImgFrame* frame = FrameAt(undo.RevertIndex());
  if (!frame || !undo.Revert(frame->pixels())) return;
  host_->SetSelectedRegion(host_->LastAppliedRegion());
  host_->FramesChanged();
  if (CWnd* revert = GetDlgItem(kRevert)) revert->EnableWindow(false);
  if (CWnd* redo = GetDlgItem(kRedo)) redo->EnableWindow(true);
}

void CRegionEditDlg::OnRedo() {
  if (!host_) return;
  RegionUndoBuffer& undo = host_->UndoBuffer();
  ImgFrame* frame = FrameAt(undo.RedoIndex());
  if (!frame || !undo.Redo(frame->pixels())) return;
  host_->SetSelectedRegion(host_->LastAppliedRegion());
  host_->FramesChanged();
  if (CWnd* revert = GetDlgItem(kRevert)) revert->EnableWindow(true);
  if (CWnd* redo = GetDlgItem(kRedo)) redo->EnableWindow(false);
}

void CRegionEditDlg::ShowScope(std::int32_t scope) {
  CheckRadioButton(kFirstScope, kLastScope, kFirstScope + std::clamp(scope, 0, 2));
}

std::mt19937 CRegionEditDlg::SeededGenerator() {
  std::random_device device;
  return std::mt19937(device());
}
