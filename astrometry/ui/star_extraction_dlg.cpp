/*
 * Runs the star extraction on the viewer's current image and shows the result twice: as rows in
 * the list and as marks handed to the viewer. The combo handlers only remember the choices, which
 * take effect at the next Update. stars_ is the shared state, and a row's item data is its index
 * there. Choosing a row starts a timer whose handler centres the viewer.
 */
#include "astrometry/ui/star_extraction_dlg.h"

#include <cstdio>
#include <string>

#include "astrometry/extract_stars.h"
#include "astrometry/ui/star_extraction_viewer.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 429;
constexpr int kStarList = 1544;
constexpr int kDownsampleCombo = 1361;
constexpr int kModeCombo = 1831;
constexpr int kUpdateButton = 1472;

struct Column {
  const char* heading;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50}, {"Flux", 70}, {"Sat", 50}, {"PSF", 50},
                               {"Sky", 70}, {"X", 60},    {"Y", 60}};

// The format must suit the type of the value, as snprintf cannot check it; longer results are cut
// to 63 characters.
std::string Text(const char* format, auto value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CStarExtractionDlg::CStarExtractionDlg(CSkyloomDlg* main, StarExtractionViewer* viewer,
                                       CWnd* parent)
    : CMyDialog(kPlacementVersionStarExtraction, kTemplate, parent), main_(main), viewer_(viewer) {
  AddNotifyHandler(kDownsampleCombo, CBN_SELCHANGE,
                   [this] { downsampleIndex_ = Item<CComboBox>(kDownsampleCombo)->GetCurSel(); });
  AddNotifyHandler(kModeCombo, CBN_SELCHANGE,
                   [this] { extractor_ = Item<CComboBox>(kModeCombo)->GetCurSel(); });
  AddCommandHandler(kUpdateButton, [this] { OnUpdate(); });
  // One new selection can notify several times, for the row left and the row entered. Restarting
  // the same timer merges these, and the selection is read once it has settled.
  AddNotifyHandler(kStarList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerCentreOnStar, 1); });
}

bool CStarExtractionDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  auto* list = Item<CListCtrl>(kStarList);
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    list->InsertColumn(c, kColumns[c].heading, kColumns[c].width);
  Item<CComboBox>(kDownsampleCombo)->SetCurSel(0);
  Item<CComboBox>(kModeCombo)->SetCurSel(0);
  return true;
}

void CStarExtractionDlg::OnUpdate() {
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  // A run owns the frames and their engines until it ends.
  if (!viewer_ || !main || main->runActive || main->runFrames.empty()) return;
  const int index = viewer_->CurrentImageIndex();
  // An index that names no loaded frame leaves the list as it is.
  if (index < 0 || index >= static_cast<int>(main->runFrames.size())) return;
  // Old marks and rows go first, so neither outlives the stars they were made from when stars_ is
  // replaced.
  viewer_->SetExtractedStars({});
  Item<CListCtrl>(kStarList)->DeleteAllItems();
  // The first frame is passed along with the viewed one, whichever image is shown.
  stars_ = ExtractStars(main->SkyBackground(), *main->runFrames.front(), *main->runFrames[index],
                        index, downsampleIndex_, extractor_);
  viewer_->SetExtractedStars(stars_);
  viewer_->Redraw();
  FillList();
}

void CStarExtractionDlg::FillList() {
  auto* list = Item<CListCtrl>(kStarList);
  for (int row = 0; row < static_cast<int>(stars_.size()); ++row) {
    const StarMeasurement& s = stars_[row];
    list->InsertItem(row, std::to_string(row + 1));
    list->SetItemText(row, 1, Text("%i", s.sum));
    list->SetItemText(row, 2, Text("%i", s.peakX > 0 ? 1 : 0));
    list->SetItemText(row, 3, Text("%i", s.centroided > 0 ? 1 : 0));
    list->SetItemText(row, 4, Text("%.2f", s.sky));
    list->SetItemText(row, 5, Text("%.2f", s.x));
    list->SetItemText(row, 6, Text("%.2f", s.y));
    list->SetItemData(row, row);
  }
}

void CStarExtractionDlg::OnTimer(int id) {
  if (id != kTimerCentreOnStar) {
    CMyDialog::OnTimer(id);
    return;
  }
  // A timer repeats until it is killed; this makes it fire once per choice.
  KillTimer(id);
  CentreOnSelectedStar();
}

void CStarExtractionDlg::CentreOnSelectedStar() {
  const auto* list = Item<CListCtrl>(kStarList);
  // Searching from -1 includes row 0 and finds the first of several selected rows.
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (!viewer_ || row < 0) return;
  const auto star = static_cast<std::size_t>(list->GetItemData(row));
  if (star < stars_.size()) viewer_->CenterOnPixel(stars_[star].x, stars_[star].y);
}

// The viewer stays open after this window, so its marks have to be taken back here.
void CStarExtractionDlg::OnDestroy() {
  stars_.clear();
  if (viewer_) viewer_->SetExtractedStars({});
  CMyDialog::OnDestroy();
}
