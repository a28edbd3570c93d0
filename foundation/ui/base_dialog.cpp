#include "foundation/ui/base_dialog.h"

#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

bool HasSizingBorder(int templateId) {
  const DialogTemplate* t = resources::FindDialogTemplate(templateId);
  return t && (t->style & DS_RESIZABLE);
}

}  // namespace

CBaseDialog::~CBaseDialog() {
  grip_.reset();
}

void CBaseDialog::AddAnchor(int id, double moveX, double moveY, double growX, double growY) {
  CWnd* c = GetDlgItem(id);
  if (!c) return;
  anchors_.push_back(
      {c, moveX / 100.0, moveY / 100.0, growX / 100.0, growY / 100.0, c->GetWindowRect()});
}

bool CBaseDialog::OnInitDialog() {
  CMyDialog::OnInitDialog();
  Rect w = GetWindowRect();
  if (minSize_.x == 0 && minSize_.y == 0) minSize_ = Point{w.Width(), w.Height()};
  Rect c = GetClientRect();
  initialClient_ = Point{c.Width(), c.Height()};
  if (sizeGripWanted_ && !grip_ && HasSizingBorder(GetTemplateId())) {
    grip_ = CreateSizeGrip(this);
    if (grip_) anchors_.push_back({grip_.get(), 1.0, 1.0, 0.0, 0.0, grip_->GetWindowRect()});
  }
  UpdateSizeLimits();
  return true;
}

void CBaseDialog::OnGetMinMaxInfo(MinMaxInfo& info) {
  CMyDialog::OnGetMinMaxInfo(info);
  info.minTrackSize.x = std::max(info.minTrackSize.x, minSize_.x);
  info.minTrackSize.y = std::max(info.minTrackSize.y, minSize_.y);
}

void CBaseDialog::OnSize(int type, int cx, int cy) {
  CMyDialog::OnSize(type, cx, cy);
  if (initialClient_.x == 0 && initialClient_.y == 0) return;
  int dx = cx - initialClient_.x, dy = cy - initialClient_.y;
  {
    ControlMoveBatch batch(this);
    for (const Anchor& a : anchors_) {
      if (a.control && a.control->IsWindow()) batch.Move(a.control, AnchoredRect(a, dx, dy));
    }
    lastBatch_ = batch.size();
  }
  ShowSizeGrip(grip_.get(), this);
}
