#pragma once
// Settings of the cluster, in "cluster_settings.txt" of the data folder (name=value lines):
// where a node listens, who may control it and how long each exchange may take.

#include <cstdint>
#include <string>
#include <vector>

struct ClusterSettings {
  std::string bindAddress = "127.0.0.1";
  // Dotted addresses that may connect to a node; "*" admits any.
  std::vector<std::string> allowedControllers{"127.0.0.1"};
  int exchangeTimeoutSeconds = 30;  // idle limit of one exchange, both ends
  int challengeTimeoutSeconds = 5;  // a node's limit for the key challenge of a connection
  int startTimeoutSeconds = 120;    // the nodes' first "Ready"
  int uploadTimeoutSeconds = 900;   // the distribution of a dataset
  int computeTimeoutSeconds = 7200;
  std::int64_t maxUploadFileBytes = 2147483647;
  // What a node holds of the requests being received on all its connections at once.
  std::int64_t maxBytesInFlight = 3LL << 30;

  bool AllowsController(const std::string& address) const;
};

// Defaults for a missing file or key; an unreadable value keeps its default.
ClusterSettings LoadClusterSettings();
ClusterSettings ParseClusterSettings(const std::string& text);
std::string ClusterSettingsPath();
