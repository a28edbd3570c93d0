// The variable-star query: the magnitude range rule, VSX lines of VizieR's tab-separated reply,
// the Gaia variable star file, the source and window settings files, and whole queries against
// a loopback VizieR server.

#include "lightcurves/variable_star_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "astrometry/vizier_test_server.h"
#include "lightcurves/vsx_test_server.h"
#include "platform/message_box.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

TEST(VariableStarRangeTest, MinIsAnAmplitudeOnlyWhenFlagged) {
  const struct {
    double max, min;
    bool flagged;
    double magMax, magMin, amplitude;
  } cases[] = {
      {12.4, 13.1, false, 12.4, 13.1, 0.7},   // two magnitudes
      {3.48, 4.37, false, 3.48, 4.37, 0.89},  // a bright Cepheid's two magnitudes
      {12.1, 0.5, true, 12.1, 12.6, 0.5},     // min is an amplitude
      {4.1, 0.3, true, 4.1, 4.4, 0.3},        // a bright star's amplitude
      {11.0, 0.0, false, 11.0, 0.0, 0.0},     // no min
      {0.0, 9.5, false, 0.0, 9.5, 0.0},       // no max
      {0.0, 0.4, true, 0.0, 0.0, 0.4},        // an amplitude alone
      {0.3, 0.2, false, 0.3, 0.2, -0.1},      // min brighter than max: the query drops it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.min << " " << c.flagged);
    const VariableStarRange r = DeriveVariableStarRange(c.max, c.min, c.flagged);
    // Sums and differences such as 13.1 - 12.4 are not exact in binary, hence a tolerance in place
    // of equality.
    EXPECT_NEAR(r.magMax, c.magMax, 1e-12);
    EXPECT_NEAR(r.magMin, c.magMin, 1e-12);
    EXPECT_NEAR(r.amplitude, c.amplitude, 1e-12);
  }
}

// The field is derived from the frame, so t must stay declared before it. The optional is
// dereferenced unchecked, which needs a frame that yields a field.
struct Field {
  CatalogTestFrame t{10.0, 0.1};  // 600 x 400 pixels
  VariableStarField field = *VariableStarFieldOf(*t.main.FirstFrame());
};

