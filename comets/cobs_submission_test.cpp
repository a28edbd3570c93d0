// A COBS submission: the JSON body parsed back, the options file with its tokens kept apart, and
// the authorised POST to a loopback HTTPS stand-in of the service.
#include "comets/cobs_submission.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "foundation/binary_io.h"
#include "tests/loopback_server.h"
#include "tests/test_certificate.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Parsing throws on malformed text, so each use also proves that the body is valid JSON. Member
// order is lost here; checks on the raw text call CobsObservationToJson directly.
Json Body(const CobsObservation& o) {
  return Json::parse(CobsObservationToJson(o));
}

TEST(CobsSubmissionTest, SubmitModeGivesValidateOnly) {
  // An empty optional stands for a body that must not have the member at all, which differs from
  // false: live gives false, an empty mode gives nothing.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"TEST", true}, {"test", true}, {"live", false}, {"", std::nullopt}};
  for (const auto& [mode, want] : cases) {
    CobsObservation o;
    o.submitMode = mode;
    const Json body = Body(o);
    if (want)
      EXPECT_EQ(body.at("validate_only"), *want) << mode;
    else
      EXPECT_FALSE(body.contains("validate_only")) << mode;
  }
  EXPECT_EQ(CobsObservationToJson({}), "{}");
}

TEST(CobsSubmissionTest, NumberFieldsAreBareOnlyWhenJsonNumbers) {
  // The flag tells whether the text must arrive as a bare number. "5." and ".5" can be read by
  // stod but are not JSON numbers, so they stay strings, and so do texts with a blank at either
  // end.
  const std::pair<const char*, bool> cases[] = {
      {"11.5", true},   {"-0.25", true}, {"1e3", true}, {"12", true},  {" 11.5", false},
      {"11.5 ", false}, {"+5", false},   {".5", false}, {"5.", false}, {"abc", false}};
  for (const auto& [text, bare] : cases) {
    CobsObservation o;
    o.magnitude = text;
    o.pixelSizeX = text;
    const Json body = Body(o);
    for (const char* key : {"magnitude", "pixel_size_x"}) {
      ASSERT_TRUE(body.contains(key)) << text;
      if (bare)
        EXPECT_DOUBLE_EQ(body.at(key).get<double>(), std::stod(text)) << text;
      else
        EXPECT_EQ(body.at(key), text) << text;
    }
  }
}

TEST(CobsSubmissionTest, FieldsKeysTailAndEscapes) {
  CobsObservation o;
  o.type = "C";
  o.observerIcq = "KES";
  o.comet = "29P";
  o.obsDate = "2024-03-01 02:00:30";
  o.camera = "ZMP";
  o.chip = "IMX";
  o.software = "VRN";
  o.imageNumber = "3";
  // Quotes, a backslash, a line feed, a control character and a two-byte UTF-8 letter must all
  // survive the round trip. The blank after \x01 ends the hex escape.
  o.comment = "a \"quoted\" \\ line\nnext\x01 \xc3\xa9";
  // The unit and tail_pa are set while the length is empty; the body must carry none of the three
  // until a length is given below.
  o.tailLengthUnit = "m";
  o.tailPa = "45";
  Json body = Body(o);
  EXPECT_EQ(body.at("observer_icq"), "KES");
  EXPECT_EQ(body.at("camera_type"), "ZMP");
  EXPECT_EQ(body.at("chip_type"), "IMX");
  EXPECT_EQ(body.at("software_type"), "VRN");
  EXPECT_EQ(body.at("image_number"), 3);
  EXPECT_EQ(body.at("obs_comment"), o.comment);
  // No tail length: none of the three tail members.
  for (const char* key : {"tail_length", "tail_length_unit", "tail_pa"})
    EXPECT_FALSE(body.contains(key)) << key;
  const std::string text = CobsObservationToJson(o);
  EXPECT_NE(text.find(R"(a \"quoted\" \\ line\nnext\u0001)"), std::string::npos) << text;
  o.tailLength = "12.5";
  body = Body(o);
  EXPECT_EQ(body.at("tail_length"), 12.5);
  EXPECT_EQ(body.at("tail_length_unit"), "m");
  EXPECT_EQ(body.at("tail_pa"), 45);
  EXPECT_EQ(EscapeXmlText("a<b>&\"c'"), "a&lt;b&gt;&amp;\"c'");
}

