// The shared chart skeleton as its comparison-star and standard-pair graphs use it.

#include "charts/ui/graph_ctrl_base.h"

#include <gtest/gtest.h>

#include <functional>

#include "charts/ui/graph_comp_star_ctrl.h"
#include "charts/ui/graph_std_pair_ctrl.h"
#include "tests/test_support.h"

namespace {

// A missing strip costs one box per window, however often it redraws; each redraw still tries
// the strip again, so a strip put back later is used.
TEST(GraphCtrlBaseUiTest, AMissingSymbolStripIsReportedOncePerWindow) {
  CGraphCompStarCtrl compStars[2];
  CGraphStdPairCtrl pairs[2];
  const struct {
    const char* name;
    std::function<std::string&(int)> strip;
    std::function<CGraphCtrlBase&(int)> graph;
  } cases[] = {
      {"comparison stars", [&](int k) -> std::string& { return compStars[k].symbolStrip; },
       [&](int k) -> CGraphCtrlBase& { return compStars[k]; }},
      {"standard pairs", [&](int k) -> std::string& { return pairs[k].symbolStrip; },
       [&](int k) -> CGraphCtrlBase& { return pairs[k]; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::MessageBoxRecorder boxes;
    for (int window = 0; window < 2; ++window) {
      const std::string kept = c.strip(window);
      c.strip(window) = "/img/no_such_symbols.png";
      for (int redraw = 0; redraw < 5; ++redraw) c.graph(window).Redraw();
      EXPECT_EQ(c.graph(window).symbols.Count(), 0);
      c.strip(window) = kept;
      c.graph(window).Redraw();
      EXPECT_EQ(c.graph(window).symbols.Count(), 64);
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const auto& box : boxes.boxes()) EXPECT_EQ(box.text, "Failed to load symbols1.png");
  }
}

}  // namespace
