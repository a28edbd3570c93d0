// AAVSO standard fields from a loopback service in the VSX list's XML and the plotter's HTML
// photometry tables: the requests, the parsed records, the record files, and answers that are
// too long, too slow or without their tags.

#include "photometry/standard_fields.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>

#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Loopback;

// The second record spells its tags in lower case and still has to be read, so tag names must
// match whatever their case. The third stops after RA, with no Dec, Fov or Count, and must not
// become a field.
constexpr const char* kList =
    "<?xml version=\"1.0\"?><StandardFields>"
    "<StandardField><Id>101</Id><Name>SA 98</Name><RA>103.25</RA><Dec>-0.3</Dec><Fov>43</Fov>"
    "<Count>2</Count></StandardField>"
    "<standardfield><id>102</id><name>NGC 7790</name><ra>359.6</ra><dec>61.2</dec>"
    "<fov>43.5</fov><count>1</count></standardfield>"
    "<StandardField><Id>103</Id><Name>broken</Name><RA>1</RA></StandardField>"
    "</StandardFields>";

// One star's row in ten cells. The position cells hold sexagesimal text and then degrees in
// brackets, and the degrees are what the parsed record must carry. The label goes in as raw HTML,
// so a caller can leave a tag unclosed, and the last cell is the one read back as magI.
std::string Row(const char* auid, const char* label, const char* b, const char* v) {
  return std::string("<tr><td>") + auid + "</td><td>06:53:00.1 [103.25042&deg;]</td>" +
         "<td>-00:18:00 [-0.30000&deg;]</td><td>" + label + "</td><td>na</td><td>" + b +
         "</td><td>" + v + "</td><td>x</td><td>11.0 (0.02)</td><td>10.5 (0.03)</td></tr>";
}

class StandardFieldsService : public ::testing::Test {
 protected:
  void SetUp() override {
    loop_.server().Post("/vsx/index.php",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          Record(req);
                          // Any other view gets status 400, although the list is still sent as the
                          // body.
                          if (req.get_param_value("view") != "api.std_fields") res.status = 400;
                          res.set_content(listBody_, "application/xml");
                        });
    loop_.server().Post(
        "/vsp/photometry/", [this](const httplib::Request& req, httplib::Response& res) {
          Record(req);
          // Matches the second field of kList by its declination as text with six decimals. That
          // field's request ends in status 500 without a table, while the first field's succeeds.
          if (req.get_param_value("dec") == "61.200000") {
            res.status = 500;
            return;
          }
          res.set_content(
              "<html><table><tbody>" +
                  Row("000-BLG-001", "<strong>118", "12.345 (0.012)", "11.800 (0.010)") +
                  Row("000-BLG-002", "120", "12.900", "12.100 (0.020") + "</tbody></table></html>",
              "text/html");
        });
    loop_.Start();
    service_.host = loop_.Url("");
  }
  // Handlers run on the server's threads, so the list of targets is changed under the lock. The
  // test reads it only after the downloads have returned.
  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    targets_.push_back(req.target);
  }

  varnu::test::ScopedDataDir data_;
  Loopback<> loop_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
  std::vector<std::string> log_;
  std::string listBody_ = kList;
  StdFieldsService service_;
  StdFieldsLog log = [this](const std::string& l) { log_.push_back(l); };
};