TEST(CobsSubmissionTest, OptionsFileKeepsNoToken) {
  // The test gets a data folder of its own, so the first read finds no files and must answer false
  // with the defaults filled in.
  ScopedDataDir data;
  CobsOptions options;
  EXPECT_FALSE(ReadCobsOptions(options));
  EXPECT_EQ(options.url, "https://cobs.si/api/single_obs.api");
  EXPECT_EQ(options.tokenMode, 0);
  EXPECT_EQ(options.customToken, "");

  options.url = "https://example.org/api/single_obs.api";
  options.customToken = "secret-token-1";
  options.tokenMode = 1;
  ASSERT_TRUE(SaveCobsOptions(options));
  const auto bytes = ReadFileBytes(data.path() / "settings_cobs_options.dat");
  ASSERT_EQ(bytes.size(), 4 + kCobsOptionsRecordBytes);
  EXPECT_EQ(Get<std::int32_t>(bytes, 0), 0x1FFFF);
  // The record follows a 4-byte version word, so the token field begins at 4 + 4096 and the mode
  // at 4 + 8192 = 8196. A zero first byte means that the token field is empty.
  EXPECT_EQ(Get<char>(bytes, 4 + 4096), '\0');
  EXPECT_EQ(Get<std::int32_t>(bytes, 4 + 8192), 1);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("secret-token-1"), std::string::npos);
  const fs::path tokenFile = data.path() / "cobs_custom_token.txt";
  ASSERT_TRUE(fs::exists(tokenFile));
  EXPECT_EQ(fs::status(tokenFile).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  CobsOptions back;
  ASSERT_TRUE(ReadCobsOptions(back));
  EXPECT_EQ(back.url, options.url);
  EXPECT_EQ(back.customToken, "secret-token-1");
  EXPECT_EQ(back.tokenMode, 1);

  // A token left in the file's field by an older program is taken, and the next save moves it.
  std::vector<unsigned char> old = bytes;
  const std::string legacy = "legacy-token";
  std::copy(legacy.begin(), legacy.end(), old.begin() + 4 + 4096);
  WriteFileBytes(data.path() / "settings_cobs_options.dat", old);
  // Without the token file, the only source left is the field in the record.
  fs::remove(tokenFile);
  ASSERT_TRUE(ReadCobsOptions(back));
  EXPECT_EQ(back.customToken, legacy);
  ASSERT_TRUE(SaveCobsOptions(back));
  const auto saved = ReadFileBytes(data.path() / "settings_cobs_options.dat");
  EXPECT_EQ(std::string(saved.begin(), saved.end()).find(legacy), std::string::npos);
  ASSERT_TRUE(ReadCobsOptions(back));
  EXPECT_EQ(back.customToken, legacy);
}

// Members are initialised in the order declared, and that order matters: the folder must exist
// before the certificate is made in it, and the certificate and key before the server opens them.
// The handler answers 400 to any token but good-token and records each request, so tests can count
// what arrived. When ready is false the tests using it skip.
struct CobsStandin {
  TempDir dir;
  bool ready = MakeCertificate(dir.path());
  std::string cert = (dir.path() / "cert.pem").string();
  Loopback<httplib::SSLServer> https{cert.c_str(), (dir.path() / "key.pem").string().c_str()};
  std::mutex mutex;
  std::vector<httplib::Request> requests;

  CobsStandin() {
    https.server().Post(
        "/api/single_obs.api", [this](const httplib::Request& req, httplib::Response& res) {
          std::lock_guard lock(mutex);
          requests.push_back(req);
          if (req.get_header_value("Authorization") != "Token good-token") {
            res.status = 400;
            res.set_content(R"({"code": 400, "message": "Invalid token"})", "application/json");
            return;
          }
          res.set_content(R"({"validated": true})", "application/json");
        });
    https.Start();
  }
  CobsOptions Options(std::string token) {
    return {https.Url("/api/single_obs.api", "https"), std::move(token), 1};
  }
};

