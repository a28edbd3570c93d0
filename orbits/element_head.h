#pragma once
// The first 160 bytes that the element cache record and the Find_Orb exchange record share:
// designation, number and name texts, H and G, the epoch date, the position flag, the seven
// elements and the epoch Julian Date. Record is either record type: their fields are named alike.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "foundation/record_fields.h"

inline constexpr std::size_t kElementHeadBytes = 160;

namespace element_head {

struct TextField {
  std::size_t offset, width;
};
inline constexpr TextField kDesignation{0, 12}, kNumber{12, 12}, kName{24, 52};
inline constexpr std::size_t kFirstElement = 96;

inline void PutText(std::span<unsigned char> b, TextField f, const std::string& text) {
  std::memcpy(b.data() + f.offset, text.data(), std::min(text.size(), f.width - 1));
}

inline std::string GetText(std::span<const unsigned char> b, TextField f) {
  const auto* begin = reinterpret_cast<const char*>(b.data() + f.offset);
  return std::string(begin, ::strnlen(begin, f.width - 1));
}

}  // namespace element_head

// Writes the head into b (at least kElementHeadBytes, zeroed by the caller).
template <class Record>
void EncodeElementHead(std::span<unsigned char> b, const Record& r) {
  using namespace element_head;
  PutText(b, kDesignation, r.packedDesignation);
  PutText(b, kNumber, r.numberText);
  PutText(b, kName, r.name);
  PutField<float>(b, 76, r.absoluteMagnitude);
  PutField<float>(b, 80, r.slope);
  PutField<std::int16_t>(b, 84, static_cast<std::int16_t>(r.epochYear));
  PutField<std::int16_t>(b, 86, static_cast<std::int16_t>(r.epochMonth));
  PutField<std::int16_t>(b, 88, static_cast<std::int16_t>(r.epochDay));
  PutField<std::int16_t>(b, 90, static_cast<std::int16_t>(r.positionValid ? 1 : 0));
  const double elements[] = {r.meanAnomaly,  r.argumentOfPerihelion, r.ascendingNode, r.inclination,
                             r.eccentricity, r.meanMotion,           r.semiMajorAxis, r.epochJd};
  for (std::size_t i = 0; i < std::size(elements); ++i)
    PutField<double>(b, kFirstElement + 8 * i, elements[i]);
}

template <class Record>
void DecodeElementHead(std::span<const unsigned char> b, Record& r) {
  using namespace element_head;
  r.packedDesignation = GetText(b, kDesignation);
  r.numberText = GetText(b, kNumber);
  r.name = GetText(b, kName);
  r.absoluteMagnitude = GetField<float>(b, 76);
  r.slope = GetField<float>(b, 80);
  r.epochYear = GetField<std::int16_t>(b, 84);
  r.epochMonth = GetField<std::int16_t>(b, 86);
  r.epochDay = GetField<std::int16_t>(b, 88);
  r.positionValid = GetField<std::int16_t>(b, 90) != 0;
  double* const elements[] = {
      &r.meanAnomaly,  &r.argumentOfPerihelion, &r.ascendingNode, &r.inclination,
      &r.eccentricity, &r.meanMotion,           &r.semiMajorAxis, &r.epochJd};
  for (std::size_t i = 0; i < std::size(elements); ++i)
    *elements[i] = GetField<double>(b, kFirstElement + 8 * i);
}
