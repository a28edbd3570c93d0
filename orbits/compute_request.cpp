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
  v[kElementE] = r.eccentricity;
  v[kElementI] = r.inclination;
  v[kElementPeri] = r.argumentOfPerihelion;
  v[kElementNode] = r.ascendingNode;
  if (r.elementType == kElementsComet) {
    v[kElementM] = v[kElementA] = 0.0;
    v[kElementQ] = r.perihelionDistance;
    s.epochJd = r.epochJd;
    s.perihelionJd = PerihelionJulianDate(r);
    s.h = s.g = 0.0;
    return;
  }
  v[kElementM] = r.meanAnomaly;
  v[kElementA] = r.semiMajorAxis;
  s.epochJd = DateToJulianDate(r.epochYear, r.epochMonth, r.epochDay, 0, 0, 0.0);
  s.perihelionJd = 0.0;
  s.h = r.absoluteMagnitude;
  s.g = r.slope;
}
