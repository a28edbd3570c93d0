// Observations of a mover on a night whose frames are each plate-solved but not aligned: the
// frames are drawn through their true tangent headers by astropy, the program reads the solved
// headers (each a little off the truth) and the reported places are held against the sky track.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "compute/compute_stack_shifts.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame_test_set.h"
#include "imagemodel/wcs_loader.h"
#include "reports/ades_psv_report.h"
#include "reports/create_observation.h"
#include "reports/obs_file.h"
#include "reports/obs_record_list.h"
#include "reports/observation_test_field.h"
#include "review/track_observation_workers.h"
#include "review/track_observations.h"
#include "tests/ades_psv_checker.h"
#include "tests/python_oracle.h"
#include "tests/report_context_fixture.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ObservationTestField;

constexpr int kFrames = 10;
constexpr double kExposure = 20.0;
constexpr double kStartX = 100.5, kY = 170.5;  // on the undrifted grid, between the stars
constexpr double kPixelsPerFrame = 2.0;        // frames are 10 s apart
constexpr double kMoverMagnitude = 12.5;

// Where the sky of each (frame, ra, dec) line falls on that frame, by astropy from the frame's
// header file; pixel centres at +0.5 as the program counts them.
constexpr const char* kImports = "import astropy.wcs\nimport astropy.io.fits";
constexpr const char* kWorldToPixel = R"(
import sys, warnings
warnings.simplefilter('ignore')
headers = sys.argv[1:-1]
wcs = [astropy.wcs.WCS(astropy.io.fits.getheader(h)) for h in headers]
for line in open(sys.argv[-1]):
    k, ra, dec = line.split()
    x, y = wcs[int(k)].world_to_pixel_values(float(ra), float(dec))
    print('%.9f %.9f' % (x + 0.5, y + 0.5))
)";

SkyPosition MoverSky(double frame) {
  return ObservationTestField::Truth(kStartX + kPixelsPerFrame * frame, kY);
}

// Full digits: six significant ones put a star up to about a pixel off its catalog place.
std::string SkyLine(int frame, const SkyPosition& p) {
  return PrintfText("%d %.12f %.12f\n", frame, p.ra, p.dec);
}

// A tangent header about the field's centre, moved by (dx, dy) pixels.
std::vector<std::string> TanCards(double dx, double dy) {
  using varnu::test::FitsCardText;
  const double cd = ObservationTestField::scale / 3600.0;
  const auto number = [](double v) { return PrintfText("%.15G", v); };
  return {FitsCardText("CTYPE1", "'RA---TAN'"),
          FitsCardText("CTYPE2", "'DEC--TAN'"),
          FitsCardText("CRPIX1", number(ObservationTestField::width / 2.0 + 0.5 + dx)),
          FitsCardText("CRPIX2", number(ObservationTestField::height / 2.0 + 0.5 + dy)),
          FitsCardText("CRVAL1", number(ObservationTestField::ra0)),
          FitsCardText("CRVAL2", number(ObservationTestField::dec0)),
          FitsCardText("CD1_1", number(-cd)),
          FitsCardText("CD1_2", "0.0"),
          FitsCardText("CD2_1", "0.0"),
          FitsCardText("CD2_2", number(cd))};
}

void WriteHeaderFile(const std::filesystem::path& path, double dx, double dy) {
  constexpr int w = ObservationTestField::width, h = ObservationTestField::height;
  std::vector<unsigned char> bytes =
      varnu::test::FitsHeaderBytes(varnu::test::ImageCards(8, w, h, TanCards(dx, dy)));
  varnu::test::Append(bytes,
                      varnu::test::FitsDataBytes(std::vector<std::uint8_t>(std::size_t(w) * h)));
  varnu::test::WriteFileBytes(path, bytes);
}

struct Night {
  double drift = 0.0;        // pixels rms per axis, frame to frame
  double headerError = 0.0;  // pixels rms per axis of each solved header
};

// The night's frames, their solved headers as the program reads them, and the mover's track.
struct DriftingSet {
  varnu::test::TempDir folder;
  ObservationTestField field;
  std::vector<WCSSolution> solved;
  std::vector<std::vector<std::uint16_t>> frames;
  std::unique_ptr<FrameOnTestSet> set;
  TrackRecord track;