TEST_F(StandardFieldsService, FieldListThenEachFieldsTable) {
  ASSERT_TRUE(DownloadFieldList(service_, log));
  auto fields = ParseFieldListFile(log);
  ASSERT_EQ(fields.size(), 2u) << "the incomplete record ends the list";
  EXPECT_EQ(fields[1].fieldName, "NGC 7790");
  EXPECT_EQ(fields[1].fov, 43.5);
  // The call also writes to its fields argument: the number of stars received goes into each
  // field's actual, which is checked below.
  const auto stars = DownloadFields(service_, fields, log);
  // One request for the list, at index 0, and one for each of the two fields.
  ASSERT_EQ(targets_.size(), 3u);
  // The title is the same in both requests, so the field's name is not what is sent. The view is:
  // 43 goes out as 43 and 43.5 as 44, a whole number. Magnitude limit and orientation also differ
  // between the two fields.
  EXPECT_EQ(targets_[1],
            "/vsp/photometry/?title=NGC+1252&ra=103.250000&dec=-0.300000&fov=43&maglimit=16.0&"
            "special=std_field&all=on&north=down&east=right");
  EXPECT_EQ(targets_[2],
            "/vsp/photometry/?title=NGC+1252&ra=359.600000&dec=61.200000&fov=44&maglimit=14.5&"
            "special=std_field&all=on&north=up&east=left");
  ASSERT_EQ(stars.size(), 2u) << "the failed field is skipped";
  EXPECT_EQ(fields[0].actual, 2);
  EXPECT_EQ(fields[1].actual, 0);
  EXPECT_EQ(stars[0].label, "118");
  EXPECT_EQ(stars[0].magB, 12.345);
  EXPECT_EQ(stars[0].errB, 0.012);
  EXPECT_DOUBLE_EQ(stars[0].ra, 103.25042);
  EXPECT_DOUBLE_EQ(stars[0].dec, -0.3);
  // The cell is "12.900". Without an error in brackets the number is not taken either, so value
  // and error are both -99.
  EXPECT_EQ(stars[1].magB, -99.0) << "no \" (\"";
  EXPECT_EQ(stars[1].errB, -99.0);
  // Here the bracket opens but never closes: "12.100 (0.020" keeps its value and loses only the
  // error.
  EXPECT_EQ(stars[1].magV, 12.1);
  EXPECT_EQ(stars[1].errV, -99.0) << "no \")\"";
  EXPECT_EQ(stars[0].fieldId, "101");
  EXPECT_NE(std::find(log_.begin(), log_.end(),
                      "HTTP response [500] returned for [" + service_.host +
                          "] (response should be 200)"),
            log_.end());
  EXPECT_NE(std::find(log_.begin(), log_.end(), "....[2] stars received (Total stars=[2])"),
            log_.end());

  // The record files keep every field of the records.
  const std::string fieldsPath = data_.str() + "/f.dat", starsPath = data_.str() + "/s.dat";
  varnu::test::WriteFileBytes(fieldsPath, FieldsFileBytes(fields));
  varnu::test::WriteFileBytes(starsPath, StarsFileBytes(stars));
  // Eight bytes, then records of fixed size: 8 + 2 * 408 = 824 for fields and 8 + 2 * 384 = 776
  // for stars. A change to either record's layout changes these sizes.
  EXPECT_EQ(varnu::test::ReadFileBytes(fieldsPath).size(), 8u + 2 * 408);
  EXPECT_EQ(varnu::test::ReadFileBytes(starsPath).size(), 8u + 2 * 384);
  const auto fieldsBack = ReadFieldsFile(fieldsPath);
  const auto starsBack = ReadStarsFile(starsPath);
  ASSERT_EQ(fieldsBack.size(), 2u);
  ASSERT_EQ(starsBack.size(), 2u);
  EXPECT_EQ(fieldsBack[1].fieldName, "NGC 7790");
  EXPECT_EQ(fieldsBack[0].actual, 2);
  EXPECT_EQ(starsBack[0].auid, "000-BLG-001");
  EXPECT_EQ(starsBack[0].magI, 10.5);
  EXPECT_EQ(starsBack[1].errV, -99.0);
}

TEST_F(StandardFieldsService, AnswersTooLongOrWithoutTheirTags) {
  // 40 << 20 is 41,943,040 characters, which has to be over the download's length limit.
  listBody_ = std::string(40 << 20, 'x');
  EXPECT_FALSE(DownloadFieldList(service_, log));
  EXPECT_NE(log_.back().find("answer longer than"), std::string::npos) << log_.back();
  listBody_ = "<html>no list</html>";
  // A short answer without the list's tags still counts as downloaded. It is the parser that finds
  // no records in it, so success here does not promise a list.
  ASSERT_TRUE(DownloadFieldList(service_, log));
  EXPECT_TRUE(ParseFieldListFile(log).empty());
  StandardField field;
  // Unlike the service's page, this table has no tbody. The call must fail and leave the star
  // count at 0.
  EXPECT_FALSE(ExtractField("<table><tr><td>1</td></tr></table>", field));
  EXPECT_EQ(field.actual, 0);
}

TEST(StandardFieldsText, MagnitudeCells) {
  struct Case {
    const char* cell;
    double value, error;
  };
  // The value counts only once " (" follows it, and the error only once ")" closes it. An empty
  // cell is treated like a missing magnitude, not as 0.
  const Case cases[] = {{"12.345 (0.012)", 12.345, 0.012},
                        {"12.345", -99, -99},
                        {"12.345 (0.012", 12.345, -99},
                        {"", -99, -99}};
  for (const Case& c : cases) {
    const MagnitudeCell m = ParseMagnitudeCell(c.cell);
    EXPECT_EQ(m.value, c.value) << c.cell;
    EXPECT_EQ(m.error, c.error) << c.cell;
  }
}

TEST(StandardFieldsText, SlowServiceIsGivenUpWithinItsBound) {
  Loopback<> slow;
  slow.server().Post("/vsx/index.php", [&slow](const httplib::Request&, httplib::Response& res) {
    slow.Hold();
    res.set_content("late", "text/plain");
  });
  slow.Start();
  varnu::test::ScopedDataDir data;
  std::vector<std::string> log;
  StdFieldsService service{slow.Url(""), 300, nullptr};
  EXPECT_FALSE(DownloadFieldList(service, [&](const std::string& l) { log.push_back(l); }));
  // Released only after the download has returned, so the call has to end by its own time bound
  // and not because the answer arrived.
  slow.Release();
  EXPECT_NE(log.back().find("no complete answer within"), std::string::npos) << log.back();
}

}  // namespace
