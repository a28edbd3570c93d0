// Transform runs over hand-written observation files in the AAVSO extended format, with the
// charts served by a loopback service in the plotter API's XML: the log lines, the results
// file and transformed magnitudes equal to a direct solve done here.

#include "lightcurves/transform_applier.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>

#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Loopback;

// Two stars with different B and V values, so a test can tell which one was used. The first is
// looked up by its auid, the second by its label "E"; "Rc" ends up in the slot printed as R.
constexpr const char* kChartXml =
    "<?xml version=\"1.0\"?><root><chartid>X12345AB</chartid><photometry>"
    "<list-item><auid>000-BBB-001</auid><ra>21:42:48.20</ra><dec>43:35:09.8</dec>"
    "<label>110</label><bands><list-item><band>V</band><mag>11.020</mag><error>0.010</error>"
    "</list-item><list-item><band>B</band><mag>11.650</mag><error>0.020</error></list-item>"
    "<list-item><band>Rc</band><mag>10.700</mag><error>0.03</error></list-item>"
    "<list-item><band>Ic</band><mag>10.350</mag><error>0.03</error></list-item>"
    "</bands></list-item>"
    "<list-item><auid>000-BBB-002</auid><ra>21:42:50.00</ra><dec>43:36:00.0</dec>"
    "<label>E</label><bands><list-item><band>V</band><mag>12.300</mag><error>0.01</error>"
    "</list-item><list-item><band>B</band><mag>13.000</mag><error>0.01</error></list-item>"
    "</bands></list-item></photometry></root>";

// The published header of the extended format, then the given data lines.
std::string ObservationFile(const std::string& lines, const std::string& delim = ",") {
  // The delimiter goes into the #DELIM line alone. The column line keeps its commas, and the
  // caller must write the data lines with the same delimiter.
  return "#TYPE=EXTENDED\r\n#OBSCODE=TST01\r\n#SOFTWARE=Other Photometry 2.1\r\n#DELIM=" + delim +
         "\r\n#DATE=JD\r\n#OBSTYPE=CCD\r\n"
         "#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES\r\n" +
         lines;
}

// Runs the applier against a local chart service and plays the owner's part. The callbacks and the
// request handler may run on other threads, so they store lines, steps and requests under mutex_,
// and Run takes the steps off on the test's thread.
class TransformRun : public ::testing::Test {
 protected:
  void SetUp() override {
    loop_.server().Get(R"(/vsp/api/chart/([^/]+)/)",
                       [this](const httplib::Request& req, httplib::Response& res) {
                         std::lock_guard lock(mutex_);
                         requests_.push_back(req.matches[1]);
                         // Any other identifier, or a request without format=xml, gets a 404,
                         // which is how a test provokes a failed download.
                         if (req.matches[1] == "X12345AB" && req.get_param_value("format") == "xml")
                           res.set_content(kChartXml, "application/xml");
                         else
                           res.status = 404;
                       });
    loop_.Start();
    applier_ = std::make_unique<TransformApplier>(
        [this](const std::string& line) {
          std::lock_guard lock(mutex_);
          log_.push_back(line);
        },
        [this](int step) {
          // The step is just queued here. This may be the worker thread, and calling the applier
          // from it would make that thread join itself.
          std::lock_guard lock(mutex_);
          steps_.push_back(step);
          cv_.notify_all();
        },
        loop_.Url(""));
    coefficients_ = (data_.path() / "coefficients.txt").string();
    // Tv_bv has no entry under [Error], so its error is expected as zero; Tx_yz is a name that
    // should not show up among the written coefficients.
    std::ofstream(coefficients_, std::ios::binary)
        << "[Setup]\r\ndescription= test\r\n[Coefficients]\r\nTb_bv= 0.080\r\nTv_bv= -0.050\r\n"
           "Tx_yz= 9.000\r\n[Error]\r\nTb_bv= 0.010\r\n[R Squared Values]\r\nTb_bv= 0.900\r\n";
    applier_->settings().coefficientsPath = coefficients_;
  }

