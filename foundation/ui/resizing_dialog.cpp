#include "foundation/ui/resizing_dialog.h"

#include "resources/resource_tables.h"

using namespace platform::ui;

CResizingDialog::CResizingDialog(int placementVersion, int templateId, CWnd* parent)
    : CMyDialog(placementVersion, templateId, parent) {
  AddMessageHandler(kCreateSizeGripMessage, [this](platform::Message&) {
    CreateSizeGrip();
    return platform::LRESULT{0};
  });
}

CResizingDialog::~CResizingDialog() {
  grip_.reset();
}

void CResizingDialog::AddControl(int id, int horizontal, int vertical, bool exclude) {
  CWnd* c = GetDlgItem(id);
  if (!c) return;
  Rect r = c->GetWindowRect();
  double ratio = 0.0;
  if (horizontal == kProportional) {
    int rest = initialClient_.x - r.left;
    ratio = rest != 0 ? static_cast<double>(r.left) / rest : 0.0;
  }
  controls_.push_back({id, horizontal, vertical, r, exclude, ratio});
}

void CResizingDialog::CreateSizeGrip() {
  const DialogTemplate* t = resources::FindDialogTemplate(GetTemplateId());
  if (!sizeGripWanted_ || grip_ || !t || !(t->style & DS_RESIZABLE)) return;
  grip_ = ::CreateSizeGrip(this);
  if (grip_) anchors_.push_back({grip_.get(), 1.0, 1.0, 0.0, 0.0, grip_->GetWindowRect()});
}

bool CResizingDialog::OnInitDialog() {
  CMyDialog::OnInitDialog();
  Rect w = GetWindowRect();
  minSize_ = Point{w.Width(), w.Height()};
  previousClient_ = GetClientRect();
  initialClient_ = Point{previousClient_.Width(), previousClient_.Height()};
  initialised_ = true;
  PostMessage(kCreateSizeGripMessage);
  UpdateSizeLimits();
  return true;
}

void CResizingDialog::OnSize(int type, int cx, int cy) {
  CMyDialog::OnSize(type, cx, cy);
  if (!initialised_ || type == SIZE_MINIMIZED || cx < 2 || cy < 2) return;
  if (!controls_.empty()) {
    ControlMoveBatch batch(this);
    for (const Anchor& a : anchors_) {
      if (a.control && a.control->IsWindow())
        batch.Move(a.control, AnchoredRect(a, cx - initialClient_.x, cy - initialClient_.y));
    }
    int dx = cx - previousClient_.Width(), dy = cy - previousClient_.Height();
    for (ControlEntry& e : controls_) {
      Rect r = e.rect;
      if (e.horizontal == kStretch) r.right += dx;
      if (e.horizontal == kMove) {
        r.left += dx;
        r.right += dx;
      }
      if (e.horizontal == kProportional) {
        r.left = static_cast<int>(cx * e.ratio / (e.ratio + 1.0));
        r.right = r.left + e.rect.Width();
      }
      if (e.vertical == kStretch) r.bottom += dy;
      if (e.vertical == kMove) {
        r.top += dy;
        r.bottom += dy;
      }
      if (r != e.rect) {
        if (CWnd* c = GetDlgItem(e.id)) batch.Move(c, r);
        e.rect = r;
      }
    }
    lastBatch_ = batch.size();
    previousClient_ = Rect{0, 0, cx, cy};
  }
  ShowSizeGrip(grip_.get(), this);
}

void CResizingDialog::OnGetMinMaxInfo(MinMaxInfo& info) {
  if (!initialised_) return;
  info.minTrackSize = minSize_;
  if (!horizontalResize_) {
    info.maxSize.x = minSize_.x;
    info.maxTrackSize.x = minSize_.x;
  }
  if (!verticalResize_) {
    info.maxSize.y = minSize_.y;
    info.maxTrackSize.y = minSize_.y;
  }
}
