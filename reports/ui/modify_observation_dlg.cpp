#include "reports/ui/modify_observation_dlg.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 375;
constexpr int kMoveCheck = 1204;
constexpr int kCancelButton = 1041;
constexpr int kRecalculateButton = 1003;
constexpr int kApplyButton = 1002;
constexpr const char* kFileName = "/conf_modify_obs.dat";
constexpr std::size_t kFileBytes = 5;

}  // namespace

void LoadModifyObsMoveFlag(std::uint8_t& moveFlag) {
  const auto bytes = ReadFileHead(DataFolderFile(kFileName), kFileBytes);
  if (!bytes) return;
  ByteReader reader(*bytes);
  if (reader.Int32() != kModifyObsFileVersion) return;
  if (const auto flag = reader.Byte()) moveFlag = *flag;
}

bool SaveModifyObsMoveFlag(std::uint8_t moveFlag) {
  ByteWriter writer;
  writer.Int32(kModifyObsFileVersion);
  writer.Byte(moveFlag);
  return WriteFileAtomic(DataFolderFile(kFileName), writer.bytes());
}

CModifyObservationDlg::CModifyObservationDlg(CImgViewerDlg* viewer)
    : CMyDialog(kModifyObservationPlacementVersion, kTemplate, viewer), viewer_(viewer) {
  AddCommandHandler(kMoveCheck, [this] { OnMoveFlag(); });
  AddCommandHandler(kCancelButton, [this] { OnCancelButton(); });
  AddCommandHandler(kApplyButton, [this] { Remeasure(0); });
  AddCommandHandler(kRecalculateButton, [this] { Remeasure(1); });
}

bool CModifyObservationDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadModifyObsMoveFlag(moveFlag_);
  CheckDlgButton(kMoveCheck, moveFlag_ ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

void CModifyObservationDlg::SetPosition(double x, double y) {
  x_ = x;
  y_ = y;
  active_ = true;
}

std::optional<std::pair<double, double>> CModifyObservationDlg::ActivePosition() const {
  if (!active_) return std::nullopt;
  return std::pair{x_, y_};
}

void CModifyObservationDlg::OnMoveFlag() {
  moveFlag_ = moveFlag_ ? 0 : 1;
  CheckDlgButton(kMoveCheck, moveFlag_ ? BST_CHECKED : BST_UNCHECKED);
  SaveModifyObsMoveFlag(moveFlag_);
}

void CModifyObservationDlg::Deactivate() {
  active_ = false;
  if (viewer_) viewer_->Redraw();  // without the cross
}

void CModifyObservationDlg::OnCancelButton() {
  Deactivate();
  EndDialog(IDCANCEL);
}

void CModifyObservationDlg::OnCancel() {
  moveFlag_ = 0;
  Deactivate();
  CMyDialog::OnCancel();
}

void CModifyObservationDlg::Remeasure(int mode) {
  if (viewer_) viewer_->RemeasureObservation(mode, x_, y_);
  Deactivate();
  EndDialog(IDOK);
}