  // False when the oracle is missing.
  bool Make(const Night& night) {
    field.AddGrid(3);
    std::vector<SkyPosition> stars;
    std::vector<double> magnitudes;
    for (const CatalogStar& s : field.catalog.stars) {
      stars.push_back({s.ra, s.dec});
      magnitudes.push_back(s.magnitude);
    }
    field.light.assign(field.light.size(), ObservationTestField::sky);  // drawn per frame below

    std::mt19937 random(7);
    std::normal_distribution<double> drift(0.0, night.drift), error(0.0, night.headerError);
    std::vector<std::string> args;
    std::ostringstream positions;
    for (int k = 0; k < kFrames; ++k) {
      const double dx = night.drift > 0 ? drift(random) : 0.0;
      const double dy = night.drift > 0 ? drift(random) : 0.0;
      const auto truth = folder.path() / PrintfText("true%02i.fits", k);
      const auto header = folder.path() / PrintfText("solved%02i.fits", k);
      WriteHeaderFile(truth, dx, dy);
      WriteHeaderFile(header, dx + (night.headerError > 0 ? error(random) : 0.0),
                      dy + (night.headerError > 0 ? error(random) : 0.0));
      WCSSolution s;
      if (!LoadWCSFromFITS(s, header.string())) ADD_FAILURE() << header;
      solved.push_back(s);
      args.push_back(truth.string());
      for (const SkyPosition& p : stars) positions << SkyLine(k, p);
      positions << SkyLine(k, MoverSky(k));
    }
    const auto list = folder.path() / "sky.txt";
    std::ofstream(list) << positions.str();
    args.push_back(list.string());
    const auto pixels = varnu::test::PythonOutput(kImports, kWorldToPixel, args);
    if (!pixels) return false;
    Render(*pixels, magnitudes);
    return true;
  }

  void Render(const std::string& pixels, const std::vector<double>& magnitudes) {
    std::istringstream in(pixels);
    const std::vector<double> empty = field.light;
    for (int k = 0; k < kFrames; ++k) {
      field.light = empty;
      double x = 0, y = 0;
      for (double magnitude : magnitudes) {
        in >> x >> y;
        field.Draw(x, y, ObservationTestField::FluxOf(magnitude));
      }
      in >> x >> y;
      field.Draw(x, y, ObservationTestField::FluxOf(kMoverMagnitude));
      field.Render(11 + k);
      frames.push_back(field.pixels);
    }
    constexpr int w = ObservationTestField::width, h = ObservationTestField::height;
    set = std::make_unique<FrameOnTestSet>(
        kFrames, w, h, [this](int k, int x, int y) { return frames[k][std::size_t(y) * w + x]; });
    set->frame.SetSize(w, h);
    for (FrameSlot& slot : set->frame.frameSlots()) slot.exposure = kExposure;
    field.context.frame->solution = solved.front();
    track.X = static_cast<int>(kStartX);
    track.Y = static_cast<int>(kY);
    track.RateX = track.RateXEnd = 10.0 / kPixelsPerFrame;  // seconds per pixel
    track.RateY = track.RateYEnd = 1e9;
  }

  TrackObservationJob Job(int observations) {
    TrackObservationJob job;
    job.context = &field.context;
    job.catalog = &field.catalog;
    job.slots = set->frame.frameSlots();
    job.width = ObservationTestField::width;
    job.height = ObservationTestField::height;
    job.median = {set->frame.GetMedianStack(), job.width, job.height};
    job.track = &track;
    job.frameSolutions = solved;
    job.measureStack =
        TrackStampMeasure(set->frame, track, field.context, kReferenceMean, job.frameSolutions);
    job.observationCount = observations;
    job.trkSub = "TR0042";
    return job;
  }
};

// The ra and dec columns of the ADES report of one record.
SkyPosition ReportedPlace(const ObsRecord& record) {
  namespace ades = varnu::test::ades_psv_detail;
  AdesReportContext context = varnu::test::PassingReportContext();
  context.observatory->timing.positionPrecision = 1;
  ObsRecordList list;
  AppendCopy(list, record, 0);
  std::istringstream text(FormatAdesReport(list, *context.observatory, context));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const auto names = ades::SplitFields(lines[i]);
    const auto values = ades::SplitFields(lines[i + 1]);
    std::optional<double> ra, dec;
    for (std::size_t c = 0; c < names.size() && c < values.size(); ++c) {
      if (ades::Trim(names[c]) == "ra") ra = ades::Decimal(ades::Trim(values[c]));
      if (ades::Trim(names[c]) == "dec") dec = ades::Decimal(ades::Trim(values[c]));
    }
    if (ra && dec) return {*ra, *dec};
  }
  ADD_FAILURE() << "no ra and dec columns";
  return {};
}

struct Place {
  int first = 0, last = 0;
  SkyPosition sky;
};

// The reported places of the night's observations; none without the oracle.
std::optional<std::vector<Place>> ReportedPlaces(const Night& night, int observations = 3) {
  DriftingSet s;
  if (!s.Make(night)) return std::nullopt;
  TrackObservationJob job = s.Job(observations);
  EXPECT_TRUE(AddTrackObservations(job)) << (s.field.infos.empty() ? "" : s.field.infos.back());
  std::vector<Place> out;
  for (const ObsRecord& r : job.results)
    out.push_back({r.firstIndex, r.lastIndex, ReportedPlace(r)});
  return out;
}

// Arcseconds along RA and Dec from b to a.
std::array<double, 2> Offset(const SkyPosition& a, const SkyPosition& b) {
  const double cosDec = std::cos(b.dec * std::numbers::pi / 180.0);
  return {(a.ra - b.ra) * cosDec * 3600.0, (a.dec - b.dec) * 3600.0};
}