// Rows are built at a chosen pixel, so a row at (100, 100) can only be dropped for its text. On
// the 600 pixel wide frame x = 599.6 rounds to 600 and is dropped, while 599.4 rounds to 599 and
// stays. The row cut to 40 characters ends right after min, which leaves six of the nine columns.
TEST(VsxLineTest, ColumnsAndDropRules) {
  Field f;
  const CatalogTestFrame& t = f.t;
  const std::string longName(80, 'N');
  const struct {
    const char* what;
    std::string line;
    bool kept;
    // The defaults let a dropped row stop after its kept flag.
    double max = 0, min = 0, period = 0;
    std::string type = {}, name = {};
    bool minIsAmplitude = false;
  } cases[] = {
      {"whole row",
       VsxRow(t.solution(), 100, 100, "12.400", "13.100", "    0.5647890000", "EA", "V0339 Del"),
       true, 12.4, 13.1, 0.564789, "EA", "V0339 Del"},
      {"empty period field keeps type and name in place",
       VsxRow(t.solution(), 100, 100, "12.400", "13.100", "", "EW", "NSVS 1234567"), true, 12.4,
       13.1, 0.0, "EW", "NSVS 1234567"},
      {"empty max and min fields", VsxRow(t.solution(), 100, 100, "", "", "2.5", "M", "RZ Psc"),
       true, 0.0, 0.0, 2.5, "M", "RZ Psc"},
      {"blank period",
       VsxRow(t.solution(), 100, 100, "14.000", "14.500", "                ", "RRAB", "AB C"), true,
       14.0, 14.5, 0.0, "RRAB", "AB C"},
      {"min as amplitude",
       VsxRow(t.solution(), 100, 100, "12.100", "(0.500", "1.0", "DSCT", "V1 Cet"), true, 12.1, 0.5,
       1.0, "DSCT", "V1 Cet", true},
      {"bright magnitudes are magnitudes",
       VsxRow(t.solution(), 100, 100, " 3.480", " 4.370", "5.366", "DCEP", "del Cep"), true, 3.48,
       4.37, 5.366, "DCEP", "del Cep"},
      {"type trimmed and cut to 9",
       VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "  ELL+DSCTC|GDOR           ",
              "V2 Cet\r"),
       true, 12.0, 13.0, 1.0, "ELL+DSCTC", "V2 Cet"},
      {"long name cut to 63", VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "EA", longName),
       true, 12.0, 13.0, 1.0, "EA", std::string(63, 'N')},
      {"name of one character", VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "EA", "V"),
       false},
      {"distance below 0.001",
       VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "EA", "V3", 0.0004), false},
      {"distance above 2000",
       VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "EA", "V3", 2000.5), false},
      {"a tenth column",
       VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "EA", "V3") + "\textra", false},
      {"a column missing",
       VsxRow(t.solution(), 100, 100, "12.0", "13.0", "1", "EA", "V3").substr(0, 40), false},
      {"off the frame", VsxRow(t.solution(), -20, 100, "12.0", "13.0", "1", "EA", "V4"), false},
      {"rounds onto the right edge",
       VsxRow(t.solution(), 599.6, 100, "12.0", "13.0", "1", "EA", "V5"), false},
      {"just inside the right edge",
       VsxRow(t.solution(), 599.4, 100, "12.0", "13.0", "1", "EA", "V5"), true, 12.0, 13.0, 1.0,
       "EA", "V5"},
      {"min brighter than max", VsxRow(t.solution(), 100, 100, "0.300", "0.200", "1", "EA", "V6"),
       false},
      {"not a number", VsxRow(t.solution(), 100, 100, "nan", "13.0", "1", "EA", "V7"), true, 0.0,
       13.0, 1.0, "EA", "V7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last two arguments are the limit switch and the limit; with false no row is dropped for
    // being faint.
    const std::optional<VariableStar> star = ParseVsxLine(c.line, f.field, false, 0.0);
    // This must be an ASSERT: a star missing where one is expected would otherwise pass the next
    // line unnoticed by the field checks.
    ASSERT_EQ(star.has_value(), c.kept);
    if (!star) continue;
    EXPECT_DOUBLE_EQ(star->magnitudeMax, c.max);
    EXPECT_DOUBLE_EQ(star->magnitudeMin, c.min);
    EXPECT_NEAR(star->period, c.period, 1e-12);
    EXPECT_EQ(star->type, c.type);
    EXPECT_EQ(star->name, c.name);
    EXPECT_EQ(star->minIsAmplitude, c.minIsAmplitude);
  }
}

// Sends a pixel through the sky and back: VsxRow writes the coordinates of (250, 150) with six
// decimals, and the parser has to project them onto the same pixel. The same row then probes the
// magnitude limit from both sides.
TEST(VsxLineTest, PositionAndMagnitudeLimit) {
  Field f;
  const std::string line =
      VsxRow(f.t.solution(), 250, 150, "14.200", "15.000", "0.3", "RRC", "V8 Cet");
  const std::optional<VariableStar> star = ParseVsxLine(line, f.field, false, 0.0);
  ASSERT_TRUE(star);
  EXPECT_NEAR(star->x, 250, 1e-3);
  EXPECT_NEAR(star->y, 150, 1e-3);
  // The limit is inclusive: a star whose max equals it, 14.2, stays.
  EXPECT_TRUE(ParseVsxLine(line, f.field, true, 14.2));
  EXPECT_FALSE(ParseVsxLine(line, f.field, true, 14.1));  // max above the limit
  // Right ascension given past 360 or below 0 comes back into [0, 360).
  const SkyPosition p = f.t.Sky(250, 150);
  for (double shift : {360.0, -360.0}) {
    // Written by hand because VsxRow takes its angles from a pixel and offers no way to shift
    // them. The empty column after 12 is the amplitude flag.
    const std::string moved = PrintfText("3.000\t%f\t%f\t12\t\t13\t1\tEA\tV9", p.ra + shift, p.dec);
    const auto wrapped = ParseVsxLine(moved, f.field, false, 0.0);
    ASSERT_TRUE(wrapped);
    EXPECT_NEAR(wrapped->ra, p.ra, 1e-6);
  }
}