TEST(CobsSubmissionTest, PostReachesTheServiceWithItsHeaders) {
  ScopedDataDir data;
  CobsStandin cobs;
  if (!cobs.ready) GTEST_SKIP() << "openssl tool not available";
  CobsObservation o;
  o.comet = "29P";
  o.magnitude = "12.5";
  o.submitMode = "TEST";
  CobsSubmitResult r = SubmitCobsObservation(o, cobs.Options("good-token"), {.caFile = cobs.cert});
  ASSERT_TRUE(r.sent) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.response, R"({"validated": true})");
  ASSERT_EQ(cobs.requests.size(), 1u);
  const httplib::Request& req = cobs.requests[0];
  EXPECT_EQ(req.get_header_value("Accept"), "application/json");
  EXPECT_EQ(req.get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(req.get_header_value("User-Agent"), "VarnuClient/1.0");
  const Json body = Json::parse(req.body);
  EXPECT_EQ(body.at("comet"), "29P");
  EXPECT_EQ(body.at("magnitude"), 12.5);
  EXPECT_EQ(body.at("validate_only"), true);

  // An error status is still an answer.
  r = SubmitCobsObservation(o, cobs.Options("bad-token"), {.caFile = cobs.cert});
  EXPECT_TRUE(r.sent);
  EXPECT_EQ(r.status, 400);
  EXPECT_NE(r.response.find("Invalid token"), std::string::npos);

  // Without trusting the stand-in's certificate nothing is sent, and no token is told.
  r = SubmitCobsObservation(o, cobs.Options("good-token"));
  EXPECT_FALSE(r.sent);
  EXPECT_EQ(r.error.find("good-token"), std::string::npos);
  // Still the two earlier requests: the third stopped at the certificate, before the request
  // itself was sent.
  EXPECT_EQ(cobs.requests.size(), 2u);
}

TEST(CobsSubmissionTest, RefusedBeforeAnythingIsSent) {
  ScopedDataDir data;
  CobsStandin cobs;
  if (!cobs.ready) GTEST_SKIP() << "openssl tool not available";
  struct Case {
    CobsOptions options;
    const char* error;
  };
  const std::string https = cobs.https.Url("/api/single_obs.api", "https");
  // Each case passes the checks before the one it is meant to fail, so the expected texts also fix
  // the order URL, scheme, token. The last one has a custom token, which mode 0 ignores, and the
  // folder has no service token file yet.
  const Case cases[] = {
      {{"", "t", 1}, "Could not parse URL for COBS submission"},
      {{"not a url", "t", 1}, "Could not parse URL for COBS submission"},
      {{cobs.https.Url("/api/single_obs.api", "http"), "t", 1},
       "The COBS submission URL must begin with https://"},
      {{https, "", 1}, "Please specify a token"},
      {{https, "t", 0},
       "No COBS service token is set up (cobs_service_token.txt in the data folder)."},
  };
  for (const Case& c : cases) {
    const CobsSubmitResult r = SubmitCobsObservation({}, c.options, {.caFile = cobs.cert});
    EXPECT_FALSE(r.sent) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
  // A service token readable by others is not used.
  const fs::path serviceToken = data.path() / "cobs_service_token.txt";
  const std::string token = "0123456789abcdef0123456789abcdef01234567";
  // The temporary stream closes at the end of this statement, so the content is in the file before
  // its mode is changed.
  std::ofstream(serviceToken) << token << "\n";
  fs::permissions(serviceToken,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_FALSE(SubmitCobsObservation({}, {https, "", 0}, {.caFile = cobs.cert}).sent);
  // Covers the loop above as well: none of its cases reached the server.
  EXPECT_TRUE(cobs.requests.empty());
  fs::permissions(serviceToken, fs::perms::owner_read | fs::perms::owner_write);
  // The same call as before; only the file's mode has changed, so the mode alone caused the
  // refusal.
  const CobsSubmitResult r = SubmitCobsObservation({}, {https, "", 0}, {.caFile = cobs.cert});
  EXPECT_TRUE(r.sent) << r.error;
  ASSERT_EQ(cobs.requests.size(), 1u);
  EXPECT_EQ(cobs.requests[0].get_header_value("Authorization"), "Token " + token);
}

}  // namespace
