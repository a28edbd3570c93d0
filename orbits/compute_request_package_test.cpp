/*
 * Runs the package builders against a data folder of the test's own and checks what they leave on
 * disk, in the header and in the log. The fixture supplies an observatory, a log that collects
 * messages and a recorder for message boxes. A test typically changes the context or the target,
 * calls a builder and reads the results back through OpsText and ReadPacked, which looks at the
 * packed file and not at its compressed form. Other tests call the encoders or time functions
 * directly. Many checks use fixed byte offsets, so a change of layout shows up here.
 */
#include "orbits/compute_request_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "orbits/requested_object.h"
#include "reports/obs_line_test_lines.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr double kT0 = 1677261600.0;  // 2023-02-24 18:00:00 UTC
// kT0 is 19412.75 days after the start of 1970, and 2440587.5 + 19412.75 = 2460000.25.
constexpr double kJd0 = 2460000.25;

// Plain arithmetic with no calendar in between, so it checks TimeToJulianDate by another route.
double UnixToJd(double seconds) {
  return seconds / 86400.0 + 2440587.5;
}

// Collects newline-terminated lines; text after the last newline is dropped, so a final date
// without its newline would make the count too small.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// The packed request: its kind and the files in order.
struct Packed {
  std::int32_t magic = 0, kind = 0;
  std::vector<std::string> files;
};

Packed ReadPacked() {
  Packed p;
  const auto bytes = ReadWholeFile(GetOpsPath("online_findorb_request.dat"), 1 << 24);
  // A missing file gives zeros and an empty list, so checks on magic, kind or file count fail.
  if (!bytes) return p;
  ByteReader r(*bytes);
  p.magic = r.Int32().value_or(0);
  p.kind = r.Int32().value_or(0);
  const int count = r.Int32().value_or(0);
  for (int i = 0; i < count; ++i) {
    std::string text(static_cast<std::size_t>(r.Int32().value_or(0)), '\0');
    // A failed read ends the loop, so a cut file shows as a short list.
    if (!r.Bytes({reinterpret_cast<unsigned char*>(text.data()), text.size()})) break;
    p.files.push_back(std::move(text));
  }
  return p;
}