// A Gaia file inside the test frame's data folder. The path is built from f, so f has to be
// declared first.
struct GaiaFile {
  Field f;
  fs::path path = f.t.data.path() / "gaia_variables.dat";
  // Each call replaces the whole file. A tail shorter than one record imitates a file that ends in
  // the middle of a record.
  void Write(const std::vector<std::vector<unsigned char>>& records, std::size_t tail = 0) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.data()), r.size());
    out << std::string(tail, '\x7f');
  }
  VariableStarSourceSettings Settings(bool limit = false, double max = 18.0) const {
    VariableStarSourceSettings s;
    s.gaiaPath = path.string();
    s.gaiaEnabled = 1;
    s.limitByMagnitude = limit;
    s.maxMagnitude = max;
    return s;
  }
};

// The file holds three records of 23 bytes and 10 stray bytes, 79 in all. The reader has to stop
// after the third record and keep the two that lie on the frame.
TEST(GaiaVariableFileTest, RecordsOnTheFrame) {
  GaiaFile g;
  const SkyPosition centre = g.f.t.Sky(300, 200), edge = g.f.t.Sky(599.7, 120);
  // The frame is 400 pixels high, so y = 5000 is far outside it.
  const SkyPosition far = g.f.t.Sky(300, 5000);
  g.Write({GaiaRecord(centre.ra, centre.dec, 13.25, 14.5, 15),
           GaiaRecord(edge.ra, edge.dec, 11.0, 11.2, 30),  // kept, where a VSX star is not
           GaiaRecord(far.ra, far.dec, 12.0, 12.5, 9)},
          10);  // a part record at the end
  const auto stars = ReadGaiaFile(g.Settings(), g.f.field);
  ASSERT_TRUE(stars);
  ASSERT_EQ(stars->size(), 2u);
  const VariableStar& a = (*stars)[0];
  // The record stores angles in whole units of 1/3600000 degree, so rounding costs at most about
  // 1.4e-7 degrees, well inside the tolerance.
  EXPECT_NEAR(a.ra, centre.ra, 1e-6);
  EXPECT_NEAR(a.dec, centre.dec, 1e-6);
  EXPECT_NEAR(a.x, 300, 0.01);
  EXPECT_DOUBLE_EQ(a.magnitudeMax, 13.25);
  EXPECT_DOUBLE_EQ(a.magnitudeMin, 14.5);
  // GaiaRecord fills the bytes it calls unused with non-zero values, so a reader that took a
  // period from them would fail here.
  EXPECT_EQ(a.period, 0.0);
  EXPECT_EQ(a.type, "RR");
  EXPECT_EQ(a.name, "Gaia");
  EXPECT_EQ((*stars)[1].type, "");  // code 30 is outside the table
  // The two sources treat the edge differently: at x = 599.7 the VSX parser rounds to 600 and
  // drops the star that the Gaia reader has just kept.
  EXPECT_FALSE(ParseVsxLine(VsxRow(g.f.t.solution(), 599.7, 120, "11", "11.2", "1", "EA", "V1"),
                            g.f.field, false, 0.0));

  // For Gaia stars the limit is held against the faint magnitude, for VSX lines against max. The
  // first star, 13.25 to 14.5, would pass a limit of 14.0 on its bright magnitude.
  const auto limited = ReadGaiaFile(g.Settings(true, 14.0), g.f.field);
  ASSERT_TRUE(limited);
  ASSERT_EQ(limited->size(), 1u);  // the faint magnitude 14.5 is past the limit
  EXPECT_DOUBLE_EQ((*limited)[0].magnitudeMin, 11.2);

  fs::remove(g.path);
  // An unreadable file gives no value, which a caller can tell from an empty list. The directory
  // put in its place below covers a path that exists but cannot be read as a file.
  EXPECT_FALSE(ReadGaiaFile(g.Settings(), g.f.field));
  fs::create_directory(g.path);
  EXPECT_FALSE(ReadGaiaFile(g.Settings(), g.f.field));
}

