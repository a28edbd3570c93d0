#pragma once
// Settings of the unattended runs (the automatic run, and the runs batch mode and the monitor
// queue start), read from "unattended_runs.txt" in the data folder: one "key=value" a line, '#'
// starts a comment; a missing file or key keeps the default.

namespace review {

struct UnattendedRunSettings {
  // A run still going after this many seconds is ended and counts as failed.
  int runTimeLimitSeconds = 6 * 60 * 60;
  // An unknown fast track faster than this ("/min) is listed as a probable artificial satellite:
  // minor planets pass it only within a few lunar distances, satellites up to the geostationary
  // ones (about 900"/min against the stars) move faster.
  double probableSatelliteRate = 300.0;
};

// run_time_limit_seconds=N (a whole number above 0), probable_satellite_arcsec_per_min=R (a
// number above 0); another value is named on standard error.
UnattendedRunSettings LoadUnattendedRunSettings();

}  // namespace review
