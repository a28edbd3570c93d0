// The lightcurve plot's drawing objects when its symbol strips are missing.

#include "lightcurves/ui/lightcurve_ctrl.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// Each redraw tries the strips again, but a missing one costs one box per window.
TEST(LightcurveCtrlUiTest, AMissingSymbolStripIsReportedOncePerWindow) {
  const struct {
    const char* classic;
    const char* outline;
    const char* box;
  } cases[] = {
      {"/img/no_such_symbols.png", "/img/symbols2.png", "Failed to load symbols1.png"},
      {"/img/symbols1.png", "/img/no_such_symbols.png", "Failed to load symbols2.png"},
      {"/img/no_such_symbols.png", "/img/no_such_symbols.png", "Failed to load symbols1.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    varnu::test::MessageBoxRecorder boxes;
    CLightcurveCtrl plots[2];
    for (auto& plot : plots) {
      plot.classicStrip = c.classic;
      plot.outlineStrip = c.outline;
      for (int redraw = 0; redraw < 5; ++redraw) plot.Recreate();
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const auto& box : boxes.boxes()) EXPECT_EQ(box.text, c.box);
  }
}

}  // namespace