TEST(GaiaVariableFileTest, TypeCodes) {
  EXPECT_EQ(GaiaVariableType(1), "ACV");
  EXPECT_EQ(GaiaVariableType(20), "Solar-Like");
  EXPECT_EQ(GaiaVariableType(25), "Galaxy");
  // The code is a single byte in the record, so values past the table can arrive. These are the
  // neighbours of both ends, the largest byte and a negative number.
  for (int code : {0, 26, 30, 255, -1}) EXPECT_EQ(GaiaVariableType(code), "") << code;
}

// The offsets are spelled out here and not taken from the encoder, so a layout mistake shared by
// encoder and decoder still shows. The version is at 0, the path at 4, the limit at 4100, the
// three flags at 4108 to 4110, and zeros fill up to 4116.
TEST(VariableStarSettingsTest, SourceFileAtItsOffsets) {
  ScopedDataDir data;
  // Nothing has been written to the folder yet, so this load has to give the defaults.
  const VariableStarSourceSettings defaults = LoadVariableStarSourceSettings();
  EXPECT_EQ(defaults.gaiaPath, "");
  EXPECT_EQ(defaults.maxMagnitude, 18.0);
  EXPECT_EQ(defaults.vsxEnabled, 1);
  EXPECT_EQ(defaults.gaiaEnabled, 0);
  EXPECT_EQ(defaults.limitByMagnitude, 0);

  std::vector<unsigned char> bytes(4 + 4112, 0);
  Put<std::int32_t>(bytes, 0, 0x1ffff);
  PutText(bytes, 4, "/data/gaia_variables.dat");
  Put<double>(bytes, 4 + 4096, 15.5);
  // Each flag is the opposite of its default, so a load that fell back to the defaults cannot
  // pass.
  bytes[4 + 4104] = 0;
  bytes[4 + 4105] = 1;
  bytes[4 + 4106] = 1;
  const fs::path file = data.path() / "settings_variable_stars2.dat";
  WriteFileBytes(file, bytes);
  const VariableStarSourceSettings read = LoadVariableStarSourceSettings();
  EXPECT_EQ(read.gaiaPath, "/data/gaia_variables.dat");
  EXPECT_EQ(read.maxMagnitude, 15.5);
  EXPECT_EQ(read.vsxEnabled, 0);
  EXPECT_EQ(read.gaiaEnabled, 1);
  EXPECT_EQ(read.limitByMagnitude, 1);
  ASSERT_TRUE(SaveVariableStarSourceSettings(read));
  // The padding counts too: a save has to give back the same 4116 bytes.
  EXPECT_EQ(ReadFileBytes(file), bytes);

  // Two damaged copies, one a byte short and one of full size with another version word. Both must
  // give the default limit 18.0 and not the stored 15.5.
  for (auto broken : {std::vector<unsigned char>(bytes.begin(), bytes.end() - 1), bytes}) {
    if (broken.size() == bytes.size()) Put<std::int32_t>(broken, 0, 0x20000);
    WriteFileBytes(file, broken);
    EXPECT_EQ(LoadVariableStarSourceSettings().maxMagnitude, 18.0);
  }
}

