#include "reports/ui/label_ades_dlg.h"

#include "imagemodel/fits_card.h"
#include "platform/message_box.h"
#include "reports/track_id.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 256;
constexpr int kPermIdEdit = 1287;
constexpr int kProvIdEdit = 1288;
constexpr int kTrkSubEdit = 1290;
constexpr int kAutoIncrementCheck = 1867;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
constexpr int kMaxEditChars = 28;
constexpr std::size_t kMaxPermId = 12, kMaxProvId = 15, kMaxTrkSub = 8;

}  // namespace

CLabelADESDlg::CLabelADESDlg(CWnd* parent) : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kAutoIncrementCheck, [this] { OnAutoIncrement(); });
}

bool CLabelADESDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (int id : {kPermIdEdit, kProvIdEdit, kTrkSubEdit})
    if (auto* edit = Item<CEdit>(id)) edit->LimitText(kMaxEditChars);
  trkSub = LoadLastTrackId();
  permID.clear();
  provID.clear();
  NextTrackId(trkSub);
  const bool proposedIds = !proposedPermID.empty() || !proposedProvID.empty();
  SetDlgItemText(kPermIdEdit, proposedIds ? proposedPermID : permID);
  SetDlgItemText(kProvIdEdit, proposedIds ? proposedProvID : provID);
  SetDlgItemText(kTrkSubEdit, proposedTrkSub.empty() ? trkSub : proposedTrkSub);
  if (startEmpty)
    for (int id : {kPermIdEdit, kProvIdEdit, kTrkSubEdit}) SetDlgItemText(id, "");
  CheckDlgButton(kAutoIncrementCheck, disableAutoIncrement ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

void CLabelADESDlg::OnAutoIncrement() {
  disableAutoIncrement = disableAutoIncrement ? 0 : 1;
  CheckDlgButton(kAutoIncrementCheck, disableAutoIncrement ? BST_CHECKED : BST_UNCHECKED);
}

bool CLabelADESDlg::Validate() const {
  const char* problem = nullptr;
  if (permID.size() > kMaxPermId)
    problem = "Permanent designation must not exceed 12 characters";
  else if (provID.size() > kMaxProvId)
    problem = "Provisional designation must not exceed 15 characters";
  else if (trkSub.size() > kMaxTrkSub)
    problem = "Track ID must not exceed 8 characters";
  else if (permID.empty() && provID.empty() && trkSub.empty())
    problem = "Please specify a permanent, provisional, or track ID";
  if (!problem) return true;
  platform::MessageBox(GetSafeHwnd(), problem, "Error", platform::MB_OK);
  return false;
}

void CLabelADESDlg::OnOK() {
  const auto read = [this](int id) { return std::string(TrimBlanks(GetDlgItemText(id))); };
  permID = read(kPermIdEdit);
  provID = read(kProvIdEdit);
  trkSub = read(kTrkSubEdit);
  if (!Validate()) return;
  if (SplitTrailingNumber(trkSub).digits > 0 && !disableAutoIncrement) SaveLastTrackId(trkSub);
  CMyDialog::OnOK();
}
