#include "astrometry/align2_engine.h"

Align2Engine::Align2Engine(CSkyloomDlg& main) : owner(main) {}

bool Align2(Align2Engine&) {
  return false;
}

std::vector<std::int32_t> Align2DownsampleOrder(std::int32_t, std::int32_t, std::int32_t) {
  return {1};
}

void ThinPolygons(std::vector<StarPolygon>&, std::size_t) {}
