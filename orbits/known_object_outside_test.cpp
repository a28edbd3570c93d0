// The first stage of the known-object positions, solar algorithm included, on published
// MPCORB.DAT lines of numbered minor planets 30 days after their epochs, against a two-body
// position worked out in python: ERFA's Earth, UTC turned into TT, Kepler's equation solved.

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/two_body_positions.h"
#include "tests/python_oracle.h"

namespace {

using varnu::test::MpcorbFields;
using varnu::test::MpcorbLine;

// Lines as the Minor Planet Center publishes them.
const char* const kPublishedLines[] = {
    "00001    3.34  0.15 K2669 274.41935   73.29420   80.24863   10.58803  0.0796923  0.21430445   "
    "2.7655526  0 E2026-SD4  7376 127 1801-2026 0.82 M-v 30k MPCORBFIT  4000      (1) Ceres      "
    "        20260922",
    "00004    3.25  0.15 K2669  81.19019  151.46856  103.70135    7.14393  0.0902037  0.27161836   "
    "2.3613660  0 E2026-T23  7610 112 1821-2025 0.84 M-p 18k Pan        4000      (4) Vesta      "
    "        20250624",
    "00005    6.95  0.15 K2669 181.47820  359.37561  141.44724    5.35968  0.1875740  0.23827641   "
    "2.5768077  0 E2026-V37  3693  91 1845-2026 0.85 M-v 3Ek MPCORBFIT  4000      (5) Astraea    "
    "        20261029",
    "00006    5.71  0.24 K194R  86.19795  239.80747  138.64020   14.73791  0.2030070  0.26097173   "
    "2.4251600  0 MPO467603  5727  89 1848-2019 0.53 M-v 38h MPCLINUX   0007      (6) Hebe       "
    "        20190501",
    "00007    5.70  0.15 K25BL  61.72501  145.48205  259.49459    5.51882  0.2302133  0.26733389   "
    "2.3865290  0 MPO980521  5462  92 1848-2026 0.83 M-v 3Ek MPCORBFIT  0000      (7) Iris       "
    "        20260411",
    "00010    5.65  0.15 K239D 283.02312  312.31945  283.18520    3.83100  0.1125444  0.17698224   "
    "3.1418317  0 E2023-Q71  4062 103 1849-2023 0.60 M-v 30k MPCLINUX   0000     (10) Hygiea     "
    "        20230817",
    "00025    7.83  0.15 K156R 162.04401   90.07935  214.21057   21.58878  0.2553056  0.26510854   "
    "2.3998655  0 MPO332812  2245  66 1860-2015 0.57 M-v 38h MPCLINUX   0000     (25) Phocaea    "
    "        20150311",
    "00433   10.39  0.15 K2669  62.51145  178.91814  304.26797   10.82855  0.2228780  0.55970463   "
    "1.4582437  0 E2026-TG8 18065  59 1893-2026 0.61 M-v 3Ek MPCORBFIT  1804    (433) Eros       "
    "        20260919",
    "00944   10.55  0.15 K2669 199.68322   56.62737   21.33337   42.52433  0.6620703  0.07188129   "
    "5.7287361  0 MPO964281  1959  31 1920-2024 0.68 M-v 3Ek MPCLINUX   0000    (944) Hidalgo    "
    "        20240512",
    "01862   16.09  0.09 K2669 224.36160  286.09771   35.50297    6.35218  0.5601800  0.55260044   "
    "1.4707151  0 E2026-QB8  3363  37 1930-2026 0.78 M-v 3Ek MPCORBFIT  9803   (1862) Apollo     "
    "        20260415",
    "13440   15.62  0.15 K2669  61.56346  118.58149  329.46348    2.52817  0.1289659  0.23041658   "
    "2.6350785  0 MPO980724  1356  22 1960-2026 0.79 M-v 3Ek MPCORBFIT  0000  (13440) 2095 P-L   "
    "        20260322",
    "15231   12.10  0.15 K2669 331.04045  216.03521  158.23554    6.81530  0.2926780  0.12598094   "
    "3.9409370  0 E2026-V37  3520  31 1987-2026 0.74 M-v 3Ek MPCORBFIT  0008  (15231) Ehdita     "
    "        20261101",
    "29197   15.20  0.15 K2669  75.28553  183.90432  283.34152    0.06925  0.1783809  0.25591741   "
    "2.4569868  0 E2026-TN5  2429  22 1991-2026 0.78 M-v 3Ek MPCORBFIT  0000  (29197) Gleim      "
    "        202605",
    "A0029   15.16  0.15 K2669 337.64068   85.37472  315.72787    4.11621  0.1010758  0.19285389   "
    "2.9669971  0 E2026-V37  1183  22 1990-2026 0.81 M-v 3Ek MPCORBFIT  0000 (100029) Varnhagen  "
    "        20261103",
    "~000v    6.39  0.15 K2669 345.61933   56.19354  134.59964   26.11425  0.2400784  0.00247747  "
    "54.0916422  4 MPO733961    93  13 2005-2023 0.19 M-v 3Ek Pan        000A (620057) 2005 CG81  "
    "        20230318",
    "~0J43   17.43  0.15 K2669 322.44505   32.16256   12.15601   14.90479  0.2144189  0.22587091   "
    "2.6703151  0 E2026-V37   151   8 2013-2026 0.98 M-v 3Ek MPCORBFIT  0000 (693287) 2015 FX219 "
    "        20261103",
};

// Lines laid out by the published columns: (2) and (99942) from published elements whose
// full lines were not at hand, (3) and (16) from rounded elements with chosen mean anomalies.
MpcorbFields Elements(const char* number, const char* elements, const char* name) {
  return {{1, number}, {9, elements}, {167, name}};
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines(std::begin(kPublishedLines), std::end(kPublishedLines));
  const MpcorbFields built[] = {
      Elements("00002",
               " 4.11  0.15 K25BL 211.52977  310.93340  172.88859   34.92833  0.2306430  0.21379713"
               "   2.7699258",
               "     (2) Pallas"),
      Elements("99942",
               "19.00  0.15 K2669 175.33041  126.67957  203.89365    3.34100  0.1911492  1.11263811"
               "   0.9223592",
               " (99942) Apophis"),
      Elements("00003",
               " 5.17  0.15 K2669 100.00000  247.78000  169.84000   12.99000  0.2562000  0.22595000"
               "   2.6697000",
               "     (3) Juno"),
      Elements("00016",
               " 5.90  0.15 K2669 220.00000  229.20000  150.03000    3.10000  0.1340000  0.19712000"
               "   2.9240000",
               "    (16) Psyche"),
  };
  for (const MpcorbFields& fields : built) lines.push_back(MpcorbLine(fields));
  return lines;
}

// Arguments: pairs of line and UTC seconds since 1970. Prints the geometric geocentric J2000
// right ascension and declination, degrees, of each.
constexpr const char* kScript = R"(
import sys, math
def digit(c):
    return int(c) if c.isdigit() else ord(c.upper()) - 55
eps = math.radians(84381.448 / 3600.0)
ce, se = math.cos(eps), math.sin(eps)
args = sys.argv[1:]
for line, seconds in zip(args[0::2], args[1::2]):
    p = line[20:25]
    e1, e2 = erfa.cal2jd(100 * digit(p[0]) + int(p[1:3]), digit(p[3]), digit(p[4]))
    tai1, tai2 = erfa.utctai(2440587.5, float(seconds) / 86400.0)
    tt1, tt2 = erfa.taitt(tai1, tai2)
    m0, w, node, inc = (math.radians(float(line[c - 1:c + 8])) for c in (27, 38, 49, 60))
    e, n, a = float(line[70:79]), math.radians(float(line[80:91])), float(line[92:103])
    M = m0 + n * ((tt1 - e1) + (tt2 - e2))
    E = M
    for _ in range(100):
        E -= (E - e * math.sin(E) - M) / (1.0 - e * math.cos(E))
    v = 2.0 * math.atan2(math.sqrt(1.0 + e) * math.sin(E / 2.0),
                         math.sqrt(1.0 - e) * math.cos(E / 2.0))
    r = a * (1.0 - e * math.cos(E))
    u = w + v
    x = r * (math.cos(u) * math.cos(node) - math.sin(u) * math.sin(node) * math.cos(inc))
    y = r * (math.cos(u) * math.sin(node) + math.sin(u) * math.cos(node) * math.cos(inc))
    z = r * math.sin(u) * math.sin(inc)
    earth = erfa.epv00(tt1, tt2)[0][0]
    g = (x - earth[0], y * ce - z * se - earth[1], y * se + z * ce - earth[2])
    ra, dec = erfa.c2s(g)
    print(math.degrees(erfa.anp(ra)), math.degrees(dec))
)";

