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
     "Carlsberg Meridian Catalogue 15, observed with the Carlsberg Meridian Telescope on La "
     "Palma. About 121 million stars from declination -40 to +50 degrees, to r' magnitude 17. "
     "Good astrometry and r' photometry for fields inside its declination band.",
     &StarCatalogSettings::cmc15Path},
    {kCatalogApass, "APASS", 583, 1702, 1700, "tab_catalog_apass.txt",
     "AAVSO Photometric All-Sky Survey, data release 9. About 50 million stars from magnitude 7 "
     "to 17 in B, V, g', r' and i'. A photometry catalog: its positions are less precise than "
     "those of the astrometric catalogs.",
     &StarCatalogSettings::apassPath},
    {kCatalogUcac4, "UCAC4", 584, 1703, 1699, "tab_catalog_ucac4.txt",
     "Fourth U.S. Naval Observatory CCD Astrograph Catalog. About 113 million stars over the "
     "whole sky, to magnitude 16, with proper motions and APASS B, V, g', r' and i' "
     "magnitudes. Astrometry and photometry; also read through the online service.",
     &StarCatalogSettings::ucac4Path},
    {kCatalogGaiaDr2, "Gaia DR2", 585, 1200, 1698, "tab_catalog_gaia_dr2.txt",
     "Gaia Data Release 2 of the European Space Agency's Gaia mission. About 1.6 billion stars "
     "over the whole sky, to G magnitude 21, with proper motions for most of them. High "
     "precision astrometry; also read through the online service.",
     &StarCatalogSettings::gaiaDr2Path},
    {kCatalogGaiaEdr3, "Gaia EDR3", 593, 1706, 1707, "tab_catalog_gaia_edr3.txt",
     "Gaia Early Data Release 3 of the European Space Agency's Gaia mission. About 1.8 billion "
     "stars over the whole sky, to G magnitude 21, with better positions and proper motions "
     "than Gaia DR2. High precision astrometry.",
     &StarCatalogSettings::gaiaEdr3Path},
    {kCatalogAtlas, "ATLAS", 586, 1704, 1697, "tab_catalog_atlas.txt",
     "ATLAS All-Sky Stellar Reference Catalog (Refcat2), built from Gaia, Pan-STARRS, SkyMapper, "
     "APASS and other surveys. About 1 billion stars over the whole sky, to magnitude 19, with "
     "g, r, i and z magnitudes. High precision photometry.",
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
  const std::string note = LoadCatalogNoteFile(noteFolder_ + "/" + info_.noteFile);
  SetDlgItemText(info_.noteControl, note.empty() ? std::string(info_.about) : note);
  Item<CEdit>(info_.pathEdit)->LimitText(kPathChars - 1);
  SetWindowTextNarrow(GetDlgItem(info_.pathEdit), settings_.*info_.path);
  return true;
}

void CTabCatalogPath::StoreSettings() {
  settings_.*info_.path = GetWindowTextNarrow(GetDlgItem(info_.pathEdit), kPathChars);
}
