#include "orbits/orbit_result.h"

#include "foundation/binary_io.h"

namespace {

// Reads within a span already known to hold every field.
class FieldReader {
 public:
  explicit FieldReader(std::span<const unsigned char> bytes) : r_(bytes) {}
  double Double() { return r_.Double().value_or(0.0); }
  std::int32_t Int32() { return r_.Int32().value_or(0); }
  std::string Text(std::size_t bytes) {
    std::string text;
    ReadTextField(r_, bytes, text);
    return text;
  }
  void Skip(std::size_t bytes) { r_.Skip(bytes); }
  template <std::size_t N>
  void Doubles(std::array<double, N>& out) {
    for (double& v : out) v = Double();
  }

 private:
  ByteReader r_;
};

}  // namespace

OrbitSolution DecodeOrbitSolution(std::span<const unsigned char, kOrbitSolutionBytes> bytes) {
  FieldReader f(bytes);
  OrbitSolution s;
  s.stateEpochJd = f.Double();
  f.Doubles(s.state);
  s.name = f.Text(64);
  s.perihelionJd = f.Double();
  s.epochJd = f.Double();
  f.Doubles(s.sigmas);
  f.Doubles(s.unused);
  f.Doubles(s.values);
  s.h = f.Double();
  s.g = f.Double();
  return s;
}

OrbitFitSummary DecodeOrbitFitSummary(std::span<const unsigned char, kOrbitFitSummaryBytes> bytes) {
  FieldReader f(bytes);
  OrbitFitSummary s;
  s.rms = f.Double();
  s.weightedRms = f.Double();
  s.u = f.Double();
  s.pNeo = f.Double();
  f.Skip(8);
  f.Doubles(s.moids);
  s.firstJd = f.Double();
  s.lastJd = f.Double();
  f.Skip(4);
  s.usedCount = f.Int32();
  s.residualCount = f.Int32();
  return s;
}

ResidualObs DecodeResidualObs(std::span<const unsigned char, kResidualObsBytes> bytes) {
  FieldReader f(bytes);
  ResidualObs o;
  o.jd = f.Double();
  o.station = f.Text(24);
  o.ra = f.Double();
  o.dec = f.Double();
  f.Skip(8);
  o.raResidual = f.Double();
  o.decResidual = f.Double();
  f.Skip(72);
  o.rate = f.Double();
  o.pa = f.Double();
  o.magnitude = f.Double();
  o.magnitudeResidual = f.Double();
  f.Skip(8);
  for (double* v : {&o.elongation, &o.phase, &o.altitude, &o.azimuth, &o.sunAltitude, &o.sunAzimuth,
                    &o.timing, &o.timingSigma, &o.shift, &o.shiftSigma})
    *v = f.Double();
  f.Skip(12);
  o.used = f.Int32() != 0;
  o.delta = f.Double();
  o.r = f.Double();
  return o;
}
