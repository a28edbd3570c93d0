#include "review/artsat_match_program.h"

#include <vector>

#include "astrometry/frame_geometry.h"
#include "foundation/binary_io.h"
#include "foundation/run_status_port.h"
#include "imagemodel/image_ephemerides.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"
#include "orbits/artsat_positions.h"
#include "platform/cpu_count.h"
#include "reports/observatory_port.h"
#include "satellites/tle_store.h"

namespace review {

namespace {

std::vector<double> FrameMidTimes(const RunFramesPort& frames, const ObservatoryPort& observatory) {
  const EphemerisTiming timing{observatory.ActiveTiming(), observatory.IsStackedSet()};
  std::vector<double> times;
  for (const auto& frame : frames.RunFrames())
    times.push_back(EntryMidTime(frame->obsTime(), frame->exposure(), timing));
  return times;
}

// The TLE propagator's entries marked for the match, as WriteCustomMatchTLEs leaves them.
std::string CustomMatchTles() {
  const auto bytes = ReadWholeFile(WriteCustomMatchTLEs(), kMaxRequestUploadBytes);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

SatObserver ObservatorySite(const Observatory& o) {
  return {o.lonHemisphere == 1 ? -o.longitude : o.longitude,
          o.latHemisphere == 1 ? -o.latitude : o.latitude, o.height};
}

std::function<bool(ArtSatRequest&, std::string&)> OnlineRequest(
    const RunFramesPort& frames, const ObservatoryPort& site, const RunStatusPort& status,
    const FixedObservation& fixed, const std::array<bool, 3>& sources) {
  ArtSatRunContext run;
  run.inputs.sources = sources;
  std::optional<Observatory> observatory;
  if (const Observatory* active = site.ActiveObservatory()) observatory = *active;
  if (fixed.active)
    run.inputs.ownSite =
        OwnObserverSite{fixed.observer.latitude, fixed.observer.longitude, fixed.observer.height};
  run.log = [&status](std::string text, int level) {
    SendProgressLog(status, std::move(text), level);
  };
  double ra = fixed.ra1, dec = fixed.dec1;
  if (!fixed.active) {
    const ImgFrame* first = frames.FirstFrame();
    const std::optional<SkyPosition> centre = first ? GetImageCenterRADec(*first) : std::nullopt;
    ra = centre ? centre->ra : 0.0;
    dec = centre ? centre->dec : 0.0;
  }
  return [run, observatory, ra, dec](ArtSatRequest& request, std::string& failure) mutable {
    run.inputs.observatory = observatory ? &*observatory : nullptr;
    if (run.inputs.sources[0]) run.inputs.propagatorTles = CustomMatchTles();
    request.ra = ra;
    request.dec = dec;
    // The run's last line says why it ended.
    std::string last = "the request could not be sent";
    ArtSatRunContext logged = run;
    logged.log = [&last, log = run.log](std::string text, int level) {
      last = text;
      log(std::move(text), level);
    };
    if (ComputeArtSatPositions(request, logged)) return true;
    failure = last;
    return false;
  };
}

}  // namespace

ArtSatTolerances ArtSatTolerancesOf(const ArtSatMatchSettings& s) {
  return {s.spaceTrackMaxCrossTrack, s.spaceTrackMaxAlongTrack, s.spaceTrackMaxSpeedRatio,
          s.spaceTrackMaxDeltaPa,    s.otherMaxCrossTrack,      s.otherMaxAlongTrack,
          s.otherMaxSpeedRatio,      s.otherMaxDeltaPa,         s.manualMaxSpeedRatio,
          s.manualMaxDeltaPa};
}

ArtSatMatchContext ProgramArtSatContext(const RunFramesPort& frames,
                                        const ObservatoryPort& observatory,
                                        const RunStatusPort& status, const FixedObservation& fixed,
                                        const ArtSatMatchSettings& settings) {
  ArtSatMatchContext context;
  context.tolerances = ArtSatTolerancesOf(settings);
  const std::array<bool, 3> sources = {settings.useTlePropagator != 0, settings.useSpaceTrack != 0,
                                       settings.useTavrel != 0};
  context.processors = platform::UsableCpuCount();
  context.log = [&status](std::string text) { SendProgressLog(status, std::move(text)); };
  context.computePositions = OnlineRequest(frames, observatory, status, fixed, sources);
  const std::vector<double> midTimes = FrameMidTimes(frames, observatory);
  const std::optional<double> middle =
      midTimes.empty() ? std::nullopt : std::optional(midTimes[midTimes.size() / 2]);
  if (fixed.active) {
    context.referenceTime = context.matchTime = fixed.time1;
    context.observer = fixed.observer;
    context.trackTime = [t = fixed.time1](const FastTrackRecord&) { return t; };
    return context;
  }
  if (const Observatory* active = observatory.ActiveObservatory()) {
    context.referenceTime = middle;
    context.observer = ObservatorySite(*active);
  } else {
    context.missingReferenceText = "Please specify observatory settings.";
  }
  context.matchTime = middle.value_or(0.0);
  context.trackTime = [midTimes, fallback = context.matchTime](const FastTrackRecord& track) {
    const std::int32_t image = track.HitImage[0];
    if (image < 0 || static_cast<std::size_t>(image) >= midTimes.size()) return fallback;
    return midTimes[static_cast<std::size_t>(image)];
  };
  return context;
}

}  // namespace review
