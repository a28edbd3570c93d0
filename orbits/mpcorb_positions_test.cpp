#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "astrometry/zip_file.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "orbits/compute_request_run.h"
#include "orbits/fake_compute_service.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_sandbox.h"
#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/position_computation.h"
#include "orbits/position_request.h"
#include "orbits/result_file_fixture.h"
#include "tests/find_orb_standin.h"
#include "tests/simple_plate.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ErosFields;
using varnu::test::MpcorbLine;
using varnu::test::WithFields;

// Keeps the progress window's state as the main window's 32773 messages set it, and every
// status line shown.
class RecordingProgress : public ElementLoadProgress {
 public:
  bool Exists() const override { return exists; }
  void ShowPercent(int) override {}
  bool CancelRequested() const override { return cancel; }
  void SetCaption(std::string_view text) override {
    std::lock_guard lock(mutex_);
    caption_ = text;
  }
  void ShowStatus(std::string_view text, int percent) override {
    {
      std::lock_guard lock(mutex_);
      statuses_.push_back(PrintfText("%s@%i", std::string(text).c_str(), percent));
    }
    if (onStatus) onStatus(text);
  }
  std::vector<std::string> statuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
  }
  std::string caption() const {
    std::lock_guard lock(mutex_);
    return caption_;
  }

  std::atomic<bool> exists = false;
  std::atomic<bool> cancel = false;
  std::function<void(std::string_view)> onStatus;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> statuses_;
  std::string caption_;
};

class Window : public platform::MessageTarget {
 public:
  Window() : handle(platform::RegisterTarget(this)) {}
  ~Window() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (onMessage) onMessage(m);
    return 0;
  }
  const platform::WindowHandle handle;
  std::function<void(platform::Message&)> onMessage;
};

// What the notify window saw of one finished computation.
struct Delivered {
  int messages = 0;
  bool requestInWParam = false;
  double julianDate = 0.0;
  std::vector<std::string> candidates;  // packed designations or names
  std::vector<OrbitExchangeRecord> results;
};

std::string Key(const std::string& packed, const std::string& name) {
  return packed.empty() ? name : packed;
}

// Seven asteroids on one orbit, told apart by their packed designations.
std::vector<OrbitRecord> SevenAsteroids() {
  std::vector<OrbitRecord> out;
  for (int k = 0; k < 7; ++k) {
    const std::string packed = PrintfText("K23A00%c", 'A' + k);
    const std::string line =
        MpcorbLine(WithFields(ErosFields(), {{1, packed}, {167, "Object " + packed}}));
    out.push_back(*ParseMpcorbRecord(line, kElementsMpcorb));
  }
  return out;
}

OrbitRecord Comet(const std::string& name, double e) {
  OrbitRecord c;
  c.name = name;
  c.elementType = kElementsComet;
  c.eccentricity = e;
  c.perihelionDistance = 0.39;
  c.perihelionYear = 2024;
  c.perihelionMonth = 9;
  c.perihelionDay = 27;
  c.inclination = 139.1;
  c.ascendingNode = 21.6;
  c.argumentOfPerihelion = 308.5;
  c.epochYear = 2024;
  c.epochMonth = 9;
  c.epochDay = 27;
  return c;
}

Observatory Site() {
  Observatory o;
  o.mpcCode = "K88";
  return o;
}

class PositionComputationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.onMessage = [this](platform::Message& m) {
      if (m.id == kMsgElementProgressWindow) {
        progress.exists = m.lParam == 1;
        mainMessages.push_back(static_cast<int>(m.lParam));
      }
    };
    notify.onMessage = [this](platform::Message& m) {
      if (m.id != kMsgElementLoadEnd || m.lParam != kPositionsComputed) return;
      auto* request = static_cast<PositionRequest*>(m.data.get());
      ++delivered.messages;
      delivered.requestInWParam = reinterpret_cast<PositionRequest*>(m.wParam) == request;
      delivered.julianDate = request->referenceJulianDate;
      for (const OrbitRecord* c : request->candidates)
        delivered.candidates.push_back(Key(c->packedDesignation, c->name));
      delivered.results = std::move(request->results);
      // Once, on the next delivery only.
      if (const auto once = std::exchange(duringDelivery, nullptr)) once();
    };
  }

  // The stand-in as the legacy installation, with its table of computed positions.
  void UseStandin(const std::vector<std::string>& table) {
    const auto exe = varnu::test::InstallFindOrbStandin(programs.path(), "fo_modified", 0x20003);
    FindOrbConfig config;
    config.mode = kFindOrbLegacy;
    config.legacyPath = exe.string();
    ASSERT_TRUE(SaveFindOrbConfig(config));
    std::ofstream out(data.path() / "standin_positions.txt");
    for (const std::string& line : table) out << line << "\n";
  }
  // A steering file of the stand-in inside the sandbox of one instance.
  void SteerInstance(int index, const std::string& name, const std::string& text) const {
    const std::filesystem::path sandbox = GetFindOrbSandboxFolder(100 + index);
    std::filesystem::create_directories(sandbox);
    std::ofstream(sandbox / name) << text;
  }

  std::unique_ptr<PositionRequest> Request(double centreRa, double centreDec) const {
    auto r = std::make_unique<PositionRequest>();
    r->notifyWindow = notify.handle;
    r->frame.wcs = varnu::test::SimplePlate(100, 75, centreRa, centreDec);
    r->frame.width = 200;
    r->frame.height = 150;
    r->frame.fieldDiagonalArcmin = 60.0;
    r->observatory = Site();
    r->searchMargin = 1.0;
    r->firstTime = static_cast<double>(MakeTime64Utc(2023, 10, 13, 0, 0, 0));
    r->lastTime = r->firstTime + 600.0;
    r->firstExposure = r->lastExposure = 60.0;
    return r;
  }
  std::unique_ptr<PositionRequest> Anywhere() const {
    auto r = Request(0.0, 0.0);
    r->searchMargin = 180.0;
    return r;
  }

  void Run(MPCORB& db, std::unique_ptr<PositionRequest> request) {
    delivered = {};
    ASSERT_TRUE(db.StartPositionComputation(std::move(request)));
    db.WaitForPositions();
    QCoreApplication::processEvents();
  }

  // Where Eros's orbit stands at the requests' mid time.
  SkyPosition Probe() {
    MPCORB db(main.handle, progress);
    db.orbits() = {SevenAsteroids()[0]};
    Run(db, Anywhere());
    EXPECT_EQ(delivered.results.size(), 1u);
    return delivered.results.empty()
               ? SkyPosition{}
               : SkyPosition{delivered.results[0].ra, delivered.results[0].dec};
  }

  varnu::test::ScopedDataDir data;
  varnu::test::TempDir programs;
  varnu::test::MessageBoxRecorder boxes;
  RecordingProgress progress;
  Window main;
  Window notify;
  std::vector<int> mainMessages;
  Delivered delivered;
  std::function<void()> duringDelivery;
};

std::vector<std::string> Designations(const std::vector<OrbitExchangeRecord>& records) {
  std::vector<std::string> out;
  for (const OrbitExchangeRecord& r : records) out.push_back(Key(r.packedDesignation, r.name));
  return out;
}

std::vector<std::string> PositionTableLines() {
  std::vector<std::string> lines;
  for (int k = 0; k < 7; ++k)
    lines.push_back(
        PrintfText("K23A00%c %i.5 -%i.25 17.5 0.8 %i 1.25", 'A' + k, 10 + k, k, 30 * k));
  return lines;
}

const std::vector<std::string> kSevenInOrder = {"K23A00A", "K23A00B", "K23A00C", "K23A00D",
                                                "K23A00E", "K23A00F", "K23A00G"};