// The same check for the 68 byte window file: the flag is at byte 4, three padding bytes follow,
// and the server index is at byte 8.
TEST(VariableStarSettingsTest, WindowFileAtItsOffsets) {
  ScopedDataDir data;
  EXPECT_EQ(LoadVariableStarWindowSettings().showInViewer, 1);
  EXPECT_EQ(LoadVariableStarWindowSettings().serverIndex, 0);
  std::vector<unsigned char> bytes(4 + 64, 0);
  Put<std::int32_t>(bytes, 0, 0x20000);
  bytes[4] = 0;
  Put<std::int32_t>(bytes, 8, 6);
  const fs::path file = data.path() / "settings_variable_stars.dat";
  WriteFileBytes(file, bytes);
  const VariableStarWindowSettings read = LoadVariableStarWindowSettings();
  EXPECT_EQ(read.showInViewer, 0);
  EXPECT_EQ(read.serverIndex, 6);
  ASSERT_TRUE(SaveVariableStarWindowSettings(read));
  EXPECT_EQ(ReadFileBytes(file), bytes);
  // The version of the source settings file is not accepted here, so the index falls back from 6
  // to 0.
  Put<std::int32_t>(bytes, 0, 0x1ffff);
  WriteFileBytes(file, bytes);
  EXPECT_EQ(LoadVariableStarWindowSettings().serverIndex, 0);
  // A server index the file may hold but no server has.
  EXPECT_EQ(VariableStarServerAddress(9), "");
  EXPECT_EQ(VariableStarServerAddress(-1), "");
  EXPECT_EQ(VariableStarServerName(0), "vizier.cds.unistra.fr");
}

// A 30 arcminute square first frame, a loopback VizieR server chosen by the window settings'
// fifth server, and a window that notes the query's end.
struct VsxQuery {
  // The server index must be on disk before a query starts, and 4 matches the vizier_server_4
  // entry that Serve writes. The old results file lets a test see whether a query replaced it or
  // left it alone.
  VsxQuery() : window(t.main) {
    VariableStarWindowSettings w;
    w.serverIndex = 4;
    SaveVariableStarWindowSettings(w);
    std::ofstream(t.data.path() / kVsxResultsFile) << "old\n";
  }
  // Call this before Start on the query. The handler goes in before the server runs, and the hosts
  // file is written last because it needs the port of the running server.
  void Serve(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    server.server().Post("/viz-bin/asu-tsv",
                         [this, handler](const httplib::Request& req, httplib::Response& res) {
                           {
                             // Requests are handled on a server thread while the test reads
                             // bodies. The lock is released before the handler runs, so a slow
                             // handler does not block Bodies().
                             const std::lock_guard lock(mutex);
                             bodies.push_back(req.body);
                           }
                           handler(req, res);
                         });
    server.Start();
    std::ofstream(t.data.path() / "service_hosts.txt")
        << "vizier_server_4=http://127.0.0.1:" << server.port() << "\n";
  }
  // Four rows of which three should be listed: a plain one, one with an amplitude and no period,
  // and one without magnitudes. The last, at x = -30, is off the frame.
  std::string Reply() const {
    return std::string(kVsxHead) +
           VsxRow(t.solution(), 40, 60, "12.400", "13.100", "    0.5647890000", "EA", "V0339 Del") +
           "\n" +
           VsxRow(t.solution(), 150, 20, "14.000", "(0.800", "", "RRAB", "ASAS J004012+0006.1") +
           "\n" + VsxRow(t.solution(), 160, 180, "", "", "", "VAR", "Gaia DR3 123") + "\n" +
           VsxRow(t.solution(), -30, 100, "11.000", "11.500", "3.2", "SR", "off the frame") + "\n";
  }
  // Returns a copy made under the query's own mutex, so a test can examine it without holding the
  // lock.
  std::vector<VariableStar> Stars() const {
    const std::lock_guard lock(query.Mutex());
    return query.Stars();
  }
  std::vector<std::string> Bodies() {
    const std::lock_guard lock(mutex);
    return bodies;
  }

  // The frame stays first: the window and the query are both built on t.main, and the constructor
  // writes into its data folder.
  CatalogTestFrame t{10.0, 0.1, 200, 200, 0.0025};
  VizierWindow window;
  QueryDoneWindow done;
  Loopback<> server;
  VariableStarQuery query{nullptr, &t.main};  // the query reads no main dialog
  std::mutex mutex;
  std::vector<std::string> bodies;
};

