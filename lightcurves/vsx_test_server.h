#pragma once
// For the variable-star tests: VSX (B/vsx/vsx) replies in VizieR's tab-separated form with the
// catalogue's own column names and units, rows placed at pixels of a test frame, Gaia variable
// star records, and a window that notes the end of a query.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "astrometry/catalog_test_frame.h"
#include "foundation/printf_text.h"
#include "lightcurves/variable_star_query.h"
#include "platform/messages.h"

namespace varnu::test {

inline constexpr const char* kVsxHead =
    "#\n#   VizieR Astronomical Server vizier.cds.unistra.fr\n"
    "#    Date: 2024-03-01T20:00:00 [V7.33.3]\n"
    "#   In case of problem, please report to:\tcds-question@unistra.fr\n#\n"
    "#Coosys\tJ2000:\teq_FK5 J2000\n"
    "#INFO\tvotable-version=1.99+ (14-Oct-2013)\t\n#INFO\t-ref=VIZ65e1f2a3b4c6\n"
    "#INFO\t-out.max=unlimited\n#\n#RESOURCE=yCat_2027\n#Name: B/vsx\n"
    "#Title: AAVSO International Variable Star Index VSX (Watson+, 2006-2014)\n"
    "#Table\tB_vsx_vsx:\n#Name: B/vsx/vsx\n"
    "#Title: Variable Star indeX, Version 2024-02-26 (10095417 rows)\n"
    "#Column\t_r\t(F7.3)\tDistance from center (010.000000+00.100000)[FK5/J2000 2000.0]\t"
    "[ucd=pos.angDistance]\n"
    "#Column\t_RAJ2000\t(F10.6)\tRight ascension (FK5, Equinox=J2000.0) (computed by VizieR, "
    "not part of the original data)\t[ucd=pos.eq.ra]\n"
    "#Column\t_DEJ2000\t(F10.6)\tDeclination (FK5, Equinox=J2000.0) (computed by VizieR, not "
    "part of the original data)\t[ucd=pos.eq.dec]\n"
    "#Column\tmax\t(F6.3)\t? Magnitude at maximum brightness\t[ucd=phot.mag;stat.max]\n"
    "#Column\tf_min\t(A1)\t[(] '(' indicates an amplitude\t[ucd=meta.code]\n"
    "#Column\tmin\t(F6.3)\t? First minimum or amplitude\t[ucd=phot.mag;stat.min]\n"
    "#Column\tPeriod\t(F16.10)\t? Period of the variable star\t[ucd=time.period]\n"
    "#Column\tType\t(a30)\tVariability type, as in GCVS catalog\t[ucd=src.class.starType]\n"
    "#Column\tName\t(a30)\tVariable star identifier\t[ucd=meta.id;meta.main]\n"
    "_r\t_RAJ2000\t_DEJ2000\tmax\tf_min\tmin\tPeriod\tType\tName\n"
    "arcmin\tdeg\tdeg\tmag\t\tmag\td\t\t\n"
    "-------\t----------\t----------\t------\t-\t------\t----------------\t"
    "------------------------------\t------------------------------\n";

// A VSX row for a star at pixel (x, y) of the frame; the texts go in as they are given, so an
// empty text makes an empty column. A min written "(0.5" is the flag column "(" and "0.5".
inline std::string VsxRow(const WCSSolution& solution, double x, double y, const std::string& max,
                          const std::string& min, const std::string& period,
                          const std::string& type, const std::string& name,
                          double distance = 3.456) {
  const SkyPosition p = solution.PixelToSky(x, y);
  const bool amplitude = !min.empty() && min.front() == '(';
  return PrintfText("%7.3f\t%010.6f\t%+010.6f\t", distance, p.ra, p.dec) + max + "\t" +
         (amplitude ? "(\t" + min.substr(1) : "\t" + min) + "\t" + period + "\t" + type + "\t" +
         name;
}

// One 23-byte record of the Gaia variable star file.
inline std::vector<unsigned char> GaiaRecord(double ra, double dec, double bright, double faint,
                                             int code) {
  std::vector<unsigned char> r(kGaiaRecordBytes, 0);
  const auto put = [&](std::size_t at, std::int64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) r[at + k] = static_cast<unsigned char>((v >> (8 * k)) & 0xff);
  };
  put(0, std::llround(ra * 3600000.0), 4);
  put(4, std::llround((dec + 90.0) * 3600000.0), 4);
  put(8, 0x5a5a, 2);  // the unused fields hold anything
  put(10, std::llround(bright * 1000.0), 2);
  put(12, std::llround(faint * 1000.0), 2);
  put(14, 0x0102030405060708, 8);
  r[22] = static_cast<unsigned char>(code);
  return r;
}

// Receives the query's end message on the main thread.
class QueryDoneWindow : public platform::MessageTarget {
 public:
  QueryDoneWindow() : handle(platform::RegisterTarget(this)) {}
  ~QueryDoneWindow() override { platform::UnregisterTarget(handle); }
  QueryDoneWindow(const QueryDoneWindow&) = delete;
  QueryDoneWindow& operator=(const QueryDoneWindow&) = delete;
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == MSG_VARIABLE_STARS_DONE) {
      failed = m.lParam != 0;
      ++done;
    }
    return 0;
  }
  // Until the count of ends reaches n.
  void WaitForEnd(int n = 1) {
    platform::WaitUntil([&] { return done >= n; });
  }

  platform::WindowHandle handle;
  std::atomic<int> done{0};
  std::atomic<bool> failed{false};
};

}  // namespace varnu::test