std::string OpsText(std::string_view name) {
  const auto bytes = ReadWholeFile(GetOpsPath(name), 1 << 24);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

template <class T>
T At(const std::string& bytes, std::size_t offset) {
  // Copied byte by byte because an offset need not suit T's alignment: the photometry test reads a
  // double at byte 52.
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

class ComputeRequestPackageTest : public ::testing::Test {
 protected:
  ComputeRequestPackageTest() {
    observatory.mpcCode = "Z99";
    observatory.latitude = 45.5;
    // Hemisphere 1 means south for latitude and west for longitude, so this site prints as N
    // 45.5000 and W  10.2500.
    observatory.latHemisphere = 0;
    observatory.longitude = 10.25;
    observatory.lonHemisphere = 1;
    context.observatory = &observatory;
    context.log = [this](std::string text, int) { log.push_back(std::move(text)); };
    context.zip = {.folder = varnu::test::BinDir() + "/bin/000_misc"};
  }
  std::string WriteObservations(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = (data.path() / name).string();
    // Binary mode keeps the CRLF as written, since copies are compared byte for byte.
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
    return path;
  }
  // Day 24.75 is 18:00, the same instant as kT0. The five blanks before K20A00B belong to the
  // 12-character designation.
  static std::string FirstObservation() {
    return obs_line_test::Observation("     K20A00B").At(16, "2023 02 24.75000 ").text;
  }

  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Observatory observatory;
  RequestPackageContext context;
  std::vector<std::string> log;
};

TEST_F(ComputeRequestPackageTest, ImageSetTimesAreFollowedByAGrid) {
  // The rows sit on both sides of the first step change. 599 minutes count as 600 one-minute
  // points, so the step becomes 600 s and the grid has floor(599 / 10) + 1 = 60 points; 30 days
  // would need 721 hourly points and are cut to 601.
  const struct {
    const char* name;
    std::vector<double> offsets;  // seconds after kT0
    std::size_t gridCount;
    double step;
  } cases[] = {
      {"one image", {0}, 0, 0},
      {"10 minutes", {0, 300, 600}, 11, 60},
      {"598 minutes", {0, 598 * 60.0}, 599, 60},
      {"599 minutes", {0, 599 * 60.0}, 60, 600},
      {"10 hours", {0, 36000}, 61, 600},
      {"30 days", {0, 30 * 86400.0}, 601, 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TargetElements target;
    target.kind = kTargetImageSet;
    context.times.imageTimes.clear();
    for (double o : c.offsets) context.times.imageTimes.push_back(kT0 + o);
    ComputeRequestHeader header;
    ASSERT_TRUE(BuildEphemerisRequestPackage(target, context, header));
    const std::vector<std::string> lines = Lines(OpsText("requested-jd.txt"));
    // Image times come first and the grid follows, so the first image's date is expected twice
    // when there is a grid.
    ASSERT_EQ(lines.size(), c.offsets.size() + c.gridCount);
    // The file holds six decimals, which rounds by up to 0.0000005 day; the tolerance leaves room
    // for that.
    for (std::size_t i = 0; i < c.offsets.size(); ++i)
      EXPECT_NEAR(std::stod(lines[i]), UnixToJd(kT0 + c.offsets[i]), 1e-6);
    for (std::size_t g = 0; g < c.gridCount; ++g)
      EXPECT_NEAR(std::stod(lines[c.offsets.size() + g]), UnixToJd(kT0 + c.step * g), 1e-6);
    EXPECT_EQ(header.timeCount, static_cast<std::int32_t>(lines.size()));
    EXPECT_DOUBLE_EQ(header.firstJulianDate, kJd0);
    EXPECT_EQ(header.requestType, kTargetImageSet);
    EXPECT_EQ(ReadPacked().files.at(1), OpsText("requested-jd.txt"));
  }
  TargetElements empty;
  context.times.imageTimes.clear();
  ComputeRequestHeader header;
  // With no times the build stops at the date step, after observer info has been written.
  EXPECT_FALSE(BuildEphemerisRequestPackage(empty, context, header));
  EXPECT_EQ(log.back(), "Unable to create file of requested JD");
}

TEST_F(ComputeRequestPackageTest, PlannerTimesEndAtTheFirstTimeNotBeforeTheStop) {
  // The last time is the first one at or past the stop: 0, 25, 50 and 75 minutes for the hour. A
  // year of minutes is cut at 4321 entries, the start and three days after it.
  const struct {
    const char* name;
    double stop;
    std::int32_t step;
    std::optional<std::vector<double>> rows;
    std::size_t count;
  } cases[] = {
      {"stop at start", kT0, 10, std::nullopt, 1},
      {"one hour in 25 minutes", kT0 + 3600, 25, std::nullopt, 4},
      {"a year in minutes", kT0 + 365 * 86400.0, 1, std::nullopt, 4321},
      {"the planner's rows", kT0 + 3600, 10, std::vector<double>{1.5, 2.5}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TargetElements target;
    target.kind = kTargetPlanner;
    target.start = kT0;
    target.stop = c.stop;
    target.step = c.step;
    EphemerisTimeSources sources;
    sources.plannerRows = c.rows;
    const std::vector<double> jds = TargetRequestTimes(target, sources);
    ASSERT_EQ(jds.size(), c.count);
    // The rows replace the computed times altogether, so start, stop and step have no effect.
    if (c.rows) {
      EXPECT_EQ(jds, *c.rows);
      continue;
    }
    // These dates have not been through the six-decimal text, so the tolerance is 100 times
    // tighter than for the file.
    for (std::size_t i = 0; i < jds.size(); ++i)
      EXPECT_NEAR(jds[i], UnixToJd(kT0 + c.step * 60.0 * i), 1e-8);
  }
}

// One target is encoded three times, changing the values that pick the kind: a non-zero mean
// anomaly gives 100, zero gives 200, and a state vector gives 700.
TEST_F(ComputeRequestPackageTest, TargetElementsBecomeOneRequestedObject) {
  TargetElements target;
  target.orbit.name = "[K20A00B][][2020 AB]";
  // Three different dates, so that a swapped date field is noticed.
  target.orbit.stateEpochJd = 2460100.5;
  target.orbit.epochJd = 2460200.5;
  target.orbit.perihelionJd = 2460300.5;
  target.orbit.h = 15.25;
  target.orbit.g = 0.15;
  auto& v = target.orbit.values;
  v[kElementM] = 10;
  v[kElementA] = 2.5;
  v[kElementE] = 0.1;
  v[kElementQ] = 2.25;
  v[kElementI] = 5;
  v[kElementPeri] = 30;
  v[kElementNode] = 40;

  const auto encode = [&] {
    const RequestedObjects objects = TargetElementsToRequestedObject(target);
    EXPECT_EQ(objects.objectName, target.orbit.name);
    EXPECT_EQ(objects.objects.size(), 1u);
    const auto bytes = EncodeRequestedObject(objects.objects.at(0));
    return std::string(bytes.begin(), bytes.end());
  };
  std::string b = encode();
  ASSERT_EQ(b.size(), kRequestedObjectBytes);
  EXPECT_EQ(At<std::int32_t>(b, 0), 100);
  EXPECT_EQ(b.substr(4, 76), std::string(76, '\0'));  // no designation, number or name
  // This kind sends the element epoch, not the state epoch, and leaves the perihelion date at
  // zero.
  EXPECT_EQ(At<double>(b, 80), 2460200.5);
  EXPECT_EQ(At<double>(b, 88), 0.0);
  // Six doubles from byte 104, in the order kElementM, A, E, I, Peri, Node; kElementQ is not among
  // them.
  const double meanAnomaly[] = {10, 2.5, 0.1, 5, 30, 40};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(At<double>(b, 104 + 8 * i), meanAnomaly[i]);
  EXPECT_EQ(At<float>(b, 160), 15.25f);
  EXPECT_EQ(At<float>(b, 164), 0.15f);
  // The 208 bytes from the slope's end to the record's end at 376 must be zero.
  EXPECT_EQ(b.substr(168), std::string(376 - 168, '\0'));

  v[kElementM] = 0;  // a comet, even with a semi-major axis
  b = encode();
  EXPECT_EQ(At<std::int32_t>(b, 0), 200);
  EXPECT_EQ(At<double>(b, 88), 2460300.5);
  EXPECT_EQ(At<double>(b, 96), 2.25);
  EXPECT_EQ(At<double>(b, 104), 0.0);
  // kElementA still holds 2.5 in the target, but this kind leaves its slot zero.
  EXPECT_EQ(At<double>(b, 112), 0.0);
  EXPECT_EQ(At<double>(b, 120), 0.1);
  // The magnitude is not sent for this kind, though orbit.h is 15.25.
  EXPECT_EQ(At<float>(b, 160), 0.0f);

  // kElementM is still 0, so this shows that a state vector outranks the elements. The epoch
  // switches to the state's own, and the six slots from 104 now hold the state.
  target.orbit.state = {1, 2, 3, 0.01, 0.02, 0.03};
  b = encode();
  EXPECT_EQ(At<std::int32_t>(b, 0), 700);
  EXPECT_EQ(At<double>(b, 80), 2460100.5);
  EXPECT_EQ(At<double>(b, 88), 2460300.5);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(At<double>(b, 104 + 8 * i), target.orbit.state[i]);
  EXPECT_EQ(At<float>(b, 160), 15.25f);
}

TEST_F(ComputeRequestPackageTest, DatabaseRecordsBecomeTargets) {
  OrbitRecord asteroid;
  asteroid.elementType = kElementsMpcorb;
  asteroid.packedDesignation = "00433";
  asteroid.numberText = "(433)";
  asteroid.name = "Eros";
  asteroid.epochYear = 2023;
  asteroid.epochMonth = 2;
  asteroid.epochDay = 25;
  asteroid.meanAnomaly = 1;
  asteroid.semiMajorAxis = 1.45;
  // A value that must not get through: this record type uses the semi-major axis and leaves
  // kElementQ at 0.
  asteroid.perihelionDistance = 9;
  asteroid.eccentricity = 0.2;
  asteroid.absoluteMagnitude = 10.5f;
  asteroid.slope = 0.25f;
  TargetElements target;
  OrbitRecordToTargetElements(target, asteroid);
  EXPECT_EQ(target.orbit.name, "[00433][(433)][Eros]");
  EXPECT_EQ(target.orbit.epochJd, 2460000.5);
  EXPECT_EQ(target.orbit.values[kElementM], 1.0);
  EXPECT_EQ(target.orbit.values[kElementA], 1.45);
  EXPECT_EQ(target.orbit.values[kElementQ], 0.0);
  EXPECT_EQ(target.orbit.values[kElementE], 0.2);
  EXPECT_EQ(target.orbit.h, 10.5);
  EXPECT_EQ(target.orbit.g, 0.25);
  EXPECT_EQ(TargetElementsToRequestedObject(target).objects.at(0).kind, kRequestedMeanAnomaly);

  OrbitRecord comet;
  comet.elementType = kElementsComet;
  comet.numberText = "2P";
  comet.name = std::string(60, 'x');
  comet.epochJd = 2460400.5;
  // The comet's anomaly, axis and magnitude must be left out as well; its perihelion distance and
  // date are what counts.
  comet.meanAnomaly = 5;
  comet.semiMajorAxis = 2.2;
  comet.perihelionDistance = 0.34;
  comet.perihelionYear = 2024;
  comet.perihelionMonth = 3;
  comet.perihelionDay = 10;
  comet.perihelionHours = 6;
  comet.absoluteMagnitude = 11;
  // The same target is filled again, so the asteroid's anomaly, axis and magnitude have to be
  // cleared.
  OrbitRecordToTargetElements(target, comet);
  // The full text would be 7 + 60 + 1 = 68 characters; cutting it at 63 loses four x and the
  // closing bracket.
  EXPECT_EQ(target.orbit.name, "[][2P][" + std::string(56, 'x'));  // 63 characters
  EXPECT_EQ(target.orbit.epochJd, 2460400.5);
  EXPECT_EQ(target.orbit.values[kElementM], 0.0);
  EXPECT_EQ(target.orbit.values[kElementA], 0.0);
  EXPECT_EQ(target.orbit.values[kElementQ], 0.34);
  // 10 March 2024 is 2460379.5 at 0h, and 6 hours add 0.25.
  EXPECT_NEAR(target.orbit.perihelionJd, 2460379.75, 1e-9);
  EXPECT_EQ(target.orbit.h, 0.0);
  const RequestedObject o = TargetElementsToRequestedObject(target).objects.at(0);
  EXPECT_EQ(o.kind, kRequestedPerihelion);
  EXPECT_EQ(o.q, 0.34);
}

TEST_F(ComputeRequestPackageTest, PositionsSendEveryCandidateAtTheReferenceTime) {
  OrbitRecord asteroid;
  asteroid.elementType = kElementsMpcorb;
  asteroid.packedDesignation = "00433";
  asteroid.numberText = "(433)";
  asteroid.name = "Eros";
  asteroid.epochYear = 2024;
  asteroid.epochMonth = 3;
  asteroid.epochDay = 31;
  // Set for the asteroid and left alone for the comet; it comes out as the 16-bit flag at offset
  // 320.
  asteroid.positionValid = true;
  asteroid.meanAnomaly = 1;
  asteroid.semiMajorAxis = 1.45;
  asteroid.absoluteMagnitude = 10.5f;
  OrbitRecord comet;
  comet.elementType = kElementsComet;
  comet.numberText = "2P";
  comet.perihelionDistance = 0.34;
  comet.perihelionYear = 2024;
  comet.perihelionMonth = 3;
  comet.perihelionDay = 10;
  comet.perihelionHours = 6;
  const OrbitRecord* records[] = {&asteroid, &comet};
  ComputeRequestHeader header;
  ASSERT_TRUE(BuildPositionsRequestPackage(301, records, kJd0, context, header));
  EXPECT_EQ(header.objectName, "multiple");
  EXPECT_EQ(header.objectCount, 2);
  EXPECT_EQ(header.timeCount, 1);
  EXPECT_EQ(header.firstJulianDate, kJd0);
  EXPECT_EQ(header.requestType, 301);

  const Packed packed = ReadPacked();
  EXPECT_EQ(packed.magic, 0x1ffff);
  EXPECT_EQ(packed.kind, 301);
  ASSERT_EQ(packed.files.size(), 3u);
  // %8.4f pads 10.2500 with one blank, hence the two spaces after W.
  EXPECT_EQ(packed.files[0], "LAT=N 45.5000\nLON=W  10.2500\nMPC_CODE=Z99\n");
  EXPECT_EQ(packed.files[1], "2460000.250000\n");
  const std::string& objects = packed.files[2];
  ASSERT_EQ(objects.size(), 8 + 2 * kRequestedObjectBytes);
  EXPECT_EQ(At<std::int32_t>(objects, 0), 0x1ffff);
  EXPECT_EQ(At<std::int32_t>(objects, 4), 2);
  // The 8 bytes ahead are the magic and the object count; the records follow back to back.
  const std::string a = objects.substr(8, kRequestedObjectBytes);
  const std::string c = objects.substr(8 + kRequestedObjectBytes);
  EXPECT_EQ(At<std::int32_t>(a, 0), 100);
  // The text fields start at 4, 16 and 28, and c_str() stops at the zero that ends the text.
  EXPECT_STREQ(a.c_str() + 4, "00433");
  EXPECT_STREQ(a.c_str() + 16, "(433)");
  EXPECT_STREQ(a.c_str() + 28, "Eros");
  EXPECT_EQ(At<double>(a, 88), 0.0);
  EXPECT_EQ(At<double>(a, 104), 1.0);
  EXPECT_EQ(At<double>(a, 112), 1.45);
  EXPECT_EQ(At<std::int16_t>(a, 152), 2024);
  EXPECT_EQ(At<std::int16_t>(a, 154), 3);
  EXPECT_EQ(At<std::int16_t>(a, 156), 31);
  EXPECT_EQ(At<float>(a, 160), 10.5f);
  EXPECT_EQ(At<std::int16_t>(a, 320), 1);
  EXPECT_EQ(At<std::int32_t>(c, 0), 200);
  EXPECT_STREQ(c.c_str() + 16, "2P");
  EXPECT_NEAR(At<double>(c, 88), 2460379.75, 1e-9);
  EXPECT_EQ(At<double>(c, 96), 0.34);
  EXPECT_EQ(At<std::int16_t>(c, 320), 0);

  // An empty list gets past observer info and times and fails at the objects step.
  EXPECT_FALSE(BuildPositionsRequestPackage(300, {}, kJd0, context, header));
  EXPECT_EQ(log.back(), "Unable to create file of requested objects");
}

TEST_F(ComputeRequestPackageTest, ObserverInfoNamesTheSite) {
  // Statuses 1 to 3 replace the code Z99 by 247. With altitude on, the height takes that line; the
  // fixture never sets it, so 1000 is the default of Observatory.
  const struct {
    int status;
    bool altitude;
    const char* code;
  } cases[] = {{kObsStatusHaveCode, false, "Z99"},
               {1, false, "247"},
               {2, false, "247"},
               {3, false, "247"},
               {kObsStatusHaveCode, true, "1000.000000"}};
  observatory.latitude = 33.25;
  observatory.latHemisphere = 1;
  observatory.lonHemisphere = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    observatory.status = c.status;
    EXPECT_EQ(ObserverInfoText(&observatory, std::nullopt, c.altitude),
              std::string("LAT=S 33.2500\nLON=E  10.2500\nMPC_CODE=") + c.code + "\n");
  }
  // The own site wins over the observatory passed with it, and its altitude is sent though the
  // flag is false. Latitude is padded with zeros to seven characters, 05.0000, while longitude is
  // padded with blanks.
  EXPECT_EQ(ObserverInfoText(&observatory, OwnObserverSite{5, 120.5, 12.5}, false),
            "LAT=N 05.0000\nLON=E 120.5000\nMPC_CODE=12.500000\n");
  EXPECT_FALSE(ObserverInfoText(nullptr, std::nullopt, false));
}

TEST_F(ComputeRequestPackageTest, NoObservatoryStopsThePackageWithABox) {
  context.observatory = nullptr;
  ComputeRequest request;
  // The observation file is readable, so the failure comes from the missing site alone.
  request.observationFile = WriteObservations("obs.txt", {FirstObservation()});
  ObservationCopyCounter counter;
  ComputeRequestHeader header;
  EXPECT_FALSE(BuildOrbitRequestPackage(request, counter, context, header));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please specify Observatory information\r\nSettings->Observatory");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  // This is the whole log: the toggle, copy and pack steps did not run.
  EXPECT_EQ(log, std::vector<std::string>{"Unable to create file for observer info"});
  EXPECT_FALSE(std::filesystem::exists(GetOpsPath("online_findorb_request.dat.gz")));
}

TEST_F(ComputeRequestPackageTest, OrbitRequestsCopyTheirObservationsOnce) {
  // The COM line is no observation, so the name must come from the line after it.
  const std::string first = WriteObservations("a.txt", {"COM first line", FirstObservation()});
  ObservationCopyCounter counter;
  ComputeRequest request;
  request.observationFile = first;
  request.toggles = {1, 0, 1};
  ComputeRequestHeader header;
  ASSERT_TRUE(BuildOrbitRequestPackage(request, counter, context, header));
  EXPECT_EQ(request.sequenceNumber, 0);
  // The leading blanks are kept, as the name is the 12 columns as written.
  EXPECT_EQ(header.objectName, "     K20A00B");
  EXPECT_EQ(header.objectCount, 1);
  EXPECT_EQ(header.timeCount, 0);
  EXPECT_NEAR(header.firstJulianDate, kJd0, 1e-9);
  EXPECT_EQ(header.requestType, 400);
  Packed packed = ReadPacked();
  EXPECT_EQ(packed.kind, 400);
  ASSERT_EQ(packed.files.size(), 3u);
  EXPECT_EQ(packed.files[0], "LAT=N 45.5000\nLON=W  10.2500\nMPC_CODE=Z99\n");
  ByteWriter toggles;
  for (std::int32_t x : {0x1ffff, 3, 1, 0, 1}) toggles.Int32(x);
  EXPECT_EQ(packed.files[1], std::string(toggles.bytes().begin(), toggles.bytes().end()));
  const std::string firstText = OpsText("0000-observations.txt");
  // The packed file holds the numbered copy, and observations.txt gets the same bytes.
  EXPECT_EQ(packed.files[2], firstText);
  EXPECT_EQ(OpsText("observations.txt"), firstText);

  // A file without observations still goes, named "astrometry".
  ComputeRequest other;
  other.observationFile = WriteObservations("b.txt", {"not an observation"});
  ASSERT_TRUE(BuildOrbitRequestPackage(other, counter, context, header));
  EXPECT_EQ(other.sequenceNumber, 1);
  EXPECT_EQ(header.objectName, "astrometry");
  EXPECT_EQ(header.firstJulianDate, 0.0);

  // Number 7 reuses its copy; the file it named is not read again.
  std::ofstream(GetOpsPath("0007-observations.txt"), std::ios::binary)
      << FirstObservation() << "\r\n";
  ComputeRequest again;
  // This path does not exist, so success proves that the numbered copy was used.
  again.observationFile = (data.path() / "gone.txt").string();
  again.sequenceNumber = 7;
  ASSERT_TRUE(BuildOrbitRequestPackage(again, counter, context, header));
  EXPECT_EQ(again.sequenceNumber, 7);
  EXPECT_EQ(header.objectName, "     K20A00B");
  packed = ReadPacked();
  EXPECT_EQ(packed.files.at(2), FirstObservation() + "\r\n");
  EXPECT_EQ(OpsText("observations.txt"), FirstObservation() + "\r\n");
  // The next number is still 2, as the request with number 7 took none from the counter.
  EXPECT_EQ(counter.Take(), 2);

  ComputeRequest missing;
  missing.sequenceNumber = 9;
  // Not finding an observation in the absent copy is no failure in itself; the build goes on to
  // the copy step, whose text is logged.
  EXPECT_FALSE(BuildOrbitRequestPackage(missing, counter, context, header));
  EXPECT_EQ(log.back(), "Unable to create concat file of requested objects");
}

TEST_F(ComputeRequestPackageTest, PhotometrySetsGoWithTheirSites) {
  TargetElements target;
  target.kind = kTargetPhotometry;
  target.orbit.name = "[00433][(433)][Eros]";
  target.orbit.values[kElementQ] = 1.1;
  // The leading 0.0 is written and counted, but the header's first date skips it: 3 times, the
  // first 2460001.5.
  target.photometrySets = {{"Z99", 10.5, -20.25, {0.0, 2460001.5}}, {"568", -155.5, 19.75, {7.5}}};
  ComputeRequestHeader header;
  ASSERT_TRUE(BuildPhotometryRequestPackage(target, context, header));
  EXPECT_TRUE(target.photometrySets.empty());
  EXPECT_EQ(header.objectName, "[00433][(433)][Eros]");
  EXPECT_EQ(header.timeCount, 3);
  EXPECT_EQ(header.firstJulianDate, 2460001.5);
  const Packed packed = ReadPacked();
  EXPECT_EQ(packed.kind, 200);
  ASSERT_EQ(packed.files.size(), 2u);
  const std::string& p = packed.files[0];
  // 8 bytes of magic and count, then per set 32 for code and site, 4 for its count and 8 a date: 8
  // + 52 + 44 = 104.
  ASSERT_EQ(p.size(), 8 + (32 + 4 + 16) + (32 + 4 + 8));
  EXPECT_EQ(At<std::int32_t>(p, 4), 2);
  EXPECT_STREQ(p.c_str() + 8, "Z99");
  EXPECT_EQ(At<double>(p, 24), 10.5);
  EXPECT_EQ(At<double>(p, 32), -20.25);
  EXPECT_EQ(At<std::int32_t>(p, 40), 2);
  // Dates start at 44, right after the 4-byte count, so the second one is at 52.
  EXPECT_EQ(At<double>(p, 52), 2460001.5);
  // The second set starts at 8 + 52 = 60, which puts its count at 92 and its date at 96.
  EXPECT_STREQ(p.c_str() + 60, "568");
  EXPECT_EQ(At<std::int32_t>(p, 92), 1);
  EXPECT_EQ(At<double>(p, 96), 7.5);
  EXPECT_EQ(At<std::int32_t>(packed.files[1], 4), 1);
}

}  // namespace
