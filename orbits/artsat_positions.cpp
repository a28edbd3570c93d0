#include "orbits/artsat_positions.h"

#include "foundation/ops_path.h"
#include "foundation/service_hosts.h"
#include "orbits/artsat_result_blocks.h"

bool ComputeArtSatPositions(ArtSatRequest& request, const ArtSatRunContext& context) {
  const auto log = [&](std::string text) {
    if (context.log) context.log(std::move(text), kComputeLogLevel);
  };
  ComputeRequestHeader header;
  if (!BuildArtSatRequestPackage(request, context.inputs, context.log, header, context.zip))
    return false;
  const std::string url =
      context.serviceUrl.empty() ? LoadServiceHosts().orbitService : context.serviceUrl;
  OnlineComputeClient client(url, context.log, context.polling, context.zip);
  if (!client.Run(header, context.inputs.observatory, kComputeLogFrontLevel)) return false;
  if (!ReadArtSatPositions(request, GetOpsPath("online_findorb_result.dat"))) {
    log("Failed to load artsat positions file.");
    return false;
  }
  log("ComputeArtSatPositions OK.");
  return true;
}
