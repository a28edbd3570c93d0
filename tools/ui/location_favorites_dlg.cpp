/*
 * Keeps a list of sky positions in memory, shows it in a list control and writes it to disk after
 * an addition, rename or deletion. The vector favorites_ is the master copy: the rows are rebuilt
 * from it, and a row carries its entry's index as item data, which leads from a selected row back
 * to the entry. Rename and delete first copy the list's selection into the entries' flags, then
 * change the vector, save and rebuild. A change of selection is handled from a short timer, not
 * inside the notification.
 */
#include "tools/ui/location_favorites_dlg.h"

#include <ctime>

#include "foundation/paths.h"
#include "foundation/printf_text.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 824;
constexpr int kTimerSelection = 1;
constexpr const char* kFile = "/location_favorites.dat";

struct Column {
  const char* heading;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50}, {"Name", 100}, {"RA", 80},
                               {"Dec", 80}, {"Alt", 60},   {"Az", 60}};

std::string FavoritesPath() {
  return DataFolder() + kFile;
}

}  // namespace

CLocationFavoritesDlg::CLocationFavoritesDlg(CWnd* parent, Links links)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kUpdateName, [this] { UpdateName(); });
  AddCommandHandler(kDelete, [this] { DeleteSelected(); });
  AddCommandHandler(kRefresh, [this] { RefreshList(); });
  // Restarting the timer folds a burst of notifications into one: selecting several rows can
  // notify for each, yet OnSelectionChanged runs once, after the last.
  const auto restart = [this] {
    KillTimer(kTimerSelection);
    SetTimer(kTimerSelection, 1);
  };
  AddNotifyHandler(kList, LVN_ITEMCHANGED, restart);
  AddNotifyHandler(kList, NM_DBLCLK, restart);
}

void CLocationFavoritesDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CLocationFavoritesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  favorites_ = LoadLocationFavorites(FavoritesPath());
  int index = 0;
  for (const Column& c : kColumns) list_.InsertColumn(index++, c.heading, c.width);
  RefreshList();
  // Nothing is selected in the new list, so this greys Delete and Update Name from the start.
  OnSelectionChanged();
  return true;
}

void CLocationFavoritesDlg::OnTimer(int id) {
  if (id != kTimerSelection) return CMyDialog::OnTimer(id);
  KillTimer(kTimerSelection);
  OnSelectionChanged();
}

void CLocationFavoritesDlg::RefreshList() {
  const std::optional<FavoriteSite> site = links_.site ? links_.site() : std::nullopt;
  // Must come before the rows are built, because their last two cells are read from the entries.
  RefreshFavoriteAltAz(favorites_, static_cast<std::int64_t>(std::time(nullptr)), site);
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < favorites_.size(); ++i) {
    const LocationFavorite& f = favorites_[i];
    const int row = list_.InsertItem(static_cast<int>(i), PrintfText("%i", int(i) + 1));
    list_.SetItemText(row, 1, f.name);
    list_.SetItemText(row, 2, FavoriteRaText(f.ra));
    list_.SetItemText(row, 3, FavoriteDecText(f.dec));
    list_.SetItemText(row, 4, PrintfText("%.2f", f.altitude));
    list_.SetItemText(row, 5, PrintfText("%.2f", f.azimuth));
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
}

void CLocationFavoritesDlg::AddFavorite(double ra, double dec) {
  // The count before the append numbers the name: with one entry left after a deletion, the next
  // is again Fav0002.
  favorites_.push_back(NewLocationFavorite(favorites_.size(),
                                           static_cast<std::int64_t>(std::time(nullptr)), ra, dec));
  Save();
  RefreshList();
}

int CLocationFavoritesDlg::MarkSelection() {
  for (LocationFavorite& f : favorites_) f.selected = false;
  int count = 0;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED)) {
    const auto at = static_cast<std::size_t>(list_.GetItemData(row));
    // An index beyond the vector is skipped and not counted.
    if (at >= favorites_.size()) continue;
    favorites_[at].selected = true;
    ++count;
  }
  return count;
}

void CLocationFavoritesDlg::OnSelectionChanged() {
  const bool any = MarkSelection() > 0;
  for (int id : {kDelete, kUpdateName})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(any);
  // With several entries selected, only the first in vector order is shown and centred on.
  for (const LocationFavorite& f : favorites_) {
    if (!f.selected) continue;
    SetDlgItemText(kCoordinates, "[" + FavoriteRaText(f.ra) + "] [" + FavoriteDecText(f.dec) + "]");
    if (links_.centreViewer) links_.centreViewer(f.ra, f.dec);
    return;
  }
}

void CLocationFavoritesDlg::UpdateName() {
  // The selection timer may not have fired yet, so the flags are taken from the list again here.
  MarkSelection();
  RenameSelectedFavorites(favorites_, GetDlgItemText(kName).substr(0, 1023));
  SetDlgItemText(kName, "");
  Save();
  RefreshList();
}

void CLocationFavoritesDlg::DeleteSelected() {
  MarkSelection();
  DeleteSelectedFavorites(favorites_);
  Save();
  RefreshList();
}

void CLocationFavoritesDlg::Save() const {
  SaveLocationFavorites(FavoritesPath(), favorites_);
}
