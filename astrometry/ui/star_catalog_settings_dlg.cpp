#include "astrometry/ui/star_catalog_settings_dlg.h"

#include "astrometry/ui/star_catalog_path_page.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 582;
constexpr int kTabControl = 1693;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr std::size_t kShortestPath = 2;

}  // namespace

CSettingsStarCatalogDlg::CSettingsStarCatalogDlg(CSkyloomDlg* main, StarCatalogWindowLinks links)
    : CMyDialog(kPlacementVersionStarCatalog, kTemplate, MainWindowOf(main)),
      main_(main),
      links_(std::move(links)) {
  AddNotifyHandler(kTabControl, TCN_SELCHANGE, [this] { tab_.OnSelChange(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

void CSettingsStarCatalogDlg::DoDataExchange() {
  BindControl(kTabControl, tab_);
}

bool CSettingsStarCatalogDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadStarCatalogSettings(settings_);
  tab_.InsertTabs();
  tab_.InitPages(settings_, links_.pages);
  return true;
}

bool CSettingsStarCatalogDlg::ValidateSettings() {
  auto refuse = [this](const std::string& text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    return false;
  };
  const StarCatalogSettings& s = settings_;
  if (s.useMagnitudeLimits && s.minMagnitude > s.maxMagnitude)
    return refuse("Min magnitude must not exceed Max magnitude");
  if (s.online && !CatalogHasOnlineAccess(s.catalogIndex))
    return refuse("The selected catalog is only accessible in offline mode");
  const CatalogPageInfo* page = CatalogPageOf(s.catalogIndex);
  if (!s.online && page && (s.*page->path).size() < kShortestPath) {
    const std::string name = page->name;
    return refuse("Please specify the path to the offline " + name + " catalog (go to the " + name +
                  " tab)");
  }
  return true;
}

void CSettingsStarCatalogDlg::OnOK() {
  tab_.CollectSettings();
  if (!ValidateSettings()) return;
  SaveStarCatalogSettings(settings_);
  ReloadMainCatalog();
  if (links_.refreshImageList) links_.refreshImageList();
  CMyDialog::OnOK();
}

void CSettingsStarCatalogDlg::ReloadMainCatalog() {
  if (!main_) return;
  LoadStarCatalogSettings(main_->starCatalog.settings);
  if (!main_->starCatalog.stars.empty()) main_->LoadStarCatalog();
}
