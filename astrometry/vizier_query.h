#pragma once
// The query of the VizieR service: one POST to a server of the list (a setting, nine entries)
// whose tab-separated reply is kept in vizier_results.txt in the data folder. The query runs on
// the catalog worker thread and drives the main dialog's VizieR progress window.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StarCatalogSettings;
class StarCatalog;
class RunStatusPort;

// wParam 0 and lParam 1 opens the window, lParam 0 closes it; wParam 1 shows the text and
// answers nonzero when the window is gone or was cancelled.
constexpr unsigned MSG_VIZIER_PROGRESS = 32795;

inline constexpr int kVizierServerCount = 9;

// The longest reply kept (a deep field of Gaia is some tens of MB) and the longest line read from
// it (a row has at most 11 columns of 255 characters).
inline constexpr std::uint64_t kVizierReplyMaxBytes = std::uint64_t{64} << 20;
inline constexpr std::size_t kVizierLineMaxBytes = 4096;
struct VizierLimits {
  std::uint64_t replyBytes = kVizierReplyMaxBytes;
  std::size_t lineBytes = kVizierLineMaxBytes;
};

// The host name of a server index; "Unknown" for any other index.
std::string GetVizierServerName(int index);
// The server as the setting gives it (a host name, or scheme, host and port); "Unknown" for an
// index outside the list.
std::string GetVizierServerAddress(int index);

// The request body for the settings' catalog (3 Gaia DR2, otherwise UCAC4), a line each.
std::string VizierRequestBody(const StarCatalogSettings& settings, double ra, double dec,
                              int radiusArcmin);

// The data folder's vizier_results.txt.
std::string VizierResultsPath();

// One query: the body goes to the server's /viz-bin/asu-tsv and the reply into fileName in the
// data folder (replaced only when the whole reply arrived). Failures are shown through the run's
// status; a cancelled download (the progress window or the flag) fails without a text.
struct VizierPost {
  RunStatusPort* status = nullptr;
  std::string server;
  std::string body;
  std::string fileName;
  std::uint64_t maxReplyBytes = kVizierReplyMaxBytes;
  const std::atomic<bool>* cancel = nullptr;
  // When set, a reply that breaks off puts the system's text in the progress log and shows
  // this text captioned "Error" instead.
  std::string readFailureText;
};
bool PostVizierQuery(const VizierPost& post);

// Sends the request for the stars within radiusArcmin of (ra, dec) and writes the reply into
// the results file (replaced only when the whole reply arrived). Failures are shown through the
// main dialog; a cancelled download fails without a text. A reply longer than maxReplyBytes
// stops the download.
bool QueryVizier(const StarCatalog& catalog, std::string_view server, double ra, double dec,
                 int radiusArcmin, std::uint64_t maxReplyBytes = kVizierReplyMaxBytes);
