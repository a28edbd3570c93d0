/*
 * Builds request packages in one sequence: derive names and times, write the part files, pack
 * them, then fill the header. PackageSteps does the writing and packing with the caller's context,
 * and its steps log a failure and return false, so a builder stops at the first one. The header is
 * assigned after packing succeeds and stays untouched otherwise. The work folder is made by the
 * first write step, so that step has to stay ahead of the others.
 */
#include "orbits/compute_request_package.h"

#include <string>
#include <string_view>

#include "foundation/ops_path.h"
#include "orbits/requested_object.h"
#include "platform/message_box.h"

namespace {

constexpr std::string_view kObserverInfo = "observer-info.txt";
constexpr std::string_view kRequestedJd = "requested-jd.txt";
constexpr std::string_view kRequestedObjects = "requested-objects.dat";

class PackageSteps {
 public:
  explicit PackageSteps(const RequestPackageContext& context) : context_(context) {}

  // Returns false whether or not a log is set, so callers can write ok || Fail(...).
  bool Fail(std::string text) const {
    if (context_.log) context_.log(std::move(text), kComputeLogLevel);
    return false;
  }
  bool Step(bool ok, std::string_view failure) const { return ok || Fail(std::string(failure)); }
  bool ObserverInfo() const {
    const auto text = ObserverInfoText(context_.observatory, context_.ownSite, false);
    if (!text)
      platform::MessageBox({}, "Please specify Observatory information\r\nSettings->Observatory",
                           "Error");
    // A missing site shows the box and still comes through here, so it is logged as well. The
    // folder is made before text is tested.
    return Step(CreateComputeWorkFolder() && text && WriteOpsText(kObserverInfo, *text),
                "Unable to create file for observer info");
  }
  bool Times(std::span<const double> julianDates) const {
    // Refusing an empty list here is what lets the ephemeris builder take times.front() later.
    return Step(!julianDates.empty() && WriteOpsText(kRequestedJd, JulianDatesText(julianDates)),
                "Unable to create file of requested JD");
  }
  bool Objects(std::span<const RequestedObject> objects) const {
    return Step(
        !objects.empty() && WriteOpsFile(kRequestedObjects, EncodeRequestedObjects(objects)),
        "Unable to create file of requested objects");
  }
  bool Pack(std::span<const std::string_view> names, std::int32_t kind) const {
    // Adapts the log with a level to the one-argument callback; it captures this, which outlives
    // the PackRequestFiles call.
    const auto zipLog = [this](std::string text) {
      if (context_.log) context_.log(std::move(text), kComputeLogLevel);
    };
    std::string failure = PackRequestFiles(names, kind, zipLog, context_.zip);
    return failure.empty() || Fail(std::move(failure));
  }

 private:
  const RequestPackageContext& context_;
};

}  // namespace

std::vector<double> TargetRequestTimes(const TargetElements& target,
                                       const EphemerisTimeSources& sources) {
  switch (target.kind) {
    case kTargetImageSet:
      return DatasetRequestTimes(sources.imageTimes);
    case kTargetPlanner:
      // Rows that are set win over start, stop and step even when empty, and an empty list then
      // fails in Times.
      if (sources.plannerRows) return *sources.plannerRows;
      return PlannerRequestTimes(target.start, target.stop, target.step);
    case kTargetViewer:
      return sources.viewerJulianDates;
    default:
      return {};
  }
}

bool BuildOrbitRequestPackage(ComputeRequest& request, ObservationCopyCounter& counter,
                              const RequestPackageContext& context, ComputeRequestHeader& header) {
  const PackageSteps steps(context);
  // A request with a number is read from its kept copy, so its original file may be gone.
  const std::string source = request.sequenceNumber == -1
                                 ? request.observationFile
                                 : GetOpsPath(ObservationCopyName(request.sequenceNumber));
  // A file without observations does not stop the build: the header then carries "astrometry" and
  // date 0.0.
  const FirstObservation first = ReadFirstObservationName(source);
  if (!steps.ObserverInfo()) return false;
  if (!steps.Step(WriteOpsFile("toggled-indices.dat", ToggledIndicesBytes(request.toggles)),
                  "Unable to create file of toggle observations"))
    return false;
  if (!steps.Step(CopyRequestObservations(request, counter),
                  "Unable to create concat file of requested objects"))
    return false;
  // Named after the copy step, which may have just replaced -1 with a number. The string must
  // outlive names, which holds a view of it.
  const std::string copy = ObservationCopyName(request.sequenceNumber);
  const std::string_view names[] = {kObserverInfo, "toggled-indices.dat", copy};
  if (!steps.Pack(names, kOrbitRequestKind)) return false;
  header = {first.name, 1, 0, first.julianDate, kOrbitRequestKind};
  return true;
}

bool BuildEphemerisRequestPackage(const TargetElements& target,
                                  const RequestPackageContext& context,
                                  ComputeRequestHeader& header) {
  const PackageSteps steps(context);
  const std::vector<double> times = TargetRequestTimes(target, context.times);
  const RequestedObjects objects = TargetElementsToRequestedObject(target);
  // ObserverInfo goes first because it creates the folder; the chain stops at the first failure,
  // so one message is logged.
  if (!steps.ObserverInfo() || !steps.Times(times) || !steps.Objects(objects.objects)) return false;
  const std::string_view names[] = {kObserverInfo, kRequestedJd, kRequestedObjects};
  if (!steps.Pack(names, target.kind)) return false;
  header = {objects.objectName, 1, static_cast<std::int32_t>(times.size()), times.front(),
            target.kind};
  return true;
}

bool BuildPhotometryRequestPackage(TargetElements& target, const RequestPackageContext& context,
                                   ComputeRequestHeader& header) {
  const PackageSteps steps(context);
  const PhotometryRequest photometry = PhotometryRequestBytes(target.photometrySets);
  // The sets are encoded above before being dropped here, and they are gone even if a later step
  // fails.
  target.photometrySets.clear();
  const RequestedObjects objects = TargetElementsToRequestedObject(target);
  // No observer info is packed, as the sets carry their own sites, so the folder has to be made in
  // this step.
  if (!steps.Step(
          CreateComputeWorkFolder() && WriteOpsFile("photometry-request.dat", photometry.bytes),
          "Unable to create photometry request file") ||
      !steps.Objects(objects.objects))
    return false;
  const std::string_view names[] = {"photometry-request.dat", kRequestedObjects};
  if (!steps.Pack(names, kTargetPhotometry)) return false;
  header = {objects.objectName, 1, photometry.timeCount, photometry.firstJulianDate,
            kTargetPhotometry};
  return true;
}

bool BuildPositionsRequestPackage(std::int32_t kind, std::span<const OrbitRecord* const> records,
                                  double referenceJulianDate, const RequestPackageContext& context,
                                  ComputeRequestHeader& header) {
  const PackageSteps steps(context);
  const RequestedObjects objects = OrbitRecordsToRequestedObjects(records);
  const double times[] = {referenceJulianDate};
  if (!steps.ObserverInfo() || !steps.Times(times) || !steps.Objects(objects.objects)) return false;
  const std::string_view names[] = {kObserverInfo, kRequestedJd, kRequestedObjects};
  if (!steps.Pack(names, kind)) return false;
  // The object count comes from the converted list, not from records; the time count is 1 for the
  // single reference date.
  header = {objects.objectName, static_cast<std::int32_t>(objects.objects.size()), 1,
            referenceJulianDate, kind};
  return true;
}