  // Writes the observations, starts the run and answers its steps as the window does; false
  // when the start stage stopped.
  bool Run(const std::string& observations) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Start reads it. Binary mode keeps the line ends as given.
    std::ofstream(data_.path() / "temp_transform_obs_file.txt", std::ios::binary) << observations;
    {
      std::lock_guard lock(mutex_);
      // Steps left from an earlier run would otherwise be taken for answers to this one.
      steps_.clear();
    }
    if (!applier_->Start()) return false;
    while (true) {
      std::unique_lock lock(mutex_);
      // A failed download posts no step, so this would wait for ever; tests of that case call
      // Start themselves and then WaitForDownload.
      cv_.wait(lock, [this] { return !steps_.empty(); });
      const int step = steps_.front();
      steps_.pop_front();
      // Released before calling the applier: its log and step callbacks take the same mutex, and
      // DownloadChart calls the step callback on this thread when the queue is empty.
      lock.unlock();
      if (step == 1) return applier_->ProcessObservations();
      applier_->DownloadChart();
    }
  }

  // A failed chart download posts nothing: wait for the thread to finish.
  void WaitForDownload() {
    while (applier_->Downloading()) std::this_thread::yield();
  }

  // Matches whole log lines, not parts of them.
  bool Logged(const std::string& line) {
    std::lock_guard lock(mutex_);
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  }
  int CountLogged(const std::string& line) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(log_.begin(), log_.end(), line));
  }
  std::string Results() {
    std::ifstream in(data_.path() / "transform_results.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  varnu::test::ScopedDataDir data_;
  Loopback<> loop_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<int> steps_;
  std::vector<std::string> log_;
  std::vector<std::string> requests_;
  std::string coefficients_;
  // Declared last and so destroyed first: its destructor waits for the worker, whose callbacks
  // still need the mutex, the logs and the server above.
  std::unique_ptr<TransformApplier> applier_;
};

// B and V from the two equations of the B-V pair, solved directly.
std::pair<double, double> DirectBV(double mb, double mv, double cbv, double k0, double k1) {
  // From B = mb + k0 * (C - cbv) and V = mv + k1 * (C - cbv) with C = B - V, subtracting and
  // solving for C gives this line. For 12.1, 11.5, 1.98, 0.08 and -0.05 it is (0.6 - 0.2574) /
  // 0.87 = 0.3938, which leads to B = 11.973 and V = 11.579.
  const double colour = (mb - mv - (k0 - k1) * cbv) / (1.0 - k0 + k1);
  return {mb + k0 * (colour - cbv), mv + k1 * (colour - cbv)};
}

// Splits at the newline alone, so each line keeps its carriage return and expected texts must end
// with one. Lines starting with '#' are dropped, which includes copied originals and notices about
// failed transforms.
std::vector<std::string> DataLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

TEST_F(TransformRun, ChartsDownloadedAndBVTransformedAsTheDirectSolve) {
  // Of the four lines the first two count: the third is already marked YES, and the lower-case
  // filter of the fourth is not accepted.
  ASSERT_TRUE(Run(ObservationFile(
      "SS CYG,2460000.50000,12.100,0.010,B,NO,STD,E,11.900,n,12.500,1.2100,na,"
      "X12345AB,na\r\n"
      "SS CYG,2460000.51000,11.500,0.012,V,NO,STD,000-BBB-001,11.200,na,na,na,na,X12345AB,na\r\n"
      "SS CYG,2460000.52000,11.500,0.012,V,YES,STD,000-BBB-001,11.200,na,na,na,na,X12345AB,na\r\n"
      "SS "
      "CYG,2460000.53000,11.000,0.012,v,NO,STD,000-BBB-001,11.200,na,na,na,na,X12345AB,na\r\n")));
  // All lines name the same chart, yet it is requested once.
  EXPECT_EQ(requests_, std::vector<std::string>{"X12345AB"});
  EXPECT_TRUE(Logged("Number of observations not yet transformed: [2]"));
  EXPECT_EQ(CountLogged("Unsupported filter: [v]"), 2) << "once in each pass";
  EXPECT_TRUE(Logged("[Tb_bv] = [Value=0.080000, Error=0.010000]"));
  EXPECT_TRUE(Logged("Chart ID=[X12345AB]"));
  EXPECT_TRUE(Logged("\t  [R] mag=[10.700000] err=[0.030000]"));
  EXPECT_TRUE(Logged("Transformation completed."));

  // B's comparison is star "E", V's the other one: each band takes its own observation's.
  const auto [b, v] = DirectBV(12.100, 11.500, 13.000 - 11.020, 0.08, -0.05);
  const std::string results = Results();
  const auto lines = DataLines(results);
  ASSERT_EQ(lines.size(), 2u) << results;
  char expectedB[256], expectedV[256];
  std::snprintf(expectedB, sizeof expectedB,
                "SS CYG,2460000.500000,%.3f,0.010,B,YES,STD,E,11.900,n,12.500,1.2100,"
                "na,X12345AB,na\r",
                b);
  std::snprintf(expectedV, sizeof expectedV,
                "SS CYG,2460000.510000,%.3f,0.012,V,YES,STD,000-BBB-001,11.200,na,na,na,na,"
                "X12345AB,na\r",
                v);
  EXPECT_EQ(lines[0], expectedB);
  EXPECT_EQ(lines[1], expectedV);
  // The header: the other program's software line replaced, coefficients before #NAME.
  EXPECT_NE(results.find("#SOFTWARE=Varnu 1.0.0\r\n"), std::string::npos);
  // The coefficients follow each other directly and then the column line, which also shows that
  // nothing was written for Tx_yz.
  EXPECT_NE(results.find("#Tb_bv= 0.0800, +/- 0.0100\r\n#Tv_bv= -0.0500, +/- 0.0000\r\n#NAME,"),
            std::string::npos)
      << results;
}

TEST_F(TransformRun, StartStageRefusals) {
  struct Case {
    std::string text;
    int source;
    std::vector<std::string> lines;
  };
  // The lower-case "yes" must count as transformed, which leaves nothing to do in the second case.
  const std::string line =
      "SS CYG,2460000.5,12.1,0.01,B,yes,STD,000-BBB-001,11.9,na,na,na,na,X12345AB,na\r\n";
  // The cases stop at successive checks of Start: no delimiter, no open observation, no
  // coefficients. The last one uses source 0, where the coefficients are sought in the observation
  // file, and that file holds none.
  const Case cases[] = {
      {"SS CYG,1,2,3\r\n", 1, {"Unable to find delimiter (missing #DELIM)"}},
      {ObservationFile(line),
       1,
       {"Number of observations not yet transformed: [0]",
        "Error: There must be at least one non-transformed observation."}},
      {ObservationFile(
           "SS CYG,2460000.5,12.1,0.01,B,NO,STD,000-BBB-001,11.9,na,na,na,na,X12345AB,na\r\n"),
       0,
       {"No coefficients were found.", "Unable to extract transformation coefficients."}},
  };
  for (const Case& c : cases) {
    // No worker is running between the cases, so the log can be cleared without the mutex.
    log_.clear();
    applier_->settings().coefficientSource = c.source;
    EXPECT_FALSE(Run(c.text));
    for (const std::string& l : c.lines) EXPECT_TRUE(Logged(l)) << l;
  }
  // Every refusal comes before the first download.
  EXPECT_TRUE(requests_.empty());
}

TEST_F(TransformRun, NotesValuesNeedNoChartAndEachObservationKeepsItsOwnReference) {
  // B and V carry their comparison data in NOTES; the V line's BVCOLOR rule must not read the
  // B line's reference.
  ASSERT_TRUE(
      Run(ObservationFile("#BVCOLOR=0.600,0.010\r\n"
                          "AB AND,2460001.5,13.600,0.01,B,NO,STD,ENSEMBLE,na,na,na,na,na,X9,"
                          "|CMAGINS=-7.000|CREFMAG=13.100|VMAGINS=-6.500|VMAG=13.600\r\n"
                          "AB AND,2460001.6,13.000,0.01,V,NO,STD,ENSEMBLE,na,na,na,na,na,X9,"
                          "|CMAGINS=-7.200|CREFMAG=12.500|VMAGINS=-6.800|VMAG=13.000\r\n")));
  // Both lines name chart X9, but their notes already hold the references, so it is not fetched.
  EXPECT_TRUE(requests_.empty());
  EXPECT_TRUE(Logged("Finished downloading charts."));
  // The comparison colour is 13.100 - 12.500 = 0.6, the same as the measured one, so both
  // corrections vanish and 13.600 and 13.000 are expected. Using the B line's reference for V
  // would make the comparison colour 0 and shift both results.
  const auto [b, v] = DirectBV(13.600, 13.000, 13.100 - 12.500, 0.08, -0.05);
  const auto lines = DataLines(Results());
  ASSERT_EQ(lines.size(), 2u);
  char bText[32], vText[32];
  std::snprintf(bText, sizeof bText, ",%.3f,", b);
  std::snprintf(vText, sizeof vText, ",%.3f,", v);
  EXPECT_NE(lines[0].find(bText), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(vText), std::string::npos) << lines[1];
  EXPECT_NE(lines[0].find(",ENSEMBLE,na,"), std::string::npos) << lines[0];
}

TEST_F(TransformRun, HeaderColourRuleNeedsBothBandsOfTheTargetsOwnRecord) {
  // There is no B observation, so the B-V pair cannot be solved and the header colour is what
  // remains. The first line's notes give a V reference alone, so it is left untransformed; the
  // second finds B and V in the chart.
  ASSERT_TRUE(Run(ObservationFile(
      "#BVCOLOR=0.600,0.010\r\n"
      "AB AND,2460001.6,13.000,0.01,V,NO,STD,ENSEMBLE,na,na,na,na,na,X9,"
      "|CMAGINS=-7.200|CREFMAG=12.500|VMAGINS=-6.800|VMAG=13.000\r\n"
      "AB AND,2460002.6,13.000,0.01,V,NO,STD,000-BBB-001,-7.2,na,na,na,na,X12345AB,na\r\n")));
  EXPECT_TRUE(
      Logged("Unable to find a suitable transform for observation with date=[2460001.600000]"));
  const std::string results = Results();
  EXPECT_NE(results.find("#Unable to find suitable transform (or missing a coefficient) for "
                         "observation with date 2460001.60000\r\n"),
            std::string::npos);
  char expected[64];
  // The comparison colour is 11.65 - 11.02 = 0.63, so the expected value is 13.0 - 0.05 * (0.6 -
  // 0.63) = 13.0015 before rounding.
  std::snprintf(expected, sizeof expected, ",%.3f,", 13.0 - 0.05 * (0.6 - (11.65 - 11.02)));
  EXPECT_NE(results.find(std::string("2460002.600000") + expected), std::string::npos) << results;
}

TEST_F(TransformRun, ChartIdentifiersThatMayNotReachTheRequestPath) {
  // Neither identifier leads to a request: the first is refused for its characters, and "NA"
  // matches "na" regardless of case. The run still reaches the processing stage, where both
  // observations lack a comparison star.
  ASSERT_TRUE(Run(ObservationFile(
      "SS CYG,2460000.5,12.1,0.01,B,NO,STD,000-BBB-001,11.9,na,na,na,na,..%2F..%2Fx,na\r\n"
      "SS CYG,2460000.6,11.5,0.01,V,NO,STD,000-BBB-001,11.2,na,na,na,na,NA,na\r\n")));
  EXPECT_TRUE(requests_.empty());
  EXPECT_TRUE(
      Logged("Chart identifier refused (letters and digits only, at most 20): [..%2F..%2Fx]"));
  EXPECT_TRUE(Logged("Unable to locate comp star for observation with date [2460000.500000]"));
  EXPECT_TRUE(DataLines(Results()).empty()) << "no line for observations without a comp star";
}

TEST_F(TransformRun, AFailedDownloadEndsTheRun) {
  std::ofstream(data_.path() / "temp_transform_obs_file.txt", std::ios::binary) << ObservationFile(
      "SS CYG,2460000.5,12.1,0.01,B,NO,STD,000-BBB-001,11.9,na,na,na,na,Missing1,na\r\n");
  // Start succeeds because it just launches the download; the failure shows later, on the worker
  // thread.
  ASSERT_TRUE(applier_->Start());
  WaitForDownload();
  EXPECT_TRUE(
      Logged("HTTP response [404] returned for [" + loop_.Url("") + "] (response should be 200)"));
  std::lock_guard lock(mutex_);
  // Once Downloading() is false the worker has already decided not to post a step, so an empty
  // queue is final.
  EXPECT_TRUE(steps_.empty()) << "no processing stage";
}

TEST_F(TransformRun, DuplicatesRcAndTheDetailsOfNotes) {
  applier_->settings().appendDetails = true;
  applier_->settings().showOriginal = true;
  applier_->settings().method = TransformMethod::kAutomatic;
  // Replaces the file written by SetUp, leaving just the V-R pair of coefficients for the V and Rc
  // observations.
  std::ofstream(coefficients_, std::ios::binary)
      << "[Coefficients]\r\nTv_vr= 0.040\r\nTr_vr= -0.030\r\n";
  // The line ends with the delimiter, so its notes are empty and the details are written in their
  // place.
  const std::string v = "T CEP;2460003.5;12.000;0.02;V;NO;STD;000-BBB-001;-6;na;na;na;na;X12345AB;";
  ASSERT_TRUE(Run(ObservationFile(
      v + "\r\n" + v + "\r\n" +
          "T CEP;2460003.6;11.700;0.02;Rc;NO;STD;000-BBB-001;-6.5;na;na;na;na;X12345AB;\r\n",
      ";")));
  EXPECT_TRUE(Logged("Found delimiter=[;]"));
  EXPECT_TRUE(Logged("Duplicate observation: Date=[2460003.50000]"));
  const auto lines = DataLines(Results());
  // Three lines go in and two come out, since the repeated V line is dropped.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(";R;YES;"), std::string::npos) << lines[1];
  char details[160];
  // The reference and its error are the chart's V values. The check star is "na", so its two
  // values are zero, and VMAGINS is 12.0 - (11.02 + 6.0) = -5.02.
  std::snprintf(details, sizeof details,
                "|VMAGINS=%.3f|VERR=0.020|CREFMAG=11.020|CREFERR=0.010|KREFMAG=0.000|"
                "KREFERR=0.000\r",
                12.0 - (11.02 - -6.0));
  EXPECT_NE(lines[0].find(details), std::string::npos) << lines[0];
  EXPECT_NE(Results().find("#" + v + "\r\n"), std::string::npos) << "the original line";
}

}  // namespace
