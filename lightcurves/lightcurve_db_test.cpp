// The lightcurve database's list rows, filter, history, settings and paths, and its downloads
// from a loopback server answering as the database does.

#include "lightcurves/lightcurve_db.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <filesystem>
#include <functional>

#include "lightcurves/lightcurve_db_download.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;

// Covers the shapes the parser meets: two numbered objects, one unnumbered with no name and zero
// dates, a line one field short and a line one field long. Four lines end in CRLF and the last in
// a bare newline.
constexpr char kCsv[] =
    "433,Eros,1898 DQ,x,16.84,10.31,0.46,0,0,0.25,5.270,0,1.49,412,2451545.0,2460000.5\r\n"
    "1433,Geramtina,1938 UE,x,30.0,11.1,0.15,0,0,0.07,3.72,0,0.3,2,2455000.5,2455001.5\r\n"
    "2147483647,,2015 TB145,x,0.6,20.0,0.15,0,0,0.06,2.94,0,0.5,1,0,0\r\n"
    "1,Ceres,A899 OF,x,939,3.3,0.12,0,0,0.09,9.07,0,0.04,10,2451545.0\r\n"
    "2,Pallas,A802 FA,x,512,4.1,0.11,0,0,0.10,7.81,0,0.1,5,2451545.0,2451546.0,extra\n";

TEST(LightcurveDbTest, RowsOfSixteenFields) {
  const auto rows = ReadLightcurveDbCsv(kCsv);
  ASSERT_EQ(rows.size(), 3u);  // the lines of 15 and 17 fields are skipped
  EXPECT_EQ(rows[0].number, 433);
  EXPECT_EQ(rows[0].lightcurves, 412);
  EXPECT_DOUBLE_EQ(rows[0].period, 5.27);
  // Default settings have each range off and no search text, so this only numbers the rows.
  auto shown = FilterLightcurveDbRows(rows, {});
  ASSERT_EQ(shown.size(), 3u);
  // 2451545.0 is noon on 1 January 2000, and 2460000.5 - 2451545.0 gives the 8455.50 days of the
  // last column.
  EXPECT_EQ(LightcurveDbRowTexts(shown[0]),
            (std::vector<std::string>{"1", "433", "Eros", "1898 DQ", "16.840", "10.310", "0.460",
                                      "0.2500", "5.270000", "1.490", "412", "2000-01-01",
                                      "2023-02-25", "8455.50"}));
  // The third row has the reserved number and zero dates, so number, name, dates and span are
  // dashes while the designation still shows.
  const auto unnumbered = LightcurveDbRowTexts(shown[2]);
  EXPECT_EQ(unnumbered[1], "---");
  EXPECT_EQ(unnumbered[2], "---");
  EXPECT_EQ(unnumbered[11], "---");
  EXPECT_EQ(unnumbered[13], "---");
  EXPECT_EQ(LightcurveDbObjectPath(shown[2]), "/alcdef_files/ALCDEF_2015%20TB145.txt");
  EXPECT_EQ(LightcurveDbObjectPath(shown[0]), "/alcdef_files/ALCDEF_433%20Eros.txt");
  LightcurveDbRow bad = shown[0];
  // One name for each refused kind: a slash, a backslash, a control character below 0x20, and
  // 0x7F.
  for (const char* name : {"../../etc", "a\\b", "a\rb", "x\x7f"}) {
    bad.name = name;
    EXPECT_EQ(LightcurveDbObjectPath(bad), std::nullopt) << name;
  }
  // Characters that would start a query, a fragment or an escape in a URL must arrive encoded, not
  // refused.
  bad.name = "Eros?#&%";
  EXPECT_EQ(LightcurveDbObjectPath(bad), "/alcdef_files/ALCDEF_433%20Eros%3F%23%26%25.txt");
  bad.name = "";
  EXPECT_EQ(LightcurveDbObjectPath(bad), "/alcdef_files/ALCDEF_433%201898%20DQ.txt");
  // 600 characters exceed both limits: the field is first cut to 511 and the name then to 99. The
  // line still has 16 fields, so it is accepted.
  const std::string longField(600, 'n');
  const auto cut = ParseLightcurveDbLine("5," + longField + ",d,x,1,1,1,1,1,1,1,1,1,1,1,1");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->name.size(), 99u);
}

