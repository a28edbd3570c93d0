// The service with astrometry.net's own solve-field and Tycho-2 index files: frames made from
// the index's own star table are solved through the protocol, one alone and two as a batch.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/binary_io.h"
#include "imagemodel/fits_card.h"
#include "solve_service/credentials.h"
#include "solve_service/gzip_codec.h"
#include "solve_service/service_options.h"
#include "solve_service/solve_service.h"
#include "tests/solve_service_client.h"
#include "tests/test_support.h"
#include "tests/tycho2_field_frames.h"

namespace solve_service {
namespace {

using varnu::test::Sky;

// Factor from degrees to radians: sky positions and rotations in this test are held in radians,
// while the request's hint text is in degrees.
constexpr double kDegree = varnu::test::kRadiansPerDegree;
constexpr int kSide = 1024;
constexpr double kScale = 10.0;  // arcseconds per pixel

// The camera's stars as the client lists them (FITS pixels less one half), brightest first in
// the table's order.
std::vector<XyStar> Frame(const std::vector<Sky>& stars, Sky centre, double rotation) {
  // The flux falls by one per star (5000, 4999, ...), because solve-field is told to sort by FLUX
  // and would otherwise lose the table's order. The half pixel taken off here is the one the
  // service adds back to the solution's reference pixel.
  std::vector<XyStar> frame;
  for (const auto& p : varnu::test::FieldStars(stars, {centre, rotation, kScale, kSide})) {
    frame.push_back({static_cast<float>(p.x - kClientToFitsPixel),
                     static_cast<float>(p.y - kClientToFitsPixel),
                     5000.0f - static_cast<float>(frame.size()), 100.0f});
  }
  return frame;
}

// The solution's centre matches within 2 arcseconds and its rotation within 0.05 degrees.
void ExpectSolution(std::string_view header, Sky centre, double rotation) {
  ASSERT_TRUE(IsPlateSolutionHeader(header));
  // The solver is asked to put the reference pixel at the image centre, 1024 / 2 = 512 in the
  // client's positions. The half-pixel shift makes that 512.5 in FITS pixels, which is (1024 + 1)
  // / 2.
  EXPECT_DOUBLE_EQ(varnu::test::HeaderValue(header, "CRPIX1"), (kSide + 1) / 2.0);
  const auto error = varnu::test::SolutionErrorOf(header, {centre, rotation, kScale, kSide});
  EXPECT_LT(error.centreArcsec, 2.0);
  EXPECT_NEAR(error.rotationDegrees, 0, 0.05);
}

TEST(SolveFieldRealTest, SolvesIndexFramesAloneAndAsABatch) {
  const std::string program = FindProgram("solve-field");
  if (program.empty() || !std::filesystem::exists(varnu::test::kTycho2IndexFile)) {
    GTEST_SKIP() << "needs solve-field and the Tycho-2 index files (Debian packages "
                    "astrometry.net and astrometry-data-tycho2-10-19-littleendian)";
  }
  const auto file = ReadWholeFile(varnu::test::kTycho2IndexFile, 1u << 30);
  ASSERT_TRUE(file);
  const auto stars = varnu::test::IndexStars(*file);
  // Guards against a table that was read wrongly or cut short, which would otherwise show up later
  // as a puzzling failure to solve.
  ASSERT_GT(stars.size(), 100000u);

  varnu::test::TempDir data;
  ServiceSettings settings;
  settings.dataFolder = data.path();
  settings.user = "observer";
  settings.passwordDigest = PasswordDigest("pw");
  settings.solver = {program, 120};
  SolveService service(settings);
  // Start returns an empty string on success. Port 0 takes a free port, which service.port() then
  // gives to the client.
  ASSERT_EQ(service.Start("127.0.0.1", 0), "");
  test::ServiceClient client(service.port());

  // The hint sent below is off on purpose: it names 187.3, 10.2 for a frame centred on 187.5, 10,
  // about 0.28 degrees away but well inside its 3 degree radius. Its scale range of 8 to 12
  // arcseconds per pixel encloses the true 10.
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

  // Both centres lie within about 0.4 degrees of the reference, as if the mount had drifted. The
  // service searches a radius of one field diagonal around the reference, here 1448 pixels * 10 /
  // 3600, about 4 degrees.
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
  // Waiting for the second record is enough, because the service publishes the combined solutions
  // before the last record.
  ASSERT_FALSE(client.WaitFor(batchResults + "batch_done_file_001").empty());
  const auto packed = client.Get(batchResults + "combined_solutions.gz")->body;
  const auto combined = GzipDecompress(
      {reinterpret_cast<const unsigned char*>(packed.data()), packed.size()}, 1 << 24);
  ASSERT_TRUE(combined);
  ByteReader r(*combined);
  // The layout is the number of solutions and the largest header size, then for each solution its
  // image index, header size and header. Finding indexes 0 and 1 in order shows that both images
  // were solved.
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
