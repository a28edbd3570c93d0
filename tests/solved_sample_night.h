#pragma once
// A sample night already plate-solved, in a data folder of its own whose stored choices let a
// hidden tracker run search at the night's speeds with the catalog loaded automatically.

#include <optional>
#include <string>

#include "astrometry/star_catalog_settings.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/adaptive_tracker_config.h"

namespace varnu::test {

struct SolvedSampleNight {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  std::optional<SampleNight> night;
  std::string error;

  SolvedSampleNight() {
    SampleNightOptions options;
    options.withSolution = true;  // solved already: the windows need no service
    options.express = false;
    night = WriteSampleNight(dir.path() / "night", options, error);
    if (!night || !WriteSampleDataFolder(*night, options, error)) return;
    StarCatalogSettings catalog;
    LoadStarCatalogSettings(catalog);
    catalog.autoLoad = true;
    SaveStarCatalogSettings(catalog);
    AdaptiveTrackerSettings search;  // the stored choices of a hidden run: the night's movers
    search.LimitSpeed = 1;
    search.SpeedMin = options.speedStart;
    search.SpeedMax = options.speedStop;
    SaveAdaptiveTrackerConfig(search);
  }
};

}  // namespace varnu::test
