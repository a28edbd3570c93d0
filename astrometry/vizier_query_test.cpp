/*
 * Runs the whole catalog load against a local HTTP server and checks the request sent, the stars
 * taken, the texts shown and the results file left behind. The VizierServerTest cases serve a
 * prepared reply, or a damaged variant of it, and call LoadFromVizier. The VizierQueryTest cases
 * need no server: they check the server names and the Gaia request body directly.
 */
#include "astrometry/vizier_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "astrometry/catalog_test_frame.h"
#include "astrometry/vizier_rows.h"
#include "astrometry/vizier_test_server.h"
#include "foundation/printf_text.h"
#include "tests/loopback_server.h"

namespace {

using namespace varnu::test;

// The line feed that ends the text adds no empty last line, so line counts match the lines
// written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(VizierServerTest, LoadTakesTheFrameStarsOfTheReplyAndKeepsIt) {
  VizierServer f;
  CatalogTestFrame& t = f.t;
  const std::string reply = f.Reply();
  std::string body, contentType;
  // Keeps what the server received, to be compared once the load has returned.
  f.Serve([&](const httplib::Request& request, httplib::Response& response) {
    body = request.body;
    contentType = request.get_header_value("Content-Type");
    response.set_content(reply, "text/tab-separated-values");
  });
  ASSERT_TRUE(LoadFromVizier(t.catalog, t.query));

  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  // The complete body in order, so a changed, missing or additional line fails here.
  EXPECT_EQ(Lines(body), (std::vector<std::string>{
                             "-source=I/322A/", "f.mag=<22.3",
                             "-out=_r _RAJ2000 _DEJ2000 f.mag Bmag Vmag gmag rmag imag pmRA pmDE",
                             "-c.u=arcmin", "-c.r=30", "-c.geom=b", "-c.eq=J2000",
                             "-out.max=unlimited", "-c=10.000000 0.100000"}));
  ASSERT_EQ(t.catalog.stars.size(), 3u);
  // V magnitudes, which differ from the f.mag column that the limits are tested on: the row at x =
  // 300 has f.mag 13.5, B 14.1 and V 13.6, and must load as 13.6.
  const double v[] = {12.6, 13.6, 15.6};
  const double x[] = {100, 300, 550};
  int k = 0;
  for (const CatalogStar& star : t.catalog.stars) {
    EXPECT_EQ(star.flags, kStarFromCatalog | kStarInMagnitudeLimits | kStarHasBV);
    EXPECT_EQ(star.kind, kCatalogUcac4);
    EXPECT_DOUBLE_EQ(star.magnitude, v[k]);  // band index 1: V
    EXPECT_NEAR(star.Band(kSlotB), v[k] + 0.5, 1e-3);
    EXPECT_NEAR(t.solution().SkyToPixel(star.ra, star.dec).x, x[k], 1e-3);
    ++k;
  }
  EXPECT_EQ(t.catalog.photometryStars.size(), 3u);
  EXPECT_EQ(ReadText(t.data.str() + "/vizier_results.txt"), reply);
  EXPECT_TRUE(t.BoxTexts().empty());

  const std::vector<std::string>& e = f.window.events;
  // Guards the indexing and the unsigned subtractions below, which would wrap on a short list.
  ASSERT_GE(e.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 4),
            (std::vector<std::string>{"<open>", "Connecting to '127.0.0.1'...",
                                      "Connected to '127.0.0.1'.  Sending request...",
                                      "Downloading Vizier data (0 KB)"}));
  // The total is cut to whole kilobytes, so this last text means a reply of 8192 to 9215 bytes.
  EXPECT_EQ(e[e.size() - 2], "Downloading Vizier data (8 KB)");
  EXPECT_EQ(e.back(), "<close>");
  // The five events taken off are the open, the three texts before any data and the close. What is
  // left is one text per piece.
  EXPECT_GE(e.size() - 5, 3u);  // one text per piece of at most 4096 bytes
}

