#include "astrometry/ui/star_catalog_path_page.h"

#include <fstream>
#include <iterator>

#include "astrometry/catalog_star.h"
#include "foundation/paths.h"
#include "foundation/ui/file_choosers.h"

using namespace platform::ui;

namespace {

constexpr int kBrowseButton = 1133;
constexpr int kPathChars = 4096;  // with the terminating NUL of the record

const CatalogPageInfo kPages[] = {
    {kCatalogCmc15, "CMC15", 105, 1701, 1376, "tab_catalog_cmc15.txt",
     &StarCatalogSettings::cmc15Path},
    {kCatalogApass, "APASS", 583, 1702, 1700, "tab_catalog_apass.txt",
     &StarCatalogSettings::apassPath},
    {kCatalogUcac4, "UCAC4", 584, 1703, 1699, "tab_catalog_ucac4.txt",
     &StarCatalogSettings::ucac4Path},
    {kCatalogGaiaDr2, "Gaia DR2", 585, 1200, 1698, "tab_catalog_gaia_dr2.txt",
     &StarCatalogSettings::gaiaDr2Path},
    {kCatalogGaiaEdr3, "Gaia EDR3", 593, 1706, 1707, "tab_catalog_gaia_edr3.txt",
     &StarCatalogSettings::gaiaEdr3Path},
    {kCatalogAtlas, "ATLAS", 586, 1704, 1697, "tab_catalog_atlas.txt",
     &StarCatalogSettings::atlasPath},
};

// The whole file; empty when it cannot be read.
std::string LoadCatalogNoteFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace

std::span<const CatalogPageInfo> CatalogPages() {
  return kPages;
}

const CatalogPageInfo* CatalogPageOf(int catalogIndex) {
  for (const CatalogPageInfo& p : kPages)
    if (p.catalogIndex == catalogIndex) return &p;
  return nullptr;
}

bool CatalogHasOnlineAccess(int catalogIndex) {
  return catalogIndex == kCatalogUcac4 || catalogIndex == kCatalogGaiaDr2;
}

CTabCatalogPath::CTabCatalogPath(const CatalogPageInfo& info, StarCatalogSettings& settings,
                                 const StarCatalogPageLinks& links)
    : CTabCatalogPage(info.templateId, settings),
      info_(info),
      noteFolder_(links.noteFolder.empty() ? GetExeFolder() + "/000_misc" : links.noteFolder) {
  AddCommandHandler(kBrowseButton,
                    [this] { BrowseForFolder(GetDlgItem(info_.pathEdit), nullptr); });
}

bool CTabCatalogPath::OnInitDialog() {
  CTabCatalogPage::OnInitDialog();
  SetDlgItemText(info_.noteControl, LoadCatalogNoteFile(noteFolder_ + "/" + info_.noteFile));
  Item<CEdit>(info_.pathEdit)->LimitText(kPathChars - 1);
  SetWindowTextNarrow(GetDlgItem(info_.pathEdit), settings_.*info_.path);
  return true;
}

void CTabCatalogPath::StoreSettings() {
  settings_.*info_.path = GetWindowTextNarrow(GetDlgItem(info_.pathEdit), kPathChars);
}