// Drift between frames must not move the reported place: the drifting night lands where the
// aligned one does, and both near the sky track.
TEST(TrackObservationsSkyTest, DriftBetweenSolvedFramesDoesNotMoveTheReportedPlaces) {
  const auto aligned = ReportedPlaces({0.0, 0.0});
  if (!aligned) GTEST_SKIP() << "python3 with astropy is not installed";
  const auto drifting = ReportedPlaces({0.35, 0.07});
  ASSERT_TRUE(drifting);
  ASSERT_EQ(aligned->size(), 3u);
  ASSERT_EQ(drifting->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Place& a = (*aligned)[i];
    const Place& d = (*drifting)[i];
    SCOPED_TRACE(a.first);
    ASSERT_EQ(d.first, a.first);
    const SkyPosition truth = MoverSky((a.first + a.last) / 2.0);
    for (const Place* p : {&a, &d})
      for (double off : Offset(p->sky, truth)) EXPECT_NEAR(off, 0.0, 0.3);
    for (double off : Offset(d.sky, a.sky)) EXPECT_NEAR(off, 0.0, 0.2);
  }
}

// Each frame measured on its own lies on its own frame's grid: its place goes through that
// frame's solution, and the drift does not move it off the sky track.
TEST(TrackObservationsSkyTest, EachFrameOnItsOwnIsPlacedThroughItsOwnSolution) {
  for (const Night& night : {Night{0.0, 0.0}, Night{0.35, 0.07}}) {
    SCOPED_TRACE(testing::Message() << "drift " << night.drift);
    const auto places = ReportedPlaces(night, kFrames);
    if (!places) GTEST_SKIP() << "python3 with astropy is not installed";
    ASSERT_EQ(places->size(), std::size_t(kFrames));
    for (const Place& p : *places) {
      SCOPED_TRACE(p.first);
      ASSERT_EQ(p.last, p.first);
      for (double off : Offset(p.sky, MoverSky(p.first))) EXPECT_NEAR(off, 0.0, 0.3);
    }
  }
}

// What a measurement leaves on the catalog's stars: the next part (and in relative photometry
// the next measurement) reads it.
std::vector<std::array<double, 8>> StarMarks(const std::list<CatalogStar>& stars) {
  std::vector<std::array<double, 8>> marks;
  for (const CatalogStar& s : stars)
    marks.push_back({s.measured[0], s.measured[1], s.measured[2], s.measured[3], s.measured[4],
                     s.instrumentalMagnitude, double(s.pixelX), double(s.pixelY)});
  return marks;
}

// Parts prepared on several workers give the bytes of the parts measured one after another, and
// leave the catalog's stars as they do, on a drifting night: each frame on its own, parts of
// several frames, relative photometry (a star's first measurement is its reference) and a part
// that fails (the parts before it are kept).
TEST(TrackObservationsSkyTest, PartsMeasuredSideBySideMatchThePartsMeasuredInTurn) {
  DriftingSet s;
  if (!s.Make({0.35, 0.07})) GTEST_SKIP() << "python3 with astropy is not installed";
  struct Case {
    int observations;
    bool relative;
    int failingPart;  // -1: none
  } cases[] = {{kFrames, false, -1}, {kFrames, true, -1}, {3, true, -1}, {5, false, 3}};
  const std::list<CatalogStar> fresh = s.field.catalog.stars;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.observations << " parts, relative " << c.relative);
    s.field.context.catalogSettings.useComparisonInstrumental = c.relative;
    struct Run {
      int code = 0;
      std::size_t records = 0;
      std::vector<unsigned char> bytes;
      std::vector<std::array<double, 8>> marks;
    };
    const auto measure = [&](int workers) {
      s.field.catalog.stars = fresh;
      s.field.catalog.RebuildLists();
      TrackObservationJob job = s.Job(c.observations);
      if (c.failingPart >= 0)
        job.measureStack = [whole = job.measureStack, c](std::int32_t part, std::int32_t parts) {
          return part == c.failingPart ? std::nullopt : whole(part, parts);
        };
      TrackPartsRun run;
      run.workers = workers;
      const int code = MeasureTrackParts(job, run);
      return Run{code, job.results.size(), EncodeObsFile(job.results),
                 StarMarks(s.field.catalog.stars)};
    };
    const Run inTurn = measure(1), sideBySide = measure(4);
    EXPECT_EQ(inTurn.code, c.failingPart >= 0 ? kObservationNoCentroid : 0);
    const std::size_t parts = c.failingPart >= 0 ? std::size_t(c.failingPart) : c.observations;
    EXPECT_EQ(inTurn.records, parts);
    EXPECT_EQ(sideBySide.code, inTurn.code);
    EXPECT_EQ(sideBySide.records, inTurn.records);
    EXPECT_TRUE(sideBySide.bytes == inTurn.bytes);
    EXPECT_TRUE(sideBySide.marks == inTurn.marks);
  }
}

}  // namespace