double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  constexpr double kDeg = std::numbers::pi / 180.0;
  return eraSeps(ra1 * kDeg, dec1 * kDeg, ra2 * kDeg, dec2 * kDeg) / kDeg * 3600.0;
}

// 30 days, 6 h 23 min 17 s after the epoch's 0 h.
std::int64_t ThirtyDaysAfter(const OrbitRecord& record) {
  std::tm epoch{};
  epoch.tm_year = record.epochYear - 1900;
  epoch.tm_mon = record.epochMonth - 1;
  epoch.tm_mday = record.epochDay;
  return CalendarToTime64Utc(epoch) + 30 * 86400 + 6 * 3600 + 23 * 60 + 17;
}

TEST(KnownObjectOutsideTest, NumberedMinorPlanetsAgreeWithErfaWithinAnArcsecond) {
  const std::vector<std::string> lines = Lines();
  std::vector<OrbitRecord> records;
  std::vector<std::string> args;
  for (const std::string& line : lines) {
    std::optional<OrbitRecord> record = ParseMpcorbRecord(line, kElementsMpcorb);
    ASSERT_TRUE(record) << line;
    args.push_back(line);
    args.push_back(std::to_string(ThirtyDaysAfter(*record)));
    records.push_back(std::move(*record));
  }
  ASSERT_EQ(records.size(), 20u);
  const std::optional<std::string> output = varnu::test::PythonOutput("import erfa", kScript, args);
  if (!output) GTEST_SKIP() << "python3 with erfa is not installed";
  std::istringstream in(*output);
  for (OrbitRecord& record : records) {
    double ra = 0, dec = 0;
    ASSERT_TRUE(in >> ra >> dec) << *output;
    ComputeTwoBodyPositions({&record, 1}, static_cast<double>(ThirtyDaysAfter(record)));
    ASSERT_TRUE(record.positionValid) << record.name;
    EXPECT_LT(SeparationArcsec(record.computedRa, record.computedDec, ra, dec), 1.0)
        << record.numberText << record.name;
  }
}

}  // namespace
