// The service with astrometry.net's own solve-field and Tycho-2 index files: frames made from
// the index's own star table are solved through the protocol, one alone and two as a batch.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

#include "foundation/binary_io.h"
#include "imagemodel/fits_card.h"
#include "solve_service/credentials.h"
#include "solve_service/gzip_codec.h"
#include "solve_service/service_options.h"
#include "solve_service/solve_service.h"
#include "tests/solve_service_client.h"
#include "tests/test_support.h"

namespace solve_service {
namespace {

constexpr const char* kIndexFile = "/usr/share/astrometry/index-tycho2-10.littleendian.fits";
constexpr double kDegree = std::numbers::pi / 180;
constexpr int kSide = 1024;
constexpr double kScale = 10.0;  // arcseconds per pixel

struct Sky {
  double ra;  // radians
  double dec;
};

using Cards = std::map<std::string, std::string, std::less<>>;

// The star table of an index file: unit vectors stored as u32 between the tree's bounds.
std::vector<Sky> IndexStars(const std::vector<unsigned char>& file) {
  std::vector<double> range;
  std::vector<Sky> stars;
  for (std::size_t at = 0; at < file.size();) {
    Cards cards;
    for (bool end = false; !end && at + kFitsBlockSize <= file.size(); at += kFitsBlockSize) {
      for (std::size_t c = 0; c < kFitsBlockSize && !end; c += kFitsCardSize) {
        const std::string_view card(reinterpret_cast<const char*>(&file[at + c]), kFitsCardSize);
        end = card.starts_with("END ");
        if (card.substr(8, 1) == "=") {
          cards.emplace(TrimBlanks(card.substr(0, 8)), ParseFitsValue(card.substr(8)));
        }
      }
    }
    const std::size_t size =
        cards["NAXIS"] == "2" ? std::stoul(cards["NAXIS1"]) * std::stoul(cards["NAXIS2"]) : 0;
    ByteReader data(
        std::span<const unsigned char>(file).subspan(at, std::min(size, file.size() - at)));
    if (cards["TTYPE1"] == "kdtree_range_stars") {
      while (const auto value = data.Double()) range.push_back(*value);
    } else if (cards["TTYPE1"] == "kdtree_data_stars" && range.size() == 7) {
      for (std::size_t i = 0; i < size / 12; ++i) {
        double xyz[3];
        for (int k = 0; k < 3; ++k) {
          xyz[k] = range[k] + static_cast<std::uint32_t>(*data.Int32()) / range[6];
        }
        stars.push_back({std::atan2(xyz[1], xyz[0]), std::asin(std::clamp(xyz[2], -1.0, 1.0))});
      }
    }
    at += (size + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize;
  }
  return stars;
}

// Stars of a kSide x kSide frame centred on centre, up rotated by rotation (radians) east of
// north, in the gnomonic projection; the frame's centre is pixel (kSide + 1) / 2.
std::vector<XyStar> Frame(const std::vector<Sky>& stars, Sky centre, double rotation) {
  std::vector<XyStar> frame;
  const double pixel = kScale / 3600 * kDegree;
  for (const Sky& s : stars) {
    const double cosC = std::sin(centre.dec) * std::sin(s.dec) +
                        std::cos(centre.dec) * std::cos(s.dec) * std::cos(s.ra - centre.ra);
    if (cosC < std::cos(3 * kDegree)) continue;
    const double xi = std::cos(s.dec) * std::sin(s.ra - centre.ra) / cosC;
    const double eta = (std::cos(centre.dec) * std::sin(s.dec) -
                        std::sin(centre.dec) * std::cos(s.dec) * std::cos(s.ra - centre.ra)) /
                       cosC;
    const double u = (xi * std::cos(rotation) - eta * std::sin(rotation)) / pixel;
    const double v = (xi * std::sin(rotation) + eta * std::cos(rotation)) / pixel;
    const float x = static_cast<float>((kSide + 1) / 2.0 - u);
    const float y = static_cast<float>((kSide + 1) / 2.0 + v);
    if (x > 1 && x < kSide && y > 1 && y < kSide) {
      frame.push_back({x, y, 5000.0f - static_cast<float>(frame.size()), 100.0f});
    }
  }
  return frame;
}

double HeaderValue(std::string_view header, std::string_view keyword) {
  for (std::size_t at = 0; at + kFitsCardSize <= header.size(); at += kFitsCardSize) {
    const std::string_view card = header.substr(at, kFitsCardSize);
    if (TrimBlanks(card.substr(0, 8)) == keyword) {
      return std::stod(CleanNumericValue(card.substr(8)));
    }
  }
  return NAN;
}

// The solution's centre matches within 2 arcseconds and its rotation within 0.05 degrees.
void ExpectSolution(std::string_view header, Sky centre, double rotation) {
  ASSERT_TRUE(IsPlateSolutionHeader(header));
  EXPECT_DOUBLE_EQ(HeaderValue(header, "CRPIX1"), (kSide + 1) / 2.0);
  const double ra = HeaderValue(header, "CRVAL1") * kDegree;
  const double dec = HeaderValue(header, "CRVAL2") * kDegree;
  const double separation =
      std::acos(std::min(1.0, std::sin(dec) * std::sin(centre.dec) +
                                  std::cos(dec) * std::cos(centre.dec) * std::cos(ra - centre.ra)));
  EXPECT_LT(separation / kDegree * 3600, 2.0);
  const double angle = std::atan2(HeaderValue(header, "CD2_1"), HeaderValue(header, "CD2_2"));
  EXPECT_NEAR(angle / kDegree, rotation / kDegree, 0.05);
}

TEST(SolveFieldRealTest, SolvesIndexFramesAloneAndAsABatch) {
  const std::string program = FindProgram("solve-field");
  if (program.empty() || !std::filesystem::exists(kIndexFile)) {
    GTEST_SKIP() << "needs solve-field and the Tycho-2 index files (Debian packages "
                    "astrometry.net and astrometry-data-tycho2-10-19-littleendian)";
  }
  const auto file = ReadWholeFile(kIndexFile, 1u << 30);
  ASSERT_TRUE(file);
  const auto stars = IndexStars(*file);
  ASSERT_GT(stars.size(), 100000u);

  varnu::test::TempDir data;
  ServiceSettings settings;
  settings.dataFolder = data.path();
  settings.user = "observer";
  settings.passwordDigest = PasswordDigest("pw");
  settings.solver = {program, 120};
  SolveService service(settings);
  ASSERT_EQ(service.Start("127.0.0.1", 0), "");
  test::ServiceClient client(service.port());

  const Sky reference{187.5 * kDegree, 10 * kDegree};
  const double referenceRotation = 15 * kDegree;
  const auto answer = client.Post(
      "/upload.php",
      test::UploadBody(test::XyListBytes(kSide, kSide, Frame(stars, reference, referenceRotation)),
                       test::SingleFields("observer", PasswordDigest("pw"),
                                          "2x1x187.300000x10.200000x3.000000x8.000000x12.000000")));
  ASSERT_TRUE(answer);
  const auto [id1, id2] = test::ServiceClient::RequestId(answer->body);
  const std::string results = "/plate_solve_results/" + id1 + "-" + id2 + "/";
  ASSERT_EQ(client.WaitFor(results + "done.txt"), "solved\n");
  EXPECT_EQ(client.Get(results + "my3.wcs_idx")->body, "index-tycho2-10.littleendian.fits\n");
  ExpectSolution(client.Get(results + "my3.wcs")->body, reference, referenceRotation);

  const Sky drifted[] = {{187.8 * kDegree, 10.2 * kDegree}, {187.2 * kDegree, 9.9 * kDegree}};
  const double rotations[] = {12 * kDegree, 18 * kDegree};
  std::vector<std::string> lists;
  for (int i = 0; i < 2; ++i) {
    lists.push_back(test::XyListBytes(kSide, kSide, Frame(stars, drifted[i], rotations[i])));
  }
  const auto batch = client.Post(
      "/upload_batch_solve.php",
      test::UploadBody(test::BatchFile(id1, id2, lists, {187.5, 10, kScale, kSide, kSide}),
                       {{"username", "observer"}, {"password", PasswordDigest("pw")}}));
  ASSERT_TRUE(batch);
  const auto [b1, b2] = test::ServiceClient::RequestId(batch->body);
  const std::string batchResults = "/plate_solve_results_batch/" + b1 + "-" + b2 + "/";
  ASSERT_FALSE(client.WaitFor(batchResults + "batch_done_file_001").empty());
  const auto packed = client.Get(batchResults + "combined_solutions.gz")->body;
  const auto combined = GzipDecompress(
      {reinterpret_cast<const unsigned char*>(packed.data()), packed.size()}, 1 << 24);
  ASSERT_TRUE(combined);
  ByteReader r(*combined);
  ASSERT_EQ(r.Int32(), 2);
  r.Int32();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.Int32(), i);
    std::string header(static_cast<std::size_t>(r.Int32().value_or(0)), ' ');
    r.Bytes({reinterpret_cast<unsigned char*>(header.data()), header.size()});
    ExpectSolution(header, drifted[i], rotations[i]);
  }
}

}  // namespace
}  // namespace solve_service
