/*
 * Runs the evaluation end to end on synthetic star frames written as FITS files. EvalImagesSet
 * builds the files and the main dialog, and its Evaluate starts run mode 19 and waits for the run
 * to end. EvalImagesWindow stands in for the main window: it answers the catalog request, starts
 * the evaluation and keeps the result sets for the tests to inspect. Two checks use Python
 * packages and are left out when these are not available.
 */
#include "shell/runs/eval_images_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "astrometry/star_catalog.h"
#include "imagemodel/img_frame.h"
#include "shell/runs/recording_main_window.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "tracker/eval_star_night.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::EvalGridStar;
constexpr int kSize = varnu::test::kEvalNightSize;

// The main window as the evaluation reaches it: the catalog load is answered at once with the
// grid's stars (or none), the evaluation's messages are kept.
class EvalImagesWindow : public RecordingMainWindow {
 public:
  explicit EvalImagesWindow(CSkyloomDlg& main) : RecordingMainWindow(main), main_(main) {}
  platform::LRESULT HandleMessage(platform::Message& m) override {
    // The catalog request is answered within the message itself: the stars are filled in first,
    // because the evaluation started next refuses an empty catalog.
    if (m.id == 32831) {
      if (withCatalog) FillCatalog();
      main_.StartEvalImages(true);
    }
    if (m.id == MSG_EVAL_IMAGES_RESULT && m.wParam == kEvalImagesStarts) ++starts;
    if (m.id == MSG_EVAL_IMAGES_RESULT && m.wParam == kEvalImagesResultSet) {
      // The start message must have come exactly once before any set arrives.
      EXPECT_EQ(starts, 1);
      // The message carries an untyped shared pointer; the set is copied out so that it outlives
      // the message.
      sets.push_back(*std::static_pointer_cast<EvalResultSet>(m.data));
    }
    if (m.id == MSG_RESET_RUN) {
      main_.ResetProcessing();
      reset = true;
    }
    // The base window sees every message too, including those handled above.
    return RecordingMainWindow::HandleMessage(m);
  }
  void FillCatalog() {
    main_.starCatalog.Clear();
    main_.starCatalog.settings.valid = true;  // as a load leaves them
    const WCSSolution& wcs = main_.FirstFrame()->plateSolution();
    for (const EvalGridStar& s : varnu::test::EvalStarGrid()) {
      // The grid's pixel positions go through the first frame's own plate solution, so the catalog
      // agrees with frame 0 and any residual on later frames comes from their shift.
      const SkyPosition p = wcs.PixelToSky(s.x + kPixelCentre, s.y + kPixelCentre);
      main_.starCatalog.AddStar("s", "", p.ra, p.dec, s.Magnitude(), {}, 0, kStarFromCatalog);
    }
  }
  bool HasLineStarting(std::string_view start) const {
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }

  bool withCatalog = true;
  int starts = 0;
  bool reset = false;
  std::vector<EvalResultSet> sets;

 private:
  CSkyloomDlg& main_;
};

struct EvalImagesSet {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  // Declared before main, which holds a pointer to it, so it is destroyed after main.
  FakeImageSet set;
  CSkyloomDlg main;
  EvalImagesWindow window{main};
  std::vector<std::string> files;

  // shift is how far the frames after the first are displaced, in pixels; solved false writes
  // files without a plate solution.
  EvalImagesSet(int frames, double shift, bool solved = true) {
    fs::create_directories(dir.path() / "night");
    files =
        WriteFitsFrames((dir.path() / "night").string(), varnu::test::EvalStarFrames(frames, shift),
                        {frames, kSize, 120.0}, solved);
    set.SetFiles(files, kSize, kSize);
    main.imageSet = &set;
  }
  // Run mode 19 from its start to the end of the finishing thread or the reset.
  void Evaluate() {
    // Results of an earlier call are dropped, so one fixture can be evaluated repeatedly.
    window.sets.clear();
    window.starts = 0;
    window.runFinished = window.reset = false;
    main.runMode = 19;
    // An empty string means that no error was returned. A failure here leaves this function but
    // not the calling test.
    ASSERT_EQ(main.StartProcessing(), "");
    platform::WaitUntil([&] {
      // The third condition covers a refusal that shows a box and leaves no run active; without it
      // the wait would miss that ending.
      return window.runFinished || window.reset || (!main.runActive && !boxes.boxes().empty());
    });
    // The evaluation thread is the one that starts the finishing thread, so it has to be joined
    // first.
    main.evalImages->Join();
    main.finishThread.Join();
    window.Flush();
  }
  // The images lie in "night", and the evaluation puts its copy in the sibling folder with "_e"
  // appended.
  fs::path Copy() const { return dir.path() / "night_e" / "img000.fits"; }
};

