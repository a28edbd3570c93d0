#include "orbits/compute_request.h"

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::size_t kNameTextBytes = 63;

}  // namespace

double PerihelionJulianDate(const OrbitRecord& r) {
  return DateToJulianDate(r.perihelionYear, r.perihelionMonth, r.perihelionDay, 0, 0, 0.0) +
         r.perihelionHours / 24.0;
}

void OrbitRecordToTargetElements(TargetElements& target, const OrbitRecord& r) {
  OrbitSolution& s = target.orbit;
  s.name =
      PrintfText("[%s][%s][%s]", r.packedDesignation.c_str(), r.numberText.c_str(), r.name.c_str())
          .substr(0, kNameTextBytes);
  auto& v = s.values;
  v[kOrbitE] = r.eccentricity;
  v[kOrbitI] = r.inclination;
  v[kOrbitArgPerihelion] = r.argumentOfPerihelion;
  v[kOrbitNode] = r.ascendingNode;
  if (r.elementType == kElementsComet) {
    v[kOrbitM] = v[kOrbitA] = 0.0;
    v[kOrbitQ] = r.perihelionDistance;
    s.elementsEpoch = r.epochJd;
    s.perihelionTime = PerihelionJulianDate(r);
    s.h = s.g = 0.0;
    return;
  }
  v[kOrbitM] = r.meanAnomaly;
  v[kOrbitA] = r.semiMajorAxis;
  s.elementsEpoch = DateToJulianDate(r.epochYear, r.epochMonth, r.epochDay, 0, 0, 0.0);
  s.perihelionTime = 0.0;
  s.h = r.absoluteMagnitude;
  s.g = r.slope;
}
