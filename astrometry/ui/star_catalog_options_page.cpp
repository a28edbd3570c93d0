#include "astrometry/ui/star_catalog_options_page.h"

#include <cstdio>
#include "foundation/number_text.h"

#include "astrometry/catalog_bands.h"
#include "astrometry/ui/star_catalog_path_page.h"
#include "astrometry/vizier_query.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 107;
constexpr int kAutoLoadCheck = 1204;
constexpr int kLimitsCheck = 1336;
constexpr int kMinEdit = 1324;
constexpr int kMaxEdit = 1325;
constexpr int kRegionCheck = 1337;
constexpr int kRegionEdit = 1180;
constexpr int kRegionText = 1705;
constexpr int kCatalogCombo = 1156;
constexpr int kBandCombo = 1696;
constexpr int kFilterCombo = 1361;
constexpr int kPerImageCheck = 1867;
constexpr int kTranslatorButton = 1871;
constexpr int kOnlineCheck = 1206;
constexpr int kServerLabel = 1319;
constexpr int kServerCombo = 1155;

std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

int Check(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CTabCatalog1::CTabCatalog1(StarCatalogSettings& settings, const StarCatalogPageLinks& links)
    : CTabCatalogPage(kTemplate, settings), openFilterTranslator_(links.openFilterTranslator) {
  AddNotifyHandler(kCatalogCombo, CBN_SELCHANGE, [this] { OnCatalogChosen(); });
  AddNotifyHandler(kBandCombo, CBN_SELCHANGE,
                   [this] { settings_.bandIndex = Selected(kBandCombo); });
  AddNotifyHandler(kFilterCombo, CBN_SELCHANGE,
                   [this] { settings_.filterIndex = Selected(kFilterCombo); });
  AddNotifyHandler(kServerCombo, CBN_SELCHANGE,
                   [this] { settings_.vizierServer = Selected(kServerCombo); });
  AddNotifyHandler(kRegionEdit, EN_CHANGE, [this] { ShowRegionText(); });
  AddCommandHandler(kAutoLoadCheck, [this] { ToggleFlag(settings_.autoLoad); });
  AddCommandHandler(kLimitsCheck, [this] { ToggleFlag(settings_.useMagnitudeLimits); });
  AddCommandHandler(kRegionCheck, [this] { ToggleFlag(settings_.brightestPerRegion); });
  AddCommandHandler(kPerImageCheck, [this] { ToggleFlag(settings_.bandFromImageHeader); });
  AddCommandHandler(kOnlineCheck, [this] { ToggleFlag(settings_.online); });
  AddCommandHandler(kTranslatorButton, [this] {
    if (openFilterTranslator_) openFilterTranslator_();
  });
}

bool CTabCatalog1::OnInitDialog() {
  CTabCatalogPage::OnInitDialog();
  std::vector<std::string> catalogs, filters, servers;
  for (const CatalogPageInfo& p : CatalogPages()) catalogs.push_back(p.name);
  for (int i = 0; i < kFilterCodeCount; ++i) filters.push_back(GetFilterName(kFirstFilterCode + i));
  for (int i = 0; i < kVizierServerCount; ++i) servers.push_back(GetVizierServerName(i));
  FillList(kCatalogCombo, catalogs, settings_.catalogIndex);
  FillBandList();
  FillList(kFilterCombo, filters, settings_.filterIndex);
  FillList(kServerCombo, servers, settings_.vizierServer);
  ShowSettings();
  UpdateOnlineControls();
  auto* bands = Item<CComboBox>(kBandCombo);
  if (settings_.valid && settings_.bandIndex < bands->GetCount())
    bands->SetCurSel(settings_.bandIndex);
  return true;
}

void CTabCatalog1::FillList(int id, const std::vector<std::string>& items, int selected) {
  auto* combo = Item<CComboBox>(id);
  combo->ResetContent();
  for (const std::string& item : items) combo->AddString(item);
  combo->SetCurSel(selected);
}

int CTabCatalog1::Selected(int id) const {
  return Item<CComboBox>(id)->GetCurSel();
}

void CTabCatalog1::FillBandList() {
  std::vector<std::string> names;
  for (std::uint16_t code : CatalogBandList(settings_.catalogIndex))
    names.push_back(GetCatalogBandName(code));
  FillList(kBandCombo, names, DefaultBandIndex(settings_.catalogIndex));
}

void CTabCatalog1::ShowSettings() {
  SetDlgItemText(kMinEdit, TwoDecimals(settings_.minMagnitude));
  SetDlgItemText(kMaxEdit, TwoDecimals(settings_.maxMagnitude));
  SetDlgItemInt(kRegionEdit, settings_.regionSize);
  ShowRegionText();
  ShowChecks();
}

void CTabCatalog1::ShowChecks() {
  CheckDlgButton(kAutoLoadCheck, Check(settings_.autoLoad));
  CheckDlgButton(kLimitsCheck, Check(settings_.useMagnitudeLimits));
  CheckDlgButton(kRegionCheck, Check(settings_.brightestPerRegion));
  CheckDlgButton(kOnlineCheck, Check(settings_.online));
  CheckDlgButton(kPerImageCheck, Check(settings_.bandFromImageHeader));
  GetDlgItem(kMinEdit)->EnableWindow(settings_.useMagnitudeLimits);
  GetDlgItem(kMaxEdit)->EnableWindow(settings_.useMagnitudeLimits);
  GetDlgItem(kRegionEdit)->EnableWindow(settings_.brightestPerRegion);
  GetDlgItem(kTranslatorButton)->EnableWindow(settings_.bandFromImageHeader);
  GetDlgItem(kServerCombo)->EnableWindow(settings_.online);
  GetDlgItem(kServerLabel)->EnableWindow(settings_.online);
}

void CTabCatalog1::UpdateOnlineControls() {
  const bool capable = CatalogHasOnlineAccess(settings_.catalogIndex);
  if (!capable) {
    settings_.online = false;
    CheckDlgButton(kOnlineCheck, BST_UNCHECKED);
  }
  GetDlgItem(kOnlineCheck)->EnableWindow(capable);
  GetDlgItem(kServerCombo)->EnableWindow(capable && settings_.online);
  GetDlgItem(kServerLabel)->EnableWindow(capable && settings_.online);
}

void CTabCatalog1::ShowRegionText() {
  char text[64];
  std::snprintf(text, sizeof text, "x%i pixel region", GetDlgItemInt(kRegionEdit));
  SetDlgItemText(kRegionText, text);
}

void CTabCatalog1::OnCatalogChosen() {
  settings_.catalogIndex = Selected(kCatalogCombo);
  FillBandList();
  UpdateOnlineControls();
}

void CTabCatalog1::ToggleFlag(bool& flag) {
  flag = !flag;
  ShowChecks();
  UpdateOnlineControls();
}

void CTabCatalog1::StoreSettings() {
  auto* servers = Item<CComboBox>(kServerCombo);
  settings_.catalogIndex = Selected(kCatalogCombo);
  settings_.vizierServer = servers->GetCurSel();
  settings_.vizierServerText =
      settings_.vizierServer < 0 ? "" : servers->GetLBText(settings_.vizierServer);
  settings_.bandIndex = Selected(kBandCombo);
  settings_.filterIndex = Selected(kFilterCombo);
  settings_.minMagnitude = ReadLeadingDouble(GetDlgItemText(kMinEdit));
  settings_.maxMagnitude = ReadLeadingDouble(GetDlgItemText(kMaxEdit));
  settings_.regionSize = GetDlgItemInt(kRegionEdit);
}