// A whole successful run: the request text, the stars listed, the reply kept on disk and the
// progress window's events.
TEST(VariableStarQueryTest, AsksVsxForTheFieldAndListsItsStars) {
  VsxQuery q;
  q.Serve([&](const httplib::Request&, httplib::Response& res) {
    res.set_content(q.Reply(), "text/tab-separated-values");
  });
  ASSERT_TRUE(q.query.Start(q.t.main.FirstFrame(), q.done.handle));
  // The end arrives as a message, so results are examined only after this wait.
  q.done.WaitForEnd();
  EXPECT_FALSE(q.done.failed);
  ASSERT_EQ(q.Bodies().size(), 1u);
  const SkyPosition centre = q.t.Sky(100, 100);
  // 30' square: 21.2' from the centre to a corner, twice that in whole arcminutes.
  EXPECT_EQ(q.Bodies()[0], PrintfText("-source=B/vsx/vsx/\n-out=_r _RAJ2000 _DEJ2000 max f_min "
                                      "min Period Type Name\n-c.u=arcmin\n-c.r=42\n-c.geom=b\n"
                                      "-c.eq=J2000\n-out.max=unlimited\n-c=%f %f\n",
                                      centre.ra, centre.dec));
  const std::vector<VariableStar> stars = q.Stars();
  ASSERT_EQ(stars.size(), 3u);
  EXPECT_EQ(stars[0].name, "V0339 Del");
  EXPECT_NEAR(stars[0].x, 40, 1e-3);
  EXPECT_EQ(stars[1].type, "RRAB");
  EXPECT_EQ(stars[1].period, 0.0);
  EXPECT_EQ(stars[2].name, "Gaia DR3 123");
  std::ifstream kept(q.t.data.path() / kVsxResultsFile);
  // The file gets the reply as it came, header and off-frame row included, in place of the old
  // text.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), q.Reply());
  EXPECT_EQ(q.window.events.front(), "<open>");
  EXPECT_EQ(q.window.events[1], "Connecting to '127.0.0.1'...");
  EXPECT_EQ(q.window.events.back(), "<close>");
  EXPECT_TRUE(q.t.boxes.boxes().empty());
}

// The server offers good rows and a valid Gaia file exists in every case, so only the status and
// the two source switches decide the outcome. With no source the query still ends without failure,
// with an empty list.
TEST(VariableStarQueryTest, FailuresAndSources) {
  const struct {
    const char* what;
    int status;
    std::uint8_t vsx, gaia;
    bool failed;
    int requests;
    std::vector<std::string> boxes;
  } cases[] = {
      {"server error",
       503,
       1,
       0,
       true,
       1,
       {"HTTP response '503' returned for '127.0.0.1' (response should be 200)"}},
      {"Gaia only: no request", 200, 0, 1, false, 0, {}},
      {"no source", 200, 0, 0, false, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VsxQuery q;
    q.Serve([&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(q.Reply(), "text/plain");
    });
    const fs::path gaia = q.t.data.path() / "gaia.dat";
    const SkyPosition p = q.t.Sky(50, 50);
    const auto record = GaiaRecord(p.ra, p.dec, 10, 10.4, 6);
    // The temporary stream closes at the end of this statement, so the record is on disk before
    // the query reads it.
    std::ofstream(gaia, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), 23);
    VariableStarSourceSettings s;
    s.vsxEnabled = c.vsx;
    s.gaiaEnabled = c.gaia;
    s.gaiaPath = gaia.string();
    // Start takes no settings, so the choice of sources reaches the query through this file.
    ASSERT_TRUE(SaveVariableStarSourceSettings(s));
    ASSERT_TRUE(q.query.Start(q.t.main.FirstFrame(), q.done.handle));
    q.done.WaitForEnd();
    EXPECT_EQ(q.done.failed, c.failed);
    EXPECT_EQ(static_cast<int>(q.Bodies().size()), c.requests);
    EXPECT_EQ(q.t.BoxTexts(), c.boxes);
    // The 503 reply carries rows as well, yet none of them may be listed.
    EXPECT_EQ(q.Stars().size(), c.gaia ? 1u : 0u);
  }
}

