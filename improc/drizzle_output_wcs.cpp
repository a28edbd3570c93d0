#include "improc/drizzle_output_wcs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "imagemodel/wcs_keywords.h"

namespace {

constexpr int kSipMaxOrder = 3;

void ScaleCard(FitsFile& header, const std::string& keyword, double factor, double offset = 0.0) {
  double value = 0.0;
  if (!header.GetDouble(keyword, value)) return;
  // Exponent form: the fixed form of real cards would round small SIP terms away.
  char text[40];
  std::snprintf(text, sizeof text, "= %20.13E", value * factor + offset);
  header.SetCard(FitsValue::Raw(text), keyword, {}, false, -1);
}

}  // namespace

void SetDrizzleOutputWcs(FitsFile& output, const FitsFile& reference, std::int32_t scale) {
  FitsFile scaled;
  CopyWCSKeywords(scaled, reference);
  const double s = scale;
  // FITS pixel P of the reference is output pixel s (P - 1) + 1.
  for (const char* keyword : {"CRPIX1", "CRPIX2"}) ScaleCard(scaled, keyword, s, 1.0 - s);
  for (const char* keyword : {"CD1_1", "CD1_2", "CD2_1", "CD2_2"})
    ScaleCard(scaled, keyword, 1 / s);
  // A term of u^p v^q in offsets that grow by s.
  for (const char* set : {"A", "B", "AP", "BP"})
    for (int p = 0; p <= kSipMaxOrder; ++p)
      for (int q = 0; p + q <= kSipMaxOrder; ++q)
        ScaleCard(scaled, std::string(set) + "_" + std::to_string(p) + "_" + std::to_string(q),
                  std::pow(s, 1 - p - q));
  RemoveWCSKeywords(output);
  CopyWCSKeywords(output, scaled);
}
