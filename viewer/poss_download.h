#pragma once
// The download thread's work for one sky-survey request: the cut-out fetched into the data
// folder as "response_poss.xfits" and unpacked by varnu_unzip into "response_poss.fits". Every
// step and failure is one log line; the cancel flag ends the transfer and the helper. Blocks;
// run it on a worker thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

using PossLog = std::function<void(std::string text)>;

struct PossDownloadRequest {
  std::int32_t surveySource = 100;
  double ra = 0.0;  // degrees
  double dec = 0.0;
  std::string server;  // scheme and host, optionally a port; plain http only on loopback
  std::string dataFolder;
  std::string helperFolder;  // empty: GetExeFolder() + "/000_misc"
  int extractTimeoutMs = 60000;
};

inline constexpr const char* kPossResponseFile = "/response_poss.xfits";
inline constexpr const char* kPossImageFile = "/response_poss.fits";

// True when the unpacked image is ready to load.
bool DownloadPossImage(const PossDownloadRequest& request, const PossLog& log,
                       const std::atomic<bool>& cancel);

// The two steps of DownloadPossImage.
bool FetchPossResponse(const PossDownloadRequest& request, const PossLog& log,
                       const std::atomic<bool>& cancel);
bool ExtractPossResponse(const PossDownloadRequest& request, const PossLog& log,
                         const std::atomic<bool>& cancel);
