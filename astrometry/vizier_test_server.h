#pragma once
// For the VizieR tests: the test frame at (10.0, +0.1), a window that records the VizieR
// progress window, and a loopback VizieR server with UCAC4 replies.

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "astrometry/catalog_test_frame.h"
#include "astrometry/vizier_query.h"
#include "foundation/printf_text.h"
#include "foundation/run_messages.h"
#include "tests/loopback_server.h"

namespace varnu::test {

// The run's window as far as a catalog query reaches it: it keeps the progress-log texts and
// every VizieR progress message in order, and answers as a cancelled progress window would.
class VizierWindow {
 public:
  explicit VizierWindow(RunPortsDouble& ports) : ports_(ports) {
    ports_.answer = [this](platform::Message& m) { return Answer(m); };
  }
  ~VizierWindow() { ports_.answer = nullptr; }
  VizierWindow(const VizierWindow&) = delete;
  VizierWindow& operator=(const VizierWindow&) = delete;

  platform::LRESULT Answer(platform::Message& m) {
    if (m.id == MSG_PROGRESS_LOG && m.text) logLines.push_back(*m.text);
    if (m.id != MSG_VIZIER_PROGRESS) return 0;
    if (m.wParam == 0) {
      events.push_back(m.lParam ? "<open>" : "<close>");
      return 0;
    }
    events.push_back(m.text.value_or("<no text>"));
    return cancelled ? 1 : 0;
  }

  std::vector<std::string> events;
  std::vector<std::string> logLines;
  bool cancelled = false;

 private:
  RunPortsDouble& ports_;
};

inline constexpr const char* kUcac4Head =
    "#\n#   VizieR Astronomical Server vizier.cds.unistra.fr\n"
    "#    Date: 2024-03-01T20:00:00 [V7.33.3]\n"
    "#   In case of problem, please report to:\tcds-question@unistra.fr\n#\n"
    "#Coosys\tJ2000:\teq_FK5 J2000\n"
    "#INFO\tvotable-version=1.99+ (14-Oct-2013)\t\n#INFO\t-ref=VIZ65e1f2a3b4c5\n"
    "#INFO\t-out.max=unlimited\n#\n#RESOURCE=yCat_1322\n#Name: I/322A\n"
    "#Title: UCAC4 Catalogue (Zacharias+, 2012)\n#Table\tI_322A_out:\n#Name: I/322A/out\n"
    "#Title: The UCAC4 catalogue (113780093 rows)\n"
    "#Column\t_r\t(F6.3)\tDistance from center (010.000000+00.100000)[FK5/J2000 2000.0]\t"
    "[ucd=pos.angDistance]\n"
    "#Column\t_RAJ2000\t(F11.7)\tRight ascension (FK5, Equinox=J2000.0) (computed by VizieR, "
    "not part of the original data)\t[ucd=pos.eq.ra]\n"
    "#Column\tf.mag\t(F6.3)\t?UCAC fit model magnitude (579-642 nm)\t[ucd=phot.mag]\n"
    "_r\t_RAJ2000\t_DEJ2000\tf.mag\tBmag\tVmag\tgmag\trmag\timag\tpmRA\tpmDE\n"
    "arcmin\tdeg\tdeg\tmag\tmag\tmag\tmag\tmag\tmag\tmas/yr\tmas/yr\n"
    "------\t-----------\t-----------\t------\t------\t------\t------\t------\t------\t------"
    "\t------\n";

// A UCAC4 row at the sky position of pixel (x, y) of the test frame; empty magnitudes blank.
inline std::string Ucac4Row(const CatalogTestFrame& t, double x, double y, double fmag, double b,
                            double v) {
  const SkyPosition p = t.Sky(x, y);
  auto mag = [](double m) { return m > 0 ? PrintfText("%6.3f", m) : std::string(6, ' '); };
  return PrintfText("%6.3f\t%011.7f\t%+011.7f\t", 1.234, p.ra, p.dec) + mag(fmag) + "\t" + mag(b) +
         "\t" + mag(v) + "\t12.800\t12.300\t12.100\t  -3.2\t  +1.5";
}

// The test frame at (10.0, +0.1), its window and a loopback VizieR server.
struct VizierServer {
  VizierServer() : window(t.main) {
    std::ofstream(t.data.path() / "vizier_results.txt") << "old\n";
  }
  void Serve(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    server.server().Post("/viz-bin/asu-tsv", std::move(handler));
    server.Start();
    UseServer("http://127.0.0.1:" + std::to_string(server.port()));
  }
  void UseServer(const std::string& address) {
    std::ofstream(t.data.path() / "service_hosts.txt") << "vizier_server_4=" << address << "\n";
    t.catalog.settings.vizierServer = 4;
  }
  // The reply of four stars, one off the frame, padded with comment lines past 8 KB.
  std::string Reply() const {
    std::string reply = kUcac4Head;
    reply += Ucac4Row(t, 100, 100, 12.5, 13.1, 12.6) + "\n";
    reply += Ucac4Row(t, 300, 200, 13.5, 14.1, 13.6) + "\n";
    reply += Ucac4Row(t, -40, 200, 14.5, 15.1, 14.6) + "\n";  // off the frame
    reply += Ucac4Row(t, 550, 350, 15.5, 16.1, 15.6) + "\n";
    while (reply.size() < 9000) reply += "#INFO\tpadding of the reply\n";
    return reply;
  }

  CatalogTestFrame t{10.0, 0.1};
  VizierWindow window;
  Loopback<> server;
};

}  // namespace varnu::test
