// The six catalog pages of the star catalog settings: the path of the local copy, the facts of
// the catalog and its note.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

struct CatalogPage {
  int id;
  const char* tab;
  int pathEdit;
  int noteControl;
  const char *catalog, *stars, *coverage, *limit, *useCase;
};

DialogTemplate MakeCatalogPage(const CatalogPage& p) {
  DialogTemplate t{p.id, p.tab, 660, 450, DS_CHILD | DS_NOCAPTION, {}};
  auto add = [&t](ControlKind kind, int id, const char* text, Rect r, unsigned style = 0) {
    t.controls.push_back({kind, id, text, r, style});
  };
  add(ControlKind::Group, -1, "Path to Local Copy (for offline access)", At(10, 8, 640, 70));
  add(ControlKind::Edit, p.pathEdit, "", At(22, 36, 500, 26));
  add(ControlKind::Button, 1133, "Browse...", At(532, 35, 106, 28));
  const std::pair<const char*, const char*> facts[] = {{"Catalog:", p.catalog},
                                                       {"Star count:", p.stars},
                                                       {"Coverage:", p.coverage},
                                                       {"Magnitude Limit:", p.limit},
                                                       {"Use case:", p.useCase}};
  int y = 92;
  for (const auto& [label, value] : facts) {
    add(ControlKind::Static, -1, label, At(22, y, 150, 22));
    add(ControlKind::Static, -1, value, At(180, y, 460, 22));
    y += 26;
  }
  add(ControlKind::Group, -1, "About this catalog", At(10, y + 6, 640, 440 - y - 6));
  add(ControlKind::RichEdit, p.noteControl, "", At(22, y + 32, 616, 440 - y - 44),
      CS_MULTILINE | CS_READONLY | CS_VSCROLL);
  return t;
}

const DialogTemplate& Page(int index) {
  static const CatalogPage pages[] = {
      {105, "CMC15", 1701, 1376, "CMC15", "121 million", "-40 to +50 degrees in declination", "17",
       "Astrometry and photometry"},
      {583, "APASS", 1702, 1700, "APASS DR-9", "50 million", "-87 to +87 degrees in declination",
       "17", "Photometry"},
      {584, "UCAC4", 1703, 1699, "UCAC4", "113 million", "-90 to +90 degrees in declination", "16",
       "Astrometry and photometry"},
      {585, "Gaia DR2", 1200, 1698, "Gaia DR2", "1.6 billion", "-90 to +90 degrees in declination",
       "21", "High precision astrometry"},
      {593, "Gaia EDR3", 1706, 1707, "Gaia EDR3", "1.8 billion",
       "-90 to +90 degrees in declination", "21", "High precision astrometry"},
      {586, "ATLAS", 1704, 1697, "ATLAS", "1 billion", "-90 to +90 degrees in declination", "19",
       "High precision photometry"},
  };
  static const std::vector<DialogTemplate> templates = [] {
    std::vector<DialogTemplate> all;
    for (const CatalogPage& p : pages) all.push_back(MakeCatalogPage(p));
    return all;
  }();
  return templates[index];
}

}  // namespace

const DialogTemplate& StarCatalogCmc15() {
  return Page(0);
}
const DialogTemplate& StarCatalogApass() {
  return Page(1);
}
const DialogTemplate& StarCatalogUcac4() {
  return Page(2);
}
const DialogTemplate& StarCatalogGaiaDr2() {
  return Page(3);
}
const DialogTemplate& StarCatalogGaiaEdr3() {
  return Page(4);
}
const DialogTemplate& StarCatalogAtlas() {
  return Page(5);
}

}  // namespace resources::dialogs