TEST_F(PositionComputationTest, SevenCandidatesOverThreeInstancesComeBackInCandidateOrder) {
  UseStandin(PositionTableLines());
  MPCORB db(main.handle, progress);
  db.orbits() = SevenAsteroids();
  auto request = Anywhere();
  request->precise = true;
  request->instancesMinusOne = 2;
  Run(db, std::move(request));

  ASSERT_EQ(delivered.messages, 1);
  EXPECT_TRUE(delivered.requestInWParam);
  EXPECT_EQ(delivered.candidates, kSevenInOrder);
  ASSERT_EQ(Designations(delivered.results), kSevenInOrder);
  for (int k = 0; k < 7; ++k) {
    const OrbitExchangeRecord& r = delivered.results[k];
    EXPECT_EQ(r.ra, 10 + k + 0.5) << k;
    EXPECT_EQ(r.dec, -k - 0.25) << k;
    EXPECT_EQ(r.angle, 30.0 * k) << k;
    EXPECT_EQ(r.distance, 1.25) << k;
  }
  // Instance 1 ran in its own sandbox with candidates 1 and 4.
  const std::vector<unsigned char> share =
      varnu::test::ReadFileBytes(GetFindOrbSandboxFolder(101) + "/requested_orb_pos.txt");
  ASSERT_EQ(share.size(), 16u + 2 * 312);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(share.data()) + 16 + 312), "K23A00E");
  std::ifstream args(GetFindOrbSandboxFolder(101) + "/standin_args.txt");
  std::string folder, first, second;
  args >> folder >> first >> second;
  EXPECT_EQ(folder, GetFindOrbSandboxFolder(101));
  EXPECT_EQ(first + " " + second, "zobs.txt 105");

  const std::vector<std::string> statuses = progress.statuses();
  // In this order, with the waiting lines between invoking and completion.
  auto at = statuses.begin();
  for (const char* expected :
       {"Computing initial positions...@0", "Computing precise positions...@15",
        "Creating FindOrb sandbox 1/3...@15", "Creating FindOrb sandbox 2/3...@15",
        "Creating FindOrb sandbox 3/3...@15", "Invoking FindOrb instances...@30",
        "All FindOrb instances have completed@60", "Loading results...@90"}) {
    at = std::find(at, statuses.end(), expected);
    ASSERT_NE(at, statuses.end()) << expected;
  }
  const auto waiting = std::find_if(statuses.begin(), statuses.end(), [](const std::string& s) {
    return s.find("instances have returned...@40") != std::string::npos;
  });
  EXPECT_NE(waiting, statuses.end());
  EXPECT_EQ(progress.caption(), "Computing Precise Positions...");
  EXPECT_EQ(mainMessages, (std::vector<int>{1, 0}));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(PositionComputationTest, AnInstanceWithoutResultsKeepsItsObjectsAtTheirTwoBodyPositions) {
  struct Case {
    const char* what;
    const char* steering;
    const char* text;
    bool cancelAfterTheOthers;
  };
  const Case cases[] = {
      {"times out", "standin_hang", "", false},
      {"fails", "standin_exit.txt", "2\n", false},
      {"is cancelled", "standin_hang", "", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(GetFindOrbSandboxFolder(101));
    UseStandin(PositionTableLines());
    SteerInstance(1, c.steering, c.text);
    progress.cancel = false;
    progress.onStatus = [&](std::string_view text) {
      if (c.cancelAfterTheOthers && text == "2/3 instances have returned...")
        progress.cancel = true;
    };
    MPCORB db(main.handle, progress);
    db.orbits() = SevenAsteroids();
    SetFindOrbInstanceLimit(db, c.cancelAfterTheOthers ? 60'000 : 2000);
    auto request = Anywhere();
    request->precise = true;
    request->instancesMinusOne = 2;
    Run(db, std::move(request));
    progress.onStatus = nullptr;

    EXPECT_EQ(Designations(delivered.results), kSevenInOrder) << c.what;
    if (delivered.results.size() != 7) continue;
    for (int k = 0; k < 7; ++k) {
      const OrbitExchangeRecord& r = delivered.results[k];
      if (k % 3 != 1) {
        EXPECT_EQ(r.ra, 10 + k + 0.5) << c.what << k;
        continue;
      }
      const OrbitRecord& own = db.orbits()[k];
      EXPECT_EQ(r.ra, own.computedRa) << c.what << k;
      EXPECT_EQ(r.dec, own.computedDec) << c.what << k;
      EXPECT_EQ(r.speed, own.computedSpeed) << c.what << k;
    }
  }
}

// The service's answer: a block of requested objects, each at the place the position table
// gives it; an object without a place has NaN.
std::vector<unsigned char> ServiceAnswer(const std::vector<OrbitRecord>& objects,
                                         const std::vector<int>& answered,
                                         const std::vector<int>& placeless) {
  constexpr std::size_t kObject = 376;
  std::vector<unsigned char> block(8 + kObject * answered.size(), 0);
  varnu::test::Put<std::int32_t>(block, 0, 0x1ffff);
  varnu::test::Put<std::int32_t>(block, 4, static_cast<std::int32_t>(answered.size()));
  for (std::size_t i = 0; i < answered.size(); ++i) {
    const int k = answered[i];
    const bool none = std::find(placeless.begin(), placeless.end(), k) != placeless.end();
    const std::size_t at = 8 + kObject * i;
    varnu::test::Put<std::int32_t>(block, at, kElementsMpcorb);
    varnu::test::PutText(block, at + 4, objects[k].packedDesignation);
    varnu::test::PutText(block, at + 16, objects[k].numberText);
    varnu::test::PutText(block, at + 28, objects[k].name);
    varnu::test::Put(block, at + 168, none ? std::nan("") : 10 + k + 0.5);
    varnu::test::Put(block, at + 176, none ? std::nan("") : -k - 0.25);
    varnu::test::Put(block, at + 200, 30.0 * k);
    varnu::test::Put(block, at + 208, 1.25);
    varnu::test::Put<std::int16_t>(block, at + 320, 1);
  }
  return varnu::test::ResultFileBytes({.kind = kPositionRequestKnownObjects, .blocks = {block}});
}

ZipHelpers TestZip() {
  return {.folder = varnu::test::BinDir() + "/bin/000_misc"};
}

// The main window's road: the compute service at url, which the run reaches through the
// client.
void UseService(MPCORB& db, const std::string& url) {
  SetPrecisePositionRoad(db, [url](PositionRequest& request, const CancelPoll& cancel) {
    ComputeRunContext context;
    context.observatory = request.observatory;
    context.serviceUrl = url;
    context.zip = TestZip();
    context.isLocal = [] { return false; };
    context.cancelled = cancel;
    auto clock = std::make_shared<std::int64_t>(0);
    context.polling.sleep = [clock](int ms) { *clock += ms; };
    context.polling.clockSeconds = [clock] { return *clock / 1000; };
    return RequestPrecisePositions(request, context);
  });
}

// Whichever road answers, and however much of the field it answers, every candidate comes back
// in order: at the precise place where it was answered, else at its two-body place, and the log
// names the objects that have only that.
TEST_F(PositionComputationTest, EveryCandidateKeepsAtLeastItsTwoBodyPlace) {
  enum Answer { kFails, kPart, kAll };
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6};
  // The fixture's names are the packed designations' last five characters.
  const struct {
    const char* what;
    Answer answer;
    std::vector<int> twoBodyOnly;
    std::vector<std::string> log;
  } answers[] = {
      {"the road fails",
       kFails,
       all,
       {"No precise position for 7 of 7 objects; at their two-body positions: 3A00A, 3A00B, "
        "3A00C, 3A00D, 3A00E, 3A00F, 3A00G"}},
      // Objects 1 and 4 unanswered (an instance fails), object 6 answered without a place.
      {"the road answers part",
       kPart,
       {1, 4, 6},
       {"No precise position for 3 of 7 objects; at their two-body positions: 3A00B, 3A00E, "
        "3A00G"}},
      {"the road answers all", kAll, {}, {}},
  };
  for (const bool legacy : {true, false}) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(legacy ? "legacy: " : "online: ") + a.what);
      std::filesystem::remove(FindOrbConfigPath());
      for (int i = 0; i < 3; ++i) std::filesystem::remove_all(GetFindOrbSandboxFolder(100 + i));
      const std::vector<OrbitRecord> objects = SevenAsteroids();
      varnu::test::FakeComputeService service;
      MPCORB db(main.handle, progress);
      db.orbits() = objects;
      if (legacy) {
        std::vector<std::string> table = PositionTableLines();
        if (a.answer == kPart) table.pop_back();
        UseStandin(table);
        for (int i = 0; i < 3; ++i)
          if (a.answer == kFails || (a.answer == kPart && i == 1))
            SteerInstance(i, "standin_exit.txt", "2\n");
      } else {
        const bool part = a.answer == kPart;
        const auto answer = ServiceAnswer(objects, part ? std::vector<int>{0, 2, 3, 5, 6} : all,
                                          part ? std::vector<int>{6} : std::vector<int>{});
        ASSERT_TRUE(service.SetResultFile(answer, data.path(), TestZip()));
        UseService(db, a.answer == kFails ? "http://127.0.0.1:1" : service.Url());
      }
      std::vector<std::string> log;
      SetPositionLog(db, [&log](std::string text) { log.push_back(std::move(text)); });
      auto request = Anywhere();
      request->precise = true;
      request->instancesMinusOne = 2;
      Run(db, std::move(request));

      EXPECT_EQ(Designations(delivered.results), kSevenInOrder);
      if (delivered.results.size() != 7) continue;
      for (int k = 0; k < 7; ++k) {
        const OrbitExchangeRecord& r = delivered.results[k];
        const bool twoBody =
            std::find(a.twoBodyOnly.begin(), a.twoBodyOnly.end(), k) != a.twoBodyOnly.end();
        EXPECT_EQ(r.ra, twoBody ? db.orbits()[k].computedRa : 10 + k + 0.5) << k;
        EXPECT_EQ(r.dec, twoBody ? db.orbits()[k].computedDec : -k - 0.25) << k;
      }
      EXPECT_EQ(log, a.log);
    }
  }
}

