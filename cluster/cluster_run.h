#pragma once
// A tracker run shared by the machines of a cluster list: the nodes' first "Ready", the
// dataset brought once to each host that lacks it, each machine's share of the motions, the
// progress polled, the detections collected. Every phase has its limit from the settings, and
// a node that fails is named in the run's error; a failure ends the run at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cluster/cluster_settings.h"
#include "cluster/node_client.h"
#include "imagemodel/detection_record.h"

constexpr int kDatasetUnknown = 100;
constexpr int kDatasetReady = 101;
constexpr int kDatasetUploading = 102;
constexpr int kDatasetUploadFailed = 103;
constexpr int kNodeStateUnknown = 100;
constexpr int kNodeDownloading = 6;

struct ClusterMember {
  std::string name;  // "Local machine" for the local entry
  bool local = false;
  double coefficient = 1.0;
  NodeAddress address;
};

struct ClusterRow {
  int datasetState = kDatasetUnknown;
  int nodeState = kNodeStateUnknown;
  int upload = 0;
  int progress = 0;
};
// The "Status" and "Dataset" texts of a row.
std::string NodeStateText(const ClusterRow& row);
std::string DatasetStateText(const ClusterRow& row);

struct ClusterRunInput {
  std::vector<ClusterMember> members;
  std::vector<UploadFile> files;       // the image set with each image's observation time
  std::vector<unsigned char> jobHead;  // the job record; shares and node index are filled in
  std::string datasetName;
  ClusterSettings settings;
  NodeClientOptions client;
  // The local entry's share (index, count, share table, stop): its detections, or nothing on
  // failure. stop turns true when the run has failed elsewhere: the share ends as soon as it can.
  std::function<std::optional<DetectionList>(int, int, const std::vector<std::uint16_t>&,
                                             const std::function<bool()>&)>
      localShare;
  std::function<void(std::size_t, const ClusterRow&)> rowChanged;
  std::function<bool()> cancelled;
};

struct ClusterRunResult {
  bool ok = false;
  std::string error;
  DetectionList detections;  // the local share's first, then each node's in list order
  std::int64_t bytesSent = 0;
};

ClusterRunResult RunCluster(const ClusterRunInput& input);

// "ds_%i%02i%02i_%02i%02i%02i" of the UTC time now.
std::string DatasetNameNow();