// Collects the designations of the kept rows, in file order, after each change to one settings
// object. Changes carry over from step to step, so a new case must reset what it does not want.
TEST(LightcurveDbTest, SearchAndRanges) {
  const auto rows = ReadLightcurveDbCsv(kCsv);
  const auto names = [&](const LightcurveDbSettings& s) {
    std::string out;
    for (const auto& r : FilterLightcurveDbRows(rows, s)) out += r.designation + ";";
    return out;
  };
  LightcurveDbSettings s;
  // Whole-word is on by default, so 433 matches the number of the first row but not 1433.
  s.searchText = "433";
  EXPECT_EQ(names(s), "1898 DQ;");
  s.wholeWord = false;
  EXPECT_EQ(names(s), "1898 DQ;1938 UE;");
  s.searchText = "EROS";
  s.wholeWord = true;
  EXPECT_EQ(names(s), "1898 DQ;");
  s.searchText = "tb1";
  s.wholeWord = false;
  EXPECT_EQ(names(s), "2015 TB145;");
  s.searchText.clear();
  // The periods are 5.27, 3.72 and 2.94, so only the last falls outside 3 to 6.
  s.period = {3.0, 6.0, true};
  EXPECT_EQ(names(s), "1898 DQ;1938 UE;");
  // A range of a single value keeps the row that equals it, which shows that both ends are
  // included.
  s.period = {5.27, 5.27, true};
  EXPECT_EQ(names(s), "1898 DQ;");
  // With the ends swapped no value can satisfy both, so nothing is kept.
  s.period = {6.0, 3.0, true};
  EXPECT_EQ(names(s), "");
  s.period.enabled = false;
  // The rows have 412, 2 and 1 lightcurves; the 2 sits exactly on the minimum.
  s.lightcurves = {2, 1000, true};
  EXPECT_EQ(names(s), "1898 DQ;1938 UE;");
}

TEST(LightcurveDbTest, HistoryFile) {
  ScopedDataDir data;
  std::vector<std::string> h;
  // Eleven additions to a list of ten push out the oldest, "text 1".
  for (int i = 1; i <= 11; ++i) AddToLightcurveDbHistory(h, "text " + std::to_string(i));
  ASSERT_EQ(h.size(), 10u);
  EXPECT_EQ(h.front(), "text 11");
  EXPECT_EQ(h.back(), "text 2");
  // Replaces "text 5" and takes the new spelling, so the size stays the same.
  AddToLightcurveDbHistory(h, "TEXT 5");
  EXPECT_EQ(h.size(), 10u);
  EXPECT_EQ(h.front(), "TEXT 5");
  // An accented letter of two UTF-8 bytes and a character of four, to exercise both a single unit
  // and a surrogate pair.
  AddToLightcurveDbHistory(h, "Ceres \xc3\xa9\xf0\x9f\x98\x80");
  ASSERT_TRUE(SaveLightcurveDbHistory(h));
  const fs::path file = data.path() / "settings_alcdef_browser2.dat";
  auto bytes = varnu::test::ReadFileBytes(file);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 0), 0x1ffff);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4), 10);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 8), 9);  // 7 units, then a surrogate pair
  // The units of the first text start at byte 12, after version, count and length. Unit 6,
  // following "Ceres ", is therefore at 12 + 12, and the high half of the pair, unit 7, at 12 +
  // 14.
  EXPECT_EQ(varnu::test::Get<std::uint16_t>(bytes, 12 + 12), 0xE9);
  EXPECT_EQ(varnu::test::Get<std::uint16_t>(bytes, 12 + 14), 0xD83D);
  EXPECT_EQ(LoadLightcurveDbHistory(), h);
  const std::vector<unsigned char> good = bytes;
  // Each damage below starts from the good bytes and spoils one thing. The whole history must come
  // back empty, not just the damaged entry.
  varnu::test::Put<std::uint16_t>(bytes, 12 + 16, 0x0041);  // the pair's low half gone
  varnu::test::WriteFileBytes(file, bytes);
  EXPECT_TRUE(LoadLightcurveDbHistory().empty());
  bytes = good;
  // One byte short, the last text no longer has the bytes its length promises.
  bytes.pop_back();
  varnu::test::WriteFileBytes(file, bytes);
  EXPECT_TRUE(LoadLightcurveDbHistory().empty());
  bytes = good;
  // A length of 2^30 units would need 2^31 bytes, so it must be refused by comparison with the
  // bytes left.
  varnu::test::Put<std::int32_t>(bytes, 8, 1 << 30);
  varnu::test::WriteFileBytes(file, bytes);
  EXPECT_TRUE(LoadLightcurveDbHistory().empty());
}

// Pins the file layout, so files already written stay readable. Offsets are given as 4 for the
// version plus the place in the record: the number range takes 16 bytes and five ranges of 24
// follow, which puts amplitude at 136 and its maximum at 144.
TEST(LightcurveDbTest, SettingsRecordAtItsOffsets) {
  ScopedDataDir data;
  // No file exists yet, so this sees the default, which differs from the value saved below.
  EXPECT_TRUE(LoadLightcurveDbSettings().wholeWord);
  LightcurveDbSettings s;
  s.number = {10, 500, true};
  s.amplitude = {0.1, 2.5, true};
  s.lightcurves = {3, 7, true};
  s.searchText = "Eros";
  s.wholeWord = false;
  ASSERT_TRUE(SaveLightcurveDbSettings(s));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "settings_alcdef_browser.dat");
  ASSERT_EQ(bytes.size(), 684u);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4 + 4), 500);
  EXPECT_EQ(bytes[4 + 8], 1);
  EXPECT_EQ(varnu::test::Get<double>(bytes, 4 + 144), 2.5);
  EXPECT_EQ(bytes[4 + 152], 1);
  // Amplitude ends at 156 after its flag and 3 reserved bytes; the lightcurve minimum is there and
  // the maximum 4 bytes later.
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4 + 160), 7);
  EXPECT_EQ(bytes[4 + 164], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4 + 165)), "Eros");
  EXPECT_EQ(bytes[4 + 421], 0);
  const LightcurveDbSettings r = LoadLightcurveDbSettings();
  EXPECT_EQ(r.number.max, 500);
  EXPECT_EQ(r.amplitude.min, 0.1);
  EXPECT_EQ(r.searchText, "Eros");
  EXPECT_FALSE(r.wholeWord);
}