TEST_F(PositionComputationTest, WithoutThePreciseFlagTheResultHoldsExactlyTheCandidates) {
  const SkyPosition eros = Probe();
  MPCORB db(main.handle, progress);
  std::vector<OrbitRecord> list = SevenAsteroids();
  list[3].meanAnomaly += 60.0;  // far from the field
  db.orbits() = list;
  Run(db, Request(eros.ra, eros.dec));

  const std::vector<std::string> near = {"K23A00A", "K23A00B", "K23A00C",
                                         "K23A00E", "K23A00F", "K23A00G"};
  EXPECT_EQ(delivered.candidates, near);
  ASSERT_EQ(Designations(delivered.results), near);
  for (const OrbitExchangeRecord& r : delivered.results) {
    const OrbitRecord& own = db.orbits()[0];
    EXPECT_EQ(r.ra, own.computedRa);
    EXPECT_EQ(r.dec, own.computedDec);
    EXPECT_EQ(r.magnitude, own.computedMagnitude);
    EXPECT_EQ(r.speed, own.computedSpeed);
  }
  const double mid = delivered.julianDate;
  EXPECT_NEAR(mid, DateToJulianDate(2023, 10, 13, 0, 5, 30.0), 1e-7);
}

TEST_F(PositionComputationTest, CandidatesByNameEccentricityAndSearchRadius) {
  const SkyPosition eros = Probe();
  const double away = eros.dec > 0 ? -1.0 : 1.0;  // towards the equator
  struct Case {
    const char* what;
    OrbitRecord record;
    double offsetDegrees;
    std::optional<double> diagonalArcmin;
    bool candidate;
  };
  const OrbitRecord asteroid = SevenAsteroids()[0];
  const Case cases[] = {
      {"unknown field size, 25 degrees", asteroid, 25.0, std::nullopt, true},
      {"unknown field size, 35 degrees", asteroid, 35.0, std::nullopt, false},
      {"one degree field, 1.2 degrees", asteroid, 1.2, 60.0, true},
      {"one degree field, 2 degrees", asteroid, 2.0, 60.0, false},
      {"an old comet designation", Comet("C/2005 L3 (McNaught)", 0.95), 0.0, std::nullopt, false},
      {"a near-parabolic comet", Comet("C/2023 A3 (Tsuchinshan-ATLAS)", 0.95), 35.0, 60.0, true},
  };
  for (const Case& c : cases) {
    MPCORB db(main.handle, progress);
    db.orbits() = {c.record};
    auto request = Request(eros.ra, eros.dec + away * c.offsetDegrees);
    request->frame.fieldDiagonalArcmin = c.diagonalArcmin;
    Run(db, std::move(request));
    EXPECT_EQ(delivered.candidates.size(), c.candidate ? 1u : 0u) << c.what;
    EXPECT_EQ(delivered.results.size(), delivered.candidates.size()) << c.what;
  }
}

