#include "satellites/sat_list_commands.h"

namespace {

struct Attachment {
  int command;
  int target;  // 0: the satellite plot, no propagation run
  const char* failure;
};

constexpr Attachment kAttachments[] = {
    {kSatListAttachToDataset, kPropagateToDataset, "Failed to save ArtSat to custom file (1)"},
    {kSatListAttachToPlanner, kPropagateToPlanner, "Failed to save ArtSat to custom file (2)"},
    {kSatListAttachToViewer, 0, "Failed to save ArtSat to custom file (3)"},
};

}  // namespace

std::optional<std::string> HandSatListToPropagator(int command,
                                                   std::span<const SatEntry* const> selected,
                                                   TlePropagatorPort& port,
                                                   const std::function<void()>& startViewerQuery) {
  if (selected.empty()) return std::nullopt;
  if (command == kSatListAddToPropagator) {
    for (const SatEntry* entry : selected) port.AddTLE(entry);
    port.RedrawList();
    return std::nullopt;
  }
  for (const Attachment& a : kAttachments) {
    if (a.command != command) continue;
    if (!port.WriteRequestTle(*selected.front())) return a.failure;
    if (a.target != 0)
      port.StartPropagation(a.target, false);
    else if (startViewerQuery)
      startViewerQuery();
  }
  return std::nullopt;
}