TEST(LightcurveDbTest, CacheAndThrottle) {
  const std::int64_t now = 1700000000;
  // A day is 86400 seconds and the limit itself still counts as current; one second more does not.
  EXPECT_TRUE(UseCachedLightcurveList(true, now - 86400, now));
  EXPECT_FALSE(UseCachedLightcurveList(true, now - 86401, now));
  EXPECT_FALSE(UseCachedLightcurveList(false, now, now));
  EXPECT_FALSE(UseCachedLightcurveList(true, std::nullopt, now));
  // A download time one hour ahead of now is not accepted as current.
  EXPECT_FALSE(UseCachedLightcurveList(true, now + 3600, now));
  EXPECT_FALSE(LightcurveListThrottled(0, now));
  EXPECT_TRUE(LightcurveListThrottled(now - 9, now));
  // The wait ends at exactly ten seconds.
  EXPECT_FALSE(LightcurveListThrottled(now - 10, now));
}

// Stands in for the browser window: it registers as a message target and records log lines and the
// done code, where -1 means that none has come. It must outlive the download that posts to it, so
// it is declared first in each scope below and destroyed last.
struct Owner : platform::MessageTarget {
  Owner() : handle(platform::RegisterTarget(this)) {}
  ~Owner() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == LightcurveDbDownload::kLogMessage) lines.push_back(m.text.value_or(""));
    if (m.id == LightcurveDbDownload::kDoneMessage) done = static_cast<int>(m.wParam);
    return 0;
  }
  // Polls while Qt's event loop keeps running, for up to 30 seconds, so posted messages can be
  // handled during the wait.
  void WaitUntil(const std::function<bool()>& seen) { ASSERT_TRUE(QTest::qWaitFor(seen, 30000)); }
  platform::WindowHandle handle;
  std::vector<std::string> lines;
  int done = -1;
};

// Runs one list download that succeeds and one object download that the server answers with 404,
// and compares the messages, the files and the stored time.
TEST(LightcurveDbTest, DownloadsFromTheServer) {
  ScopedDataDir data;
  varnu::test::Loopback<> server;
  std::atomic<int> requests = 0;
  std::string objectPath;
  server.server().Get("/alcdef_browser.csv", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(kCsv, "text/csv");
  });
  // Keeps the requested path and answers 404, so that the second half sees a failure by status.
  server.server().Get(R"(/alcdef_files/.*)",
                      [&](const httplib::Request& req, httplib::Response& res) {
                        objectPath = req.path;
                        res.status = 404;
                      });
  server.Start();
  const std::string host = server.Url("");
  const std::string list = data.str() + "/alcdef_browser.csv";
  {
    Owner owner;
    LightcurveDbDownload d;
    ASSERT_TRUE(d.Start(owner.handle, host, "/alcdef_browser.csv", list,
                        LightcurveDbDownload::Kind::kList));
    owner.WaitUntil([&] { return owner.done >= 0; });
    EXPECT_EQ(owner.done, 0);
    ASSERT_FALSE(owner.lines.empty());
    EXPECT_EQ(owner.lines.front(), "Connecting to [" + host + "]...");
    EXPECT_EQ(owner.lines.back(), "Download complete.");
  }
  EXPECT_EQ(ReadLightcurveDbCsv(std::string(kCsv)).size(), 3u);
  const auto saved = varnu::test::ReadFileBytes(list);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), kCsv);
  // Only a successful list download stores this time, so its presence shows that the worker
  // recorded it.
  const auto last = LoadLastListDownload();
  ASSERT_TRUE(last);
  EXPECT_TRUE(UseCachedLightcurveList(true, last, *last + 5));

  Owner owner;
  LightcurveDbDownload d;
  const std::string target = data.str() + "/alcdef_downloaded_object.txt";
  ASSERT_TRUE(d.Start(owner.handle, host, "/alcdef_files/ALCDEF_433%20Eros.txt", target,
                      LightcurveDbDownload::Kind::kObject));
  // A failed object download sends no done message, so the wait is for its three log lines
  // (connecting, sending, failure) and for the busy flag to clear.
  owner.WaitUntil([&] { return owner.lines.size() >= 3 && !d.IsBusy(); });
  // The server reports the path decoded, so the %20 sent arrives as a space.
  EXPECT_EQ(objectPath, "/alcdef_files/ALCDEF_433 Eros.txt");
  EXPECT_EQ(owner.done, -1);
  EXPECT_EQ(owner.lines.back(), "HTTP response [404] returned (response should be 200)");
  // The error answer must not leave a file at the target that could be taken for the object.
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
