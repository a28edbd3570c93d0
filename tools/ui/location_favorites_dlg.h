#pragma once
// CLocationFavoritesDlg: the "Location Favorites" window (template 824). It lists the
// bookmarked sky positions with their altitude and azimuth at the active site, renames and
// deletes them, and centres the image viewer on the one chosen. Every change is written to
// location_favorites.dat at once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "tools/location_favorites.h"

class CLocationFavoritesDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersion = 0x1ffff;
  static constexpr int kList = 1851;
  static constexpr int kCoordinates = 1852;
  static constexpr int kName = 1853;
  static constexpr int kUpdateName = 1854;
  static constexpr int kDelete = 1855;
  static constexpr int kRefresh = 1856;

  struct Links {
    // The active observatory's place; none without one.
    std::function<std::optional<FavoriteSite>()> site;
    // The open viewer centres on a chosen entry; false without a viewer.
    std::function<bool(double ra, double dec)> centreViewer;
  };

  CLocationFavoritesDlg(platform::ui::CWnd* parent, Links links);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // Appends "Fav%04i" at the sky position, saves the list and refreshes it.
  void AddFavorite(double ra, double dec);
  // Altitudes and azimuths for now, and the list shown again.
  void RefreshList();

  const std::vector<LocationFavorite>& Favorites() const { return favorites_; }
  CMyListCtrlMFC& List() { return list_; }

 private:
  // Every entry's selected flag from the list; the count of selected items.
  int MarkSelection();
  void OnSelectionChanged();
  void UpdateName();
  void DeleteSelected();
  void Save() const;

  Links links_;
  CMyListCtrlMFC list_;
  std::vector<LocationFavorite> favorites_;
};
