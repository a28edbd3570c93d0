#include "orbits/view_elements_record.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

// The doubles of bytes 0 to 135 in file order.
std::array<double*, 17> Doubles(ViewElementsRecord& r) {
  return {&r.state[0], &r.state[1], &r.state[2], &r.state[3], &r.state[4], &r.state[5],
          &r.epoch,    &r.e,        &r.i,        &r.argPeri,  &r.node,     &r.a,
          &r.m,        &r.h,        &r.g,        &r.q,        &r.tp};
}

}  // namespace

std::vector<unsigned char> EncodeViewElementsFile(const ViewElementsRecord& record) {
  ViewElementsRecord copy = record;
  ByteWriter w;
  w.Int32(kViewElementsVersion);
  for (double* v : Doubles(copy)) w.Double(*v);
  w.Int32(copy.type);
  w.Zeros(4);
  w.Double(copy.stateEpoch);
  w.Zeros(kViewElementsBytes - 152);
  return w.Take();
}

std::optional<ViewElementsRecord> DecodeViewElementsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kViewElementsVersion || r.remaining() < kViewElementsBytes) return std::nullopt;
  ViewElementsRecord record;
  for (double* v : Doubles(record)) *v = r.Double().value_or(0.0);
  record.type = r.Int32().value_or(kElementsAsteroid);
  r.Skip(4);
  record.stateEpoch = r.Double().value_or(0.0);
  return record;
}

ViewElementsRecord LoadViewElements() {
  const auto bytes = ReadFileHead(DataFolderFile(kViewElementsFile), 4 + kViewElementsBytes);
  if (!bytes) return {};
  return DecodeViewElementsFile(*bytes).value_or(ViewElementsRecord{});
}

bool SaveViewElements(const ViewElementsRecord& record) {
  return WriteFileAtomic(DataFolderFile(kViewElementsFile), EncodeViewElementsFile(record));
}

ViewElementsRecord ViewElementsFromOrbit(const OrbitSolution& orbit) {
  ViewElementsRecord r;
  r.state = orbit.state;
  r.stateEpoch = orbit.stateEpochJd;
  r.epoch = orbit.epochJd;
  r.e = orbit.values[kElementE];
  r.i = orbit.values[kElementI];
  r.argPeri = orbit.values[kElementPeri];
  r.node = orbit.values[kElementNode];
  r.h = orbit.h;
  r.g = orbit.g;
  r.q = orbit.values[kElementQ];
  r.tp = orbit.perihelionJd;
  const double m = orbit.values[kElementM], a = orbit.values[kElementA];
  if (m == 0.0 || a < 0.0) {
    r.type = kElementsPerihelion;
  } else {
    r.type = kElementsAsteroid;
    r.m = m;
    r.a = a;
  }
  return r;
}

OrbitSolution EphemerisOrbitOf(const ViewElementsRecord& r) {
  OrbitSolution o;
  o.name = "CustomElements";
  o.epochJd = r.epoch;
  switch (r.type) {
    case kElementsPerihelion:
      o.values[kElementQ] = r.q;
      o.perihelionJd = r.tp;
      break;
    case kElementsStateVector:
      o.stateEpochJd = r.stateEpoch;
      o.state = r.state;
      o.perihelionJd = r.tp;
      o.h = r.h;
      o.g = r.g;
      return o;
    default:
      o.values[kElementM] = r.m;
      o.values[kElementA] = r.a;
      o.h = r.h;
      o.g = r.g;
      break;
  }
  o.values[kElementE] = r.e;
  o.values[kElementI] = r.i;
  o.values[kElementPeri] = r.argPeri;
  o.values[kElementNode] = r.node;
  return o;
}
