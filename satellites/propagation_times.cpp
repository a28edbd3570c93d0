#include "satellites/propagation_times.h"

#include <cmath>
#include <ctime>

#include "foundation/printf_text.h"
#include "imagemodel/image_ephemerides.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "reports/observatory_port.h"
#include "tools/date_time_text.h"

namespace {

constexpr double kFastFollowSpan = 600.0;

void Log(const DatasetTimeSource& source, std::string text) {
  if (source.log) source.log(std::move(text));
}

void Box(const DatasetTimeSource& source, std::string_view text) {
  if (source.errorBox) source.errorBox(text);
}

double NowSeconds() {
  return static_cast<double>(std::time(nullptr));
}

}  // namespace

DatasetTimeSource MainDatasetTimeSource(const ObservatoryPort& observatory,
                                        const RunFramesPort& frames, const RunStatusPort& status) {
  DatasetTimeSource source;
  source.observatoryActive = observatory.ActiveObservatory() != nullptr;
  source.imageTimes = [&observatory, &frames] {
    std::vector<double> times;
    if (!frames.RunImageSet()) return times;
    const EphemerisTiming timing{observatory.ActiveTiming(), observatory.IsStackedSet()};
    for (const RunImageEntry& entry : frames.RunImageSet()->RunEntries())
      times.push_back(EntryMidTime(entry.obsTime, entry.exposure, timing));
    return times;
  };
  source.log = [&status](std::string text) { SendProgressLog(status, std::move(text)); };
  source.errorBox = [](std::string_view text) {
    platform::MessageBox({}, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
  };
  return source;
}

bool CollectDatasetTimes(ArtSatRequest& request, const DatasetTimeSource& source) {
  if (!source.observatoryActive) {
    Log(source, "Please specify observatory settings.");
    return false;
  }
  std::vector<double> times = source.imageTimes ? source.imageTimes() : std::vector<double>{};
  const int n = static_cast<int>(times.size());
  if (n > kMaxDatasetTimes) {
    Box(source,
        PrintfText("Cannot propagate more than %i dates (have %i images)", kMaxDatasetTimes, n));
    return false;
  }
  if (n < 1) {
    Box(source, "Please add at least one image to the dataset.");
    return false;
  }
  request.times = std::move(times);
  return true;
}

double PropagatorStepSeconds(int stepCode, int plannerStepMinutes) {
  switch (stepCode) {
    case 101:
      return 1.0;
    case 102:
      return 5.0;
    case 103:
      return 60.0;
    case 104:
      return 600.0;
    case 105:
      return 3600.0;
    default:
      return plannerStepMinutes * 60.0;
  }
}

std::vector<double> PlannerRunTimes(const PlannerTimeInputs& inputs) {
  double start = inputs.start, stop = inputs.stop;
  double step = PropagatorStepSeconds(inputs.stepCode, inputs.plannerStepMinutes);
  if (inputs.fastFollow) {
    start = std::floor(inputs.now);
    stop = start + kFastFollowSpan;
    step = 1.0;
  }
  if (inputs.fixedTimes) return {inputs.fixedTimes->begin(), inputs.fixedTimes->end()};
  std::vector<double> times;
  for (double t = start;; t += step) {
    times.push_back(t);
    if (t > stop || times.size() > kMaxPlannerSteps) break;
  }
  return times;
}

void SetRequestTimeFromPlot(ArtSatRequest& request, const PlotStartSource& plot) {
  const double now = NowSeconds();
  request.times = {now};
  const std::optional<PlotStartParameters> start = plot ? plot() : std::nullopt;
  if (!start || start->currentTime) return;
  double parsed = 0.0;
  if (IsValidDateTimeText(start->startDate) && ParseDateTimeText(start->startDate, parsed))
    request.times[0] = parsed;
}