TEST(VizierServerTest, FailedQueriesLeaveNoCatalogAndKeepTheLastReply) {
  const struct {
    const char* name;
    int mode;  // 0 cut short, 1 error page, 2 short row, 3 no server, 4 cancelled
    std::vector<std::string> texts;  // "*": libcurl's own description
  } cases[] = {
      {"cut short", 0, {"*"}},
      {"error page", 1, {"HTTP response '500' returned for '127.0.0.1' (response should be 200)"}},
      {"short row", 2, {"Unable to read Vizier data"}},
      {"no server", 3, {"Unable to establish a connection with '127.0.0.1'"}},
      {"cancelled", 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VizierServer f;
    // A star from an earlier load. Finding the catalog empty afterwards proves that a failed query
    // clears it rather than leaving old stars.
    f.t.catalog.AddStar("", "", 10.0, 0.1, 12.0, {}, kCatalogUcac4, kStarFromCatalog);
    const std::string reply = f.Reply();
    if (c.mode == 3) {
      int port = 0;
      {
        // Starts a server only to learn a free port. It is gone at the end of this block, so the
        // connection to that port finds nobody listening.
        Loopback<> gone;
        gone.Start();
        port = gone.port();
      }
      f.UseServer("http://127.0.0.1:" + std::to_string(port));
    } else {
      f.Serve([&](const httplib::Request&, httplib::Response& response) {
        if (c.mode == 0) {
          // Announces the full length but sends half and gives up, which the client sees as a
          // transfer that broke off.
          response.set_content_provider(reply.size(), "text/tab-separated-values",
                                        [&](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write(reply.data(), reply.size() / 2);
                                          return false;
                                        });
        } else if (c.mode == 1) {
          response.status = 500;
          response.set_content("<html><body><h1>Internal error</h1></body></html>", "text/html");
        } else {
          // Four columns, with a distance of 2.0 that marks it as a star row. Fewer than 11
          // columns make it broken, and that discards the good rows before it as well. The
          // cancelled case is served this reply too, but fails in the download before any row is
          // parsed.
          const std::string shortRow = PrintfText("%6.3f\t%011.7f\t%+011.7f\t12.5", 2.0, 10.0, 0.1);
          response.set_content(reply + shortRow + "\n", "text/tab-separated-values");
        }
      });
    }
    // Makes the progress window answer that it was cancelled.
    f.window.cancelled = c.mode == 4;
    EXPECT_FALSE(LoadFromVizier(f.t.catalog, f.t.query));
    EXPECT_TRUE(f.t.catalog.stars.empty());
    const std::vector<std::string> texts = f.t.BoxTexts();
    ASSERT_EQ(texts.size(), c.texts.size());
    // libcurl's wording can change between versions, so only the presence of a text is checked.
    if (!texts.empty() && c.texts[0] == "*")
      EXPECT_FALSE(texts[0].empty());
    else
      EXPECT_EQ(texts, c.texts);
    ASSERT_FALSE(f.window.events.empty());
    EXPECT_EQ(f.window.events.back(), "<close>");
    // The short row arrives in a complete reply, which is stored before it is parsed. In the other
    // cases the download itself fails, and the earlier file must survive.
    if (c.mode != 2) {
      EXPECT_EQ(ReadText(f.t.data.str() + "/vizier_results.txt"), "old\n");
    }
  }
}

TEST(VizierServerTest, RowsThatAreNoNumbersAreSkippedCountedAndLoggedOnce) {
  VizierServer f;
  CatalogTestFrame& t = f.t;
  std::string bad = Ucac4Row(t, 200, 150, 12.0, 12.6, 12.1);
  // Replaces the 11 characters after the tab with a number that has a letter O for a digit.
  // Parsing stops at that letter, so the column is refused as a whole instead of being read as 0.
  bad.replace(bad.find("\t+") + 1, 11, "+0O.2051000");  // the declination
  std::string reply = f.Reply();
  const std::size_t rows = reply.find(Ucac4Row(t, 300, 200, 13.5, 14.1, 13.6));
  // Both bad lines go in front of the good row at x = 300, so loading that star proves that
  // reading goes on after them. The second line is one character over the limit.
  reply.insert(rows, bad + "\n" + std::string(kVizierLineMaxBytes + 1, '#') + "\n");
  f.Serve([&](const httplib::Request&, httplib::Response& response) {
    response.set_content(reply, "text/tab-separated-values");
  });
  ASSERT_TRUE(LoadFromVizier(t.catalog, t.query));
  std::vector<double> x;
  for (const CatalogStar& star : t.catalog.stars)
    x.push_back(std::round(t.solution().SkyToPixel(star.ra, star.dec).x));
  // The star at x = 200 is absent because its declination was refused.
  EXPECT_EQ(x, (std::vector<double>{100, 300, 550}));
  // One line for both skipped rows, and no message box, since the load succeeded.
  EXPECT_EQ(f.window.logLines,
            std::vector<std::string>{"Vizier data: 2 row(s) skipped (a value that is not a "
                                     "number, or a line longer than 4096 characters)"});
  EXPECT_TRUE(t.BoxTexts().empty());
}

TEST(VizierServerTest, AReplyPastTheCapStopsTheDownloadAndSaysSo) {
  const struct {
    const char* name;
    std::int64_t overCap;  // reply bytes past the cap
    bool loaded;
  } cases[] = {{"at the cap", 0, true}, {"one byte past it", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VizierServer f;
    const std::string reply = f.Reply();
    f.Serve([&](const httplib::Request&, httplib::Response& response) {
      response.set_content(reply, "text/tab-separated-values");
    });
    // An overCap of 1 puts the cap one byte below the reply's length. A reply of exactly the cap
    // must still load.
    const auto cap =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(reply.size()) - c.overCap);
    EXPECT_EQ(LoadFromVizier(f.t.catalog, f.t.query, {.replyBytes = cap}), c.loaded);
    EXPECT_EQ(f.t.catalog.stars.size(), c.loaded ? 3u : 0u);
    const std::string kept = ReadText(f.t.data.str() + "/vizier_results.txt");
    if (c.loaded) {
      EXPECT_EQ(kept, reply);
      EXPECT_TRUE(f.t.BoxTexts().empty());
      continue;
    }
    // The stopped download must leave the earlier reply untouched.
    EXPECT_EQ(kept, "old\n");
    EXPECT_EQ(f.t.BoxTexts(), std::vector<std::string>{PrintfText(
                                  "The reply of '127.0.0.1' is longer than %i KB; download stopped",
                                  static_cast<int>(cap / 1024))});
    EXPECT_EQ(f.window.events.back(), "<close>");
  }
}

TEST(VizierQueryTest, ServerNamesComeFromTheHostSettings) {
  ScopedDataDir data;
  // Without a settings file the built-in host is used.
  EXPECT_EQ(GetVizierServerName(0), "vizier.cds.unistra.fr");
  std::ofstream(data.path() / "service_hosts.txt")
      << "vizier_server_0=http://127.0.0.1:8080\nvizier_server_8=mirror.example.org\n";
  // Entries 0 and 8 come from the file, the first without its scheme and port. Entry 1 is not in
  // the file and keeps its built-in host; 9 and -1 lie just outside the list.
  const struct {
    int index;
    const char* name;
  } cases[] = {{0, "127.0.0.1"},
               {1, "vizier.cfa.harvard.edu"},
               {8, "mirror.example.org"},
               {9, "Unknown"},
               {-1, "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(GetVizierServerName(c.index), c.name) << c.index;
}

TEST(VizierQueryTest, GaiaBodyCarriesItsSourceColumnsAndMagnitudeLine) {
  const struct {
    bool limits;
    double max;
    const char* line;
  } cases[] = {
      {false, 18.0, "Gmag=<23.0"}, {true, 18.0, "Gmag=<18.0"}, {true, 25.25, "Gmag=<25.2"}};
  // The first case has a maximum of 18 but the limits switched off, so the fixed 23.0 must be
  // sent. 25.25 lies exactly between two tenths and prints as 25.2.
  for (const auto& c : cases) {
    StarCatalogSettings settings;
    settings.catalogIndex = kCatalogGaiaDr2;
    settings.useMagnitudeLimits = c.limits;
    settings.maxMagnitude = c.max;
    const std::vector<std::string> lines = Lines(VizierRequestBody(settings, 359.5, -20.25, 45));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "-source=I/345/");
    EXPECT_EQ(lines[1], c.line);
    EXPECT_EQ(lines[2], "-out=_r _RAJ2000 _DEJ2000 Gmag pmRA pmDE");
    EXPECT_EQ(lines[4], "-c.r=45");
    EXPECT_EQ(lines[8], "-c=359.500000 -20.250000");
  }
}

}  // namespace
