#include "orbits/artsat_positions.h"

#include "foundation/ops_path.h"
#include "foundation/service_hosts.h"
#include "orbits/artsat_result_blocks.h"
#include "orbits/result_file_reader.h"

bool ComputeArtSatPositions(ArtSatRequest& request, const ArtSatRunContext& context) {
  const auto log = [&](std::string text) {
    if (context.log) context.log(std::move(text), kComputeLogLevel);
  };
  ComputeRequestHeader header;
  if (!BuildArtSatRequestPackage(request, context.inputs, context.log, header, context.zip))
    return false;
  const std::string url =
      context.serviceUrl.empty() ? LoadServiceHosts().orbitService : context.serviceUrl;
  const std::string result = GetOpsPath(kResultFileName);
  DiscardResultFile(result);
  OnlineComputeClient client(url, context.log, context.polling, context.zip);
  if (!client.Run(header, context.inputs.observatory, kComputeLogFrontLevel)) return false;
  if (request.kind == kArtSatKindHeatmap) {
    if (!ReadArtSatHeatmap(request, result)) {
      log("Failed to load artsat heatmap file.");
      return false;
    }
  } else if (!ReadArtSatPositions(request, result)) {
    log("Failed to load artsat positions file.");
    return false;
  }
  log("ComputeArtSatPositions OK.");
  return true;
}