TEST_F(PositionComputationTest, APrecisePassThatCannotRunStillDeliversTheMessage) {
  enum Install { kNone, kStandin, kNoExecutable };
  struct Case {
    const char* what;
    Install install;
    bool observatory;
    bool road;
    std::vector<std::string> boxTexts;
  };
  const Case cases[] = {
      {"no observatory",
       kStandin,
       false,
       false,
       {"Please specify Observatory information\r\nSettings->Observatory"}},
      {"no executable",
       kNoExecutable,
       true,
       false,
       {"The 'modified' FindOrb executable is missing or not specified\r\n"
        "Please go to Settings->FindOrb"}},
      {"the other road, unset", kNone, true, false, {}},
      {"the other road", kNone, true, true, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(FindOrbConfigPath());
    if (c.install == kStandin) UseStandin(PositionTableLines());
    if (c.install == kNoExecutable) {
      FindOrbConfig config;
      config.mode = kFindOrbLegacy;
      ASSERT_TRUE(SaveFindOrbConfig(config));
    }
    boxes.clear();
    MPCORB db(main.handle, progress);
    db.orbits() = SevenAsteroids();
    int roadCalls = 0;
    if (c.road)
      SetPrecisePositionRoad(db, [&roadCalls](PositionRequest& r, const CancelPoll&) {
        ++roadCalls;
        for (const OrbitRecord* candidate : r.candidates)
          r.results.push_back(OrbitRecordToExchangeRecord(*candidate));
        return true;
      });
    auto request = Anywhere();
    request->precise = true;
    if (!c.observatory) request->observatory.reset();
    Run(db, std::move(request));

    EXPECT_EQ(delivered.messages, 1) << c.what;
    EXPECT_EQ(delivered.candidates.size(), 7u) << c.what;
    // Every candidate at least at its two-body place.
    EXPECT_EQ(Designations(delivered.results), kSevenInOrder) << c.what;
    EXPECT_EQ(roadCalls, c.road ? 1 : 0) << c.what;
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxTexts) << c.what;
  }
}