TEST(VariableStarQueryTest, AReplyThatBreaksOffIsAReadError) {
  VsxQuery q;
  q.Serve([&](const httplib::Request&, httplib::Response& res) {
    // Announces more than it sends, then closes.
    res.set_content_provider(100000, "text/plain",
                             [](std::size_t, std::size_t, httplib::DataSink& sink) {
                               sink.write(kVsxHead, std::strlen(kVsxHead));
                               return false;
                             });
  });
  ASSERT_TRUE(q.query.Start(q.t.main.FirstFrame(), q.done.handle));
  q.done.WaitForEnd();
  EXPECT_TRUE(q.done.failed);
  ASSERT_EQ(q.t.boxes.boxes().size(), 1u);
  EXPECT_EQ(q.t.boxes.boxes()[0].text, "Unable to read data from VizieR server");
  EXPECT_EQ(q.t.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(q.window.logLines.size(), 1u);  // the system's own words
  std::ifstream kept(q.t.data.path() / kVsxResultsFile);
  // A partial reply must not replace the results kept from an earlier query.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old\n");
  EXPECT_TRUE(q.Stars().empty());
}

// The first run fills the list, so that the second, without a frame, has something it could
// wrongly clear.
TEST(VariableStarQueryTest, NoFrameFailsAndLeavesTheList) {
  VsxQuery q;
  q.Serve([&](const httplib::Request&, httplib::Response& res) {
    res.set_content(q.Reply(), "text/plain");
  });
  ASSERT_TRUE(q.query.Start(q.t.main.FirstFrame(), q.done.handle));
  q.done.WaitForEnd(1);
  ASSERT_EQ(q.Stars().size(), 3u);
  // Start still returns true for a null frame; the failure comes with the end message.
  ASSERT_TRUE(q.query.Start(nullptr, q.done.handle));
  // The count of ends is never reset, so the second run is awaited as 2. Waiting for 1 would
  // return at once.
  q.done.WaitForEnd(2);
  EXPECT_TRUE(q.done.failed);
  EXPECT_EQ(q.Stars().size(), 3u);
  EXPECT_EQ(q.Bodies().size(), 1u);
}

TEST(VariableStarQueryTest, SecondStartWhileBusyAndStopOfAHangingDownload) {
  VsxQuery q;
  // Set on the server thread and polled by the test, hence atomic.
  std::atomic<bool> answering{false};
  q.Serve([&](const httplib::Request&, httplib::Response& res) {
    // A chunked reply announces no length, so after the header the client can only go on waiting
    // for more.
    res.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
      sink.write(kVsxHead, std::strlen(kVsxHead));
      answering = true;
      q.server.Hold();  // the rest never comes
      return false;
    });
  });
  ASSERT_TRUE(q.query.Start(q.t.main.FirstFrame(), q.done.handle));
  // Makes sure the download is under way, so that the second Start meets a busy query and Stop has
  // to break off a real transfer.
  platform::WaitUntil([&] { return answering.load(); });
  EXPECT_TRUE(q.query.Busy());
  EXPECT_FALSE(q.query.Start(q.t.main.FirstFrame(), q.done.handle));
  EXPECT_EQ(q.t.BoxTexts(), std::vector<std::string>{"Loading in progress -- please wait"});
  q.query.Stop();  // returns without the server ever finishing
  EXPECT_FALSE(q.query.Busy());
  // The progress window is already closed when Stop returns, with no further waiting.
  EXPECT_EQ(q.window.events.back(), "<close>");
  std::ifstream kept(q.t.data.path() / kVsxResultsFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old\n");
  EXPECT_EQ(q.t.BoxTexts().size(), 1u);  // a stopped query says nothing more
}

}  // namespace
