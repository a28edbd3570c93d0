#pragma once
// For the comparison-star windows' tests: the viewer open on a plate-solved night of a real
// star grid whose UCAC4 copy loads with the first frame.

#include <QTest>
#include <filesystem>

#include "astrometry/star_catalog_settings.h"
#include "tracker/eval_star_night.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace varnu::test {

struct CompStarNight : ViewerSession {
  explicit CompStarNight(int frames)
      : ViewerSession([frames](const std::string& folder) {
          std::filesystem::create_directories(folder + "/ucac4");
          auto files = WriteEvalStarNight(folder, frames, 0.0, folder + "/ucac4");
          StarCatalogSettings s;
          LoadStarCatalogSettings(s);
          s.autoLoad = true;
          SaveStarCatalogSettings(s);
          return files;
        }) {}
  // Until the catalog's load has ended with at least count photometry stars (its zones come in
  // one by one, each reordering the lists).
  bool WaitForCatalog(std::size_t count) {
    return QTest::qWaitFor(
        [&] {
          return !program.main.catalogThread.Busy() &&
                 program.main.starCatalog.photometryStars.size() >= count;
        },
        60000);
  }
};

}  // namespace varnu::test