// Reduces the sets to their indices in order of arrival: images count from 0, the stack is -1 and
// the summary -2.
std::vector<int> Indices(const std::vector<EvalResultSet>& sets) {
  std::vector<int> out;
  for (const EvalResultSet& s : sets) out.push_back(s.index);
  return out;
}

// The FWHM of frame 0's stars as SEP measures it: twice the half-light radius.
std::optional<double> SepMedianFwhm(const fs::path& raw) {
  // For a Gaussian the half-light radius is about 1.177 sigma, so twice that is the FWHM: sigma
  // 1.5 gives about 3.53 pixels. Flagged objects are left out of the median.
  const auto out = varnu::test::PythonOutput(
      "import sys\nimport numpy as np\nimport sep",
      "n = int(sys.argv[2])\n"
      "data = np.fromfile(sys.argv[1], dtype=np.uint16).reshape(n, n).astype(np.float64)\n"
      "bkg = sep.Background(data)\n"
      "sub = data - bkg\n"
      "objs = sep.extract(sub, 5.0, err=bkg.globalrms)\n"
      "r, flag = sep.flux_radius(sub, objs['x'], objs['y'], 6.0 * objs['a'], 0.5,\n"
      "                          normflux=objs['flux'], subpix=5)\n"
      "print(2.0 * np.median(r[flag == 0]))\n",
      {raw.string(), std::to_string(kSize)});
  // No value means that the Python check could not be run, not that it failed.
  if (!out) return std::nullopt;
  return std::stod(*out);
}

