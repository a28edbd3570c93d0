#include "astrometry/ui/star_catalog_advanced_page.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 758;
constexpr int kThirdOrderCheck = 1867;
constexpr int kRemoveSolutionCheck = 1876;
constexpr int kRequireMinimumCheck = 1910;
constexpr int kMinimumEdit = 1327;
constexpr int kLocalSolutionCheck = 1911;
constexpr int kFallBackCheck = 1205;
constexpr int kZeroPointCheck = 1383;
constexpr int kDefaultMinimumStars = 5;

int CheckedWhenOff(std::int32_t field) {
  return field == 0 ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CTabCatalog8::CTabCatalog8(StarCatalogSettings& settings) : CTabCatalogPage(kTemplate, settings) {
  AddCommandHandler(kThirdOrderCheck, [this] { Toggle(settings_.noThirdOrderSolutions); });
  AddCommandHandler(kRemoveSolutionCheck, [this] { Toggle(settings_.keepSolutionWhenModified); });
  AddCommandHandler(kRequireMinimumCheck, [this] { Toggle(settings_.noMinimumStarCount); });
  AddCommandHandler(kLocalSolutionCheck, [this] { Toggle(settings_.noLocalFitAstrometry); });
  AddCommandHandler(kFallBackCheck, [this] { Toggle(settings_.noGlobalFallback); });
  AddCommandHandler(kZeroPointCheck, [this] { Toggle(settings_.zeroPointsFromGlobalSolution); });
}

bool CTabCatalog8::OnInitDialog() {
  CTabCatalogPage::OnInitDialog();
  if (settings_.minimumStarCount == 0) settings_.minimumStarCount = kDefaultMinimumStars;
  SetDlgItemInt(kMinimumEdit, settings_.minimumStarCount);
  ShowChecks();
  return true;
}

void CTabCatalog8::ShowChecks() {
  CheckDlgButton(kThirdOrderCheck, CheckedWhenOff(settings_.noThirdOrderSolutions));
  CheckDlgButton(kRemoveSolutionCheck, CheckedWhenOff(settings_.keepSolutionWhenModified));
  CheckDlgButton(kRequireMinimumCheck, CheckedWhenOff(settings_.noMinimumStarCount));
  CheckDlgButton(kLocalSolutionCheck, CheckedWhenOff(settings_.noLocalFitAstrometry));
  CheckDlgButton(kFallBackCheck, CheckedWhenOff(settings_.noGlobalFallback));
  CheckDlgButton(kZeroPointCheck,
                 settings_.zeroPointsFromGlobalSolution ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kFallBackCheck)->EnableWindow(IsDlgButtonChecked(kLocalSolutionCheck) == BST_CHECKED);
}

void CTabCatalog8::StoreSettings() {
  settings_.minimumStarCount = GetDlgItemInt(kMinimumEdit);
}
