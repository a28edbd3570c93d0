#include "orbits/apply_object_flow.h"

#include "foundation/paths.h"
#include "orbits/compute_request.h"
#include "orbits/find_orb_config.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kSpecifyPath =
    "Please specify path to Find_Orb executable in Settings->Find_Orb";

void ErrorBox(std::string_view text) {
  platform::MessageBox({}, text, "Error");
}

// The legacy executable; nothing after a box.
std::optional<std::string> LegacyExecutable() {
  FindOrbConfig config;
  if (!LoadFindOrbConfig(config, kSpecifyPath, true)) return std::nullopt;
  if (config.legacyPath.empty()) {
    ErrorBox(kSpecifyPath);
    return std::nullopt;
  }
  return config.legacyPath;
}

void ShowValues(const ApplyObjectLinks& links, const EphemerisValues& values) {
  if (links.show) links.show(values);
}

}  // namespace

void ApplyObject(const ApplyObjectLinks& links) {
  const std::optional<ApplyObjectChoice> choice = links.choose ? links.choose() : std::nullopt;
  if (!choice) return;
  const bool fromObject = choice->source == kApplyFromObject && choice->object;
  if (choice->source != kApplyFromObservations && !fromObject) {
    ErrorBox("ApplyObject: Invalid object returned");
    return;
  }
  if (IsFindOrbLegacyMode()) {
    if (fromObject) return ApplyObjectLegacy(links, *choice->object);
    if (links.openInstanceWindow) links.openInstanceWindow();
    return;
  }
  if (!fromObject) {
    platform::MessageBox({},
                         "Please choose Ephemeris->Attach to Image Viewer\r\nfrom the desired "
                         "Orbit window",
                         "Info");
    return;
  }
  ApplyObjectInformation(links, *choice->object);
}

void ApplyObjectInformation(const ApplyObjectLinks& links, const OrbitRecord& object) {
  if (IsFindOrbLegacyMode()) return ApplyObjectLegacy(links, object);
  auto target = std::make_unique<TargetElements>();
  OrbitRecordToTargetElements(*target, object);
  target->kind = kTargetViewer;
  if (links.startOnline) links.startOnline(std::move(target));
}

std::optional<double> ApplyObjectTimes(const ApplyObjectLinks& links) {
  const std::optional<std::vector<ApplyObjectFrame>> frames =
      links.frames ? links.frames()
                   : std::optional<std::vector<ApplyObjectFrame>>{std::vector<ApplyObjectFrame>{}};
  if (!frames) {
    ErrorBox("Reference image is NULL");
    return std::nullopt;
  }
  std::string error;
  const Observatory* observatory = links.observatory ? links.observatory() : nullptr;
  const bool stacked = links.stackedSet && links.stackedSet();
  const std::optional<double> jd = ApplyObjectTime(*frames, observatory, stacked, error);
  if (!jd) ErrorBox(error);
  return jd;
}

void ApplyObjectLegacy(const ApplyObjectLinks& links, const OrbitRecord& object) {
  const std::optional<std::string> executable = LegacyExecutable();
  const std::optional<double> jd = executable ? ApplyObjectTimes(links) : std::nullopt;
  if (!jd) {
    ErrorBox("ApplyObject: Unable to generate Find_Orb request files");
    return;
  }
  ApplyObjectLegacyJob job;
  job.executable = *executable;
  job.object = object;
  job.julianDate = *jd;
  job.observatory = links.observatory ? links.observatory() : nullptr;
  job.limitMs = links.limitMs;
  const ApplyObjectOutcome outcome = RunApplyObjectLegacy(job);
  if (!outcome.values) {
    ErrorBox(outcome.error);
    return;
  }
  ShowValues(links, *outcome.values);
  if (links.raiseOverlaySettings) links.raiseOverlaySettings();
  if (links.status) links.status("Ready");
}

void ApplyObjectEphemerisFile(const ApplyObjectLinks& links, std::string_view path) {
  const ApplyObjectOutcome outcome = ReadApplyObjectEphemerisFile(path);
  if (!outcome.values) {
    ErrorBox(outcome.error);
    return;
  }
  ShowValues(links, *outcome.values);
}