TEST(EvalImagesRun, MeasuresEveryImageTheStackAndTheSummary) {
  struct Case {
    double shift;
  } cases[] = {{0.2}, {2.0}};
  // Both shifts stay under the 3 pixel limit above which a match counts as shifted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    EvalImagesSet e(4, c.shift);
    // Read before the run, to show later that the loaded file was not rewritten.
    const auto original = varnu::test::ReadFileBytes(e.files[0]);
    e.Evaluate();
    ASSERT_TRUE(e.boxes.boxes().empty()) << e.boxes.boxes().front().text;
    EXPECT_EQ(e.window.starts, 1);
    ASSERT_EQ(Indices(e.window.sets), (std::vector<int>{0, 1, 2, 3, -1, -2}));
    const EvalResultSet& first = e.window.sets[0];
    EXPECT_GE(first.total.matchCount, 20);
    EXPECT_EQ(first.total.matchCount, first.inner.matchCount + first.outer.matchCount);
    // The first image is its own reference, so its match percentage is exactly 100 in all three
    // categories.
    for (const EvalResult* r : {&first.total, &first.inner, &first.outer})
      EXPECT_EQ(r->matchPercent, 100.0);
    EXPECT_LT(first.total.medianResidual, 0.3);  // arcseconds against the catalog
    // The stars have a sigma of 1.5 pixels; times 2.35482 that is an FWHM of about 3.53.
    EXPECT_NEAR(first.total.medianFwhm, 1.5 * 2.35482, 0.2);
    EXPECT_GT(first.total.limitMag, 10.0);
    for (int i = 1; i <= 3; ++i) {
      const EvalResult& t = e.window.sets[i].total;
      EXPECT_EQ(t.shiftCount, 0) << i;  // no match beyond 3 px
      EXPECT_EQ(t.fwhmList.size(), first.total.fwhmList.size()) << i;
      // The shift in pixels is compared directly with a residual in arcseconds, so one pixel has
      // to span one arcsecond: a shift of 2.0 reads as about 2.0.
      EXPECT_NEAR(t.medianResidual, c.shift, 0.08) << i;
      EXPECT_NEAR(t.matchPercent, 100.0, 10.0) << i;
    }
    const EvalResult& summary = e.window.sets[5].total;
    EXPECT_NEAR(summary.medianResidual, c.shift, 0.08);
    // The first image adds no match percentage because the others are measured against it, while
    // all four add an FWHM.
    EXPECT_EQ(summary.matchPercentList.size(), 3u);
    EXPECT_EQ(summary.fwhmList.size(), 4u);
    // The field centre is withheld from the messages and is read from Current() instead.
    for (const EvalResultSet& s : e.window.sets) EXPECT_EQ(s.centreRa, 0.0);
    EXPECT_NEAR(e.main.evalImages->Current().centreRa, 150.0, 0.01);
    EXPECT_NEAR(e.main.evalImages->Current().widthArcmin, 5.0, 0.01);

    for (const char* start :
         {"Image [001]: N=[", "Image [004]: N=[", "[StackedImg]: N=[", "[--Median--]: N=[",
          "Field center: (RA,Dec) = (150.0", "Field size: 5.0000 x 5.0000 arcminutes",
          "EvalImages: [End stopwatch] Elapsed=[", "Evaluation complete."})
      EXPECT_TRUE(e.window.HasLineStarting(start)) << start;
    EXPECT_FALSE(e.window.HasLineStarting("Eval: Processing aborted."));

    // The cards went into a copy; the loaded file is as it was.
    EXPECT_EQ(varnu::test::ReadFileBytes(e.files[0]), original);
    ASSERT_TRUE(fs::exists(e.Copy()));
    const auto cards = varnu::test::PythonOutput(
        "import sys\nfrom astropy.io import fits",
        "h = fits.getheader(sys.argv[1])\n"
        "print(repr(h['T_FWHM']), repr(h['T_PLTRES']), repr(h['T_LIMMAG']))\n",
        {e.Copy().string()});
    if (cards) {
      std::istringstream in(*cards);
      double fwhm = 0, residual = 0, magnitude = 0;
      in >> fwhm >> residual >> magnitude;
      // The tight tolerance shows that the cards hold the published numbers and not rounded ones.
      EXPECT_NEAR(fwhm, first.total.medianFwhm, 1e-9);
      EXPECT_NEAR(residual, first.total.medianResidual, 1e-9);
      EXPECT_NEAR(magnitude, first.total.limitMag, 1e-9);
    }
    // The comparison below uses a single unshifted frame, so making it for the 0.2 case is enough.
    if (c.shift > 0.5) continue;
    const fs::path raw = e.dir.path() / "frame0.u16";
    // Writes the bare 16-bit pixels, without any header, as the script's fromfile call expects
    // them.
    varnu::test::WriteFileBytes(raw, [&] {
      const auto p = varnu::test::EvalStarFrames(1, 0.0);
      return std::vector<unsigned char>(
          reinterpret_cast<const unsigned char*>(p.data()),
          reinterpret_cast<const unsigned char*>(p.data() + p.size()));
    }());
    const auto sep = SepMedianFwhm(raw);
    if (!sep) continue;  // python3 with numpy and sep is missing
    // The two programs measure the width in different ways, so they need agree only within 5
    // percent.
    EXPECT_NEAR(first.total.medianFwhm, *sep, 0.05 * *sep);
  }
}

// Frames shifted by several pixels measure as the unshifted ones do, each star found where it
// lies on its own frame; only the shift itself differs.
TEST(EvalImagesRun, ShiftedFramesAreMeasuredWhereTheirStarsLie) {
  // The unshifted run supplies the expected values, compared set by set at the same position.
  EvalImagesSet still(3, 0.0);
  still.Evaluate();
  ASSERT_EQ(Indices(still.window.sets), (std::vector<int>{0, 1, 2, -1, -2}));
  const EvalResult& unshifted = still.window.sets[1].total;
  ASSERT_GE(unshifted.matchCount, 20);
  // All three lie beyond the 3 pixel limit; 7.5 adds a shift that is not a whole number of pixels.
  for (const double shift : {5.0, 7.5, 10.0}) {
    SCOPED_TRACE(shift);
    EvalImagesSet e(3, shift);
    e.Evaluate();
    ASSERT_EQ(Indices(e.window.sets), (std::vector<int>{0, 1, 2, -1, -2}));
    // Position 3 holds the stack, which is not compared here.
    for (int i : {1, 2, 4}) {  // the later images and the summary
      const EvalResult& t = e.window.sets[i].total;
      const EvalResult& u = still.window.sets[i].total;
      EXPECT_NEAR(t.matchPercent, u.matchPercent, 5.0) << i;
      EXPECT_NEAR(t.medianFwhm, u.medianFwhm, 0.05 * u.medianFwhm) << i;
      EXPECT_NEAR(t.medianSnr, u.medianSnr, 0.05 * u.medianSnr) << i;
      EXPECT_NEAR(t.limitMag, u.limitMag, 0.1) << i;
      // Finding the stars through the offset must not hide the shift: it still has to appear in
      // full as the residual.
      EXPECT_NEAR(t.medianResidual, shift, 0.08) << i;
    }
    for (int i : {1, 2}) {
      const EvalResult& t = e.window.sets[i].total;
      EXPECT_EQ(t.shiftCount, t.matchCount) << i;  // every matched star moved beyond 3 px
    }
  }
}