TEST_F(PositionComputationTest, ACancelStopsTheTwoBodyPass) {
  MPCORB db(main.handle, progress);
  db.orbits() = SevenAsteroids();
  progress.cancel = true;
  Run(db, Anywhere());
  EXPECT_EQ(delivered.messages, 1);
  EXPECT_TRUE(delivered.candidates.empty());
  for (const OrbitRecord& r : db.orbits()) EXPECT_FALSE(r.positionValid);
}

// The precise pass outside the legacy installation hears of a cancel in the progress window
// and of the end of the database, which would otherwise wait for it.
TEST_F(PositionComputationTest, ThePrecisePassIsToldOfACancelAndOfTheDatabasesEnd) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancel" : "database goes");
    progress.cancel = false;
    auto db = std::make_unique<MPCORB>(main.handle, progress);
    db->orbits() = SevenAsteroids();
    std::atomic<bool> entered = false, told = false;
    SetPrecisePositionRoad(*db, [&](PositionRequest&, const CancelPoll& cancelled) {
      entered = true;
      while (!cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      told = true;
      return false;
    });
    auto request = Anywhere();
    request->precise = true;
    ASSERT_TRUE(db->StartPositionComputation(std::move(request)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    platform::WaitUntil([&] { return entered.load() || std::chrono::steady_clock::now() > end; });
    ASSERT_TRUE(entered.load());
    if (cancel) {
      progress.cancel = true;
      db->WaitForPositions();
    } else {
      db.reset();
    }
    EXPECT_TRUE(told.load());
  }
}

TEST_F(PositionComputationTest, ASecondComputationIsRefusedWhileOneRuns) {
  MPCORB db(main.handle, progress);
  db.orbits() = SevenAsteroids();
  bool refused = false, loadRefused = false;
  duringDelivery = [&] {
    refused = !db.StartPositionComputation(Anywhere());
    loadRefused = !db.StartLoad(true);  // it would rewrite the list being read
  };
  Run(db, Anywhere());
  EXPECT_TRUE(refused);
  EXPECT_TRUE(loadRefused);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  for (const auto& box : boxes.boxes()) {
    EXPECT_EQ(box.text, "Computation in progress -- please wait");
    EXPECT_EQ(box.caption, "Error");
  }
  EXPECT_FALSE(db.IsLoading());

  // Once it has ended the next one runs.
  Run(db, Anywhere());
  EXPECT_EQ(delivered.messages, 1);
}

}  // namespace

