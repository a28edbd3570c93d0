#pragma once
// For the catalog loader tests: a holder of the run's ports (the ports' double unless named)
// with a first frame that carries a TAN plate solution in memory, the catalog, its query and the
// message boxes shown.

#include <memory>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "imagemodel/img_frame.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"

namespace varnu::test {

template <class Holder>
struct CatalogTestFrameOf {
  ScopedDataDir data;
  Holder main;
  StarCatalog catalog{&main, &main};
  MessageBoxRecorder boxes;
  CatalogQuery query;

  // The first frame: width x height pixels of scale degrees centred on (ra, dec), north up;
  // the query asks for fieldSize degrees around the centre in [9, 20].
  CatalogTestFrameOf(double ra, double dec, int width = 600, int height = 400,
                     double scale = 0.0005, double fieldSize = 0.5) {
    auto frame = std::make_unique<ImgFrame>();
    frame->SetSize(width, height);
    WCSSolution& s = frame->plateSolution();
    s.kind = 1;
    s.CRVAL1 = ra;
    s.CRVAL2 = dec;
    s.CRPIX1 = width / 2.0;
    s.CRPIX2 = height / 2.0;
    s.CD1_1 = -scale;
    s.CD2_2 = scale;
    s.ComputeCdInverse();
    frame->SetPlateSolutionValid(true);
    main.runFrames.push_back(std::move(frame));
    query = {main.FirstFrame(), ra, dec, fieldSize, 0.0, 9.0, 20.0};
  }
  const WCSSolution& solution() const { return main.FirstFrame()->plateSolution(); }
  SkyPosition Sky(double x, double y) const { return solution().PixelToSky(x, y); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.text);
    return texts;
  }
};

using CatalogTestFrame = CatalogTestFrameOf<RunPortsDouble>;

}  // namespace varnu::test