TEST(EvalImagesRun, TheSameImagesGiveTheSameNumbersAgain) {
  EvalImagesSet e(3, 0.3);
  e.Evaluate();
  // Copied, because the second Evaluate clears the window's list.
  const std::vector<EvalResultSet> before = e.window.sets;
  e.Evaluate();
  ASSERT_EQ(e.window.sets.size(), before.size());
  // The workers add their stars in any order; the values are the same.
  auto sorted = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  for (std::size_t i = 0; i < before.size(); ++i) {
    const EvalResult &now = e.window.sets[i].total, &then = before[i].total;
    // Compared exactly, without a tolerance: the sample must come out the same both times, and
    // sorting removes the one permitted difference.
    EXPECT_EQ(sorted(now.fwhmList), sorted(then.fwhmList)) << i;
    EXPECT_EQ(sorted(now.residualList), sorted(then.residualList)) << i;
    EXPECT_EQ(now.medianSnr, then.medianSnr) << i;
    EXPECT_EQ(now.matchCount, then.matchCount) << i;
  }
}

TEST(EvalImagesRun, OneImageWithoutHeaderUpdate) {
  EvalImagesSet e(1, 0.0);
  EvalImagesSettings stored;
  stored.Update_FITS_Header = false;
  stored.numThreads = 2;
  stored.Target_SNR = 0.0;  // loads as 10
  // The evaluation loads its settings when it starts, so they have to be stored before that.
  ASSERT_TRUE(SaveEvalImagesSettings(stored));
  e.Evaluate();
  ASSERT_EQ(Indices(e.window.sets), (std::vector<int>{0, -1, -2}));
  const EvalResult& summary = e.window.sets[2].total;
  EXPECT_EQ(summary.matchPercent, 100.0);
  // With a single image there is no later one to compare, so both lists stay empty and the median
  // residual is 0.
  EXPECT_TRUE(summary.residualList.empty());
  EXPECT_TRUE(summary.matchPercentList.empty());
  EXPECT_EQ(summary.medianResidual, 0.0);
  EXPECT_EQ(e.main.evalImages->Settings().Target_SNR, 10.0);
  EXPECT_EQ(e.main.evalImages->Settings().numThreads, 2);
  // With the header update off, not even the output folder may be created.
  EXPECT_FALSE(fs::exists(e.Copy().parent_path()));
}

TEST(EvalImagesRun, RefusedWithoutPlateSolutionOrCatalogStars) {
  // This refusal comes as a message box, and no evaluation result may follow it.
  EvalImagesSet unsolved(2, 0.0, false);
  unsolved.Evaluate();
  ASSERT_EQ(unsolved.boxes.boxes().size(), 1u);
  EXPECT_EQ(unsolved.boxes.boxes()[0].text, "The first image must be plate solved");
  EXPECT_EQ(unsolved.boxes.boxes()[0].caption, "Error");
  EXPECT_TRUE(unsolved.window.sets.empty());

  EvalImagesSet empty(2, 0.0);
  // The catalog request is still answered, but without stars, so the evaluation itself refuses,
  // before its start message.
  empty.window.withCatalog = false;
  empty.Evaluate();
  EXPECT_TRUE(empty.window.HasLineStarting("EvalImages: Star catalog not loaded (3)."));
  EXPECT_EQ(empty.window.starts, 0);
  // A refusal must still reach the finishing thread; otherwise whatever waits for the end of the
  // run would never go on.
  EXPECT_TRUE(empty.window.runFinished);  // the run ends as a complete one does
  EXPECT_FALSE(empty.main.runActive);
  EXPECT_FALSE(empty.main.evalImages->StartPending());
}

}  // namespace