namespace {

// An instance that returns only part of its share: each returned record goes to its own object.
TEST(MergeInstanceResultsTest, CometsWithoutDesignationsAreToldApartByName) {
  varnu::test::ScopedDataDir data;
  OrbitRecord first = Comet("C/2023 A3 (Tsuchinshan-ATLAS)", 1.0001);
  OrbitRecord second = Comet("C/2024 G3 (ATLAS)", 1.00001);
  first.computedRa = 11.0;
  second.computedRa = 22.0;
  OrbitExchangeRecord returned = OrbitRecordToExchangeRecord(second);
  returned.ra = 222.0;
  std::vector<unsigned char> file(8, 0);
  varnu::test::Put<std::int32_t>(file, 0, 0x1ffff);
  varnu::test::Put<std::int32_t>(file, 4, 1);
  const auto record = EncodeExchangeRecord(returned);
  file.insert(file.end(), record.begin(), record.end());
  std::filesystem::create_directories(GetFindOrbSandboxFolder(100));
  varnu::test::WriteFileBytes(GetFindOrbSandboxFolder(100) + "/000-orb-pos-result.dat", file);

  const OrbitRecord* candidates[] = {&first, &second};
  const FindOrbInstanceOutcome outcomes[] = {FindOrbInstanceOutcome::kSucceeded};
  const auto merged = MergeInstanceResults(candidates, outcomes);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].record.name, first.name);
  EXPECT_EQ(merged[0].record.ra, 11.0);
  EXPECT_FALSE(merged[0].precise);
  EXPECT_EQ(merged[1].record.name, second.name);
  EXPECT_EQ(merged[1].record.ra, 222.0);
  EXPECT_TRUE(merged[1].precise);
}

}  // namespace
