#include "orbits/mpcorb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/record_fields.h"
#include "orbits/comet_elements_test_lines.h"
#include "orbits/elements_comet.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/orbit_record_cache.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ErosFields;
using varnu::test::MpcorbLine;
using varnu::test::WithFields;

struct Received {
  unsigned id;
  platform::LPARAM lParam;
  friend bool operator==(const Received&, const Received&) = default;
};

class RecordingWindow : public platform::MessageTarget {
 public:
  RecordingWindow() : handle(platform::RegisterTarget(this)) {}
  ~RecordingWindow() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    std::lock_guard lock(mutex_);
    received_.push_back({m.id, m.lParam});
    if (onMessage) onMessage(m);
    return 0;
  }
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

  const platform::WindowHandle handle;
  std::function<void(const platform::Message&)> onMessage;

 private:
  mutable std::mutex mutex_;
  std::vector<Received> received_;
};

class FakeProgress : public ElementLoadProgress {
 public:
  bool Exists() const override { return exists; }
  void ShowPercent(int percent) override {
    std::lock_guard lock(mutex_);
    percents_.push_back(percent);
  }
  bool CancelRequested() const override { return cancel; }
  std::vector<int> percents() const {
    std::lock_guard lock(mutex_);
    return percents_;
  }

  std::atomic<bool> exists = false;
  std::atomic<bool> cancel = false;

 private:
  mutable std::mutex mutex_;
  std::vector<int> percents_;
};

const Received kCreateProgress{kMsgElementProgressWindow, 1};
const Received kDestroyProgress{kMsgElementProgressWindow, 0};
const Received kFailed{kMsgElementLoadEnd, kLoadFailed};
const Received kCancelled{kMsgElementLoadEnd, kLoadCancelled};
const Received kFinished{kMsgElementLoadEnd, kLoadFinished};

std::string Eros() {
  return MpcorbLine(ErosFields());
}
std::string Named(const std::string& name) {
  return MpcorbLine(WithFields(ErosFields(), {{176, name}}));
}

class MpcorbLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.onMessage = [this](const platform::Message& m) {
      if (m.id == kMsgElementProgressWindow) progress.exists = m.lParam == 1;
    };
  }

  std::filesystem::path File(const std::string& name) const { return data.path() / name; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  void WriteCache(std::int32_t version, std::int32_t count, std::size_t records) const {
    std::vector<unsigned char> bytes(8 + records * kOrbitRecordBytes, 0);
    varnu::test::Put<std::int32_t>(bytes, 0, version);
    varnu::test::Put<std::int32_t>(bytes, 4, count);
    varnu::test::WriteFileBytes(File("MPCORB.DAT.bin"), bytes);
  }
  std::vector<unsigned char> Cache() const {
    return varnu::test::ReadFileBytes(File("MPCORB.DAT.bin"));
  }

  // A whole load on its thread, with every message it posted delivered.
  void Load(MPCORB& db, bool reparse) {
    db.SetNotifyWindow(notify.handle);
    ASSERT_TRUE(db.StartLoad(reparse));
    platform::WaitUntil([&] { return !db.IsLoading(); });
    db.WaitForLoad();
    QCoreApplication::processEvents();
  }

  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  RecordingWindow main;
  RecordingWindow notify;
  FakeProgress progress;
};

TEST_F(MpcorbLoadTest, ThreeLineFileGivesOneRecordAndItsCache) {
  Write("MPCORB.DAT", Eros() + MpcorbLine(WithFields(ErosFields(), {{71, "         "}})) +
                          MpcorbLine(WithFields(ErosFields(), {{27, "  0.00000"}})));
  MPCORB db(main.handle, progress);
  Load(db, false);

  ASSERT_EQ(db.orbits().size(), 1u);
  const OrbitRecord& r = db.orbits()[0];
  EXPECT_EQ(r.elementType, kElementsMpcorb);
  EXPECT_EQ(r.epochYear, 2023);
  EXPECT_EQ(r.epochMonth, 9);
  EXPECT_EQ(r.epochDay, 13);
  EXPECT_EQ(r.numberText, "   (433)");

  const std::vector<unsigned char> cache = Cache();
  ASSERT_EQ(cache.size(), 8u + kOrbitRecordBytes);
  EXPECT_EQ(GetField<std::int32_t>(cache, 0), 0x20008);
  EXPECT_EQ(GetField<std::int32_t>(cache, 4), 1);
  EXPECT_EQ(GetField<std::int32_t>(cache, 8 + 232), kElementsMpcorb);

  EXPECT_EQ(ObjectCountLines(db.orbits()),
            (std::vector<std::string>{"#OBJECTS_____MPCORB.DAT=[1]", "#OBJECTS_ELEMENTS.COMET=[0]",
                                      "#OBJECTS__MPCORB.CUSTOM=[0]"}));
  EXPECT_EQ(main.received().front(), kCreateProgress);
  EXPECT_EQ(main.received().back(), kDestroyProgress);
  EXPECT_EQ(notify.received(), std::vector<Received>{kFinished});
  EXPECT_TRUE(boxes.boxes().empty());

  // A quiet load tells nobody that it ended.
  db.LoadFile(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(db.orbits().size(), 1u);
  EXPECT_EQ(notify.received(), std::vector<Received>{kFinished});
}

TEST_F(MpcorbLoadTest, ForeignCachesAreIgnoredAndRebuilt) {
  struct Case {
    const char* what;
    std::int32_t version, count;
    std::size_t records;
  };
  const Case cases[] = {{"older version", 0x1ffff, 3, 3},
                        {"negative count", 0x20008, -1, 2},
                        {"shorter than its count", 0x20008, 4, 3}};
  Write("MPCORB.DAT", Eros());
  for (const Case& c : cases) {
    WriteCache(c.version, c.count, c.records);
    MPCORB db(main.handle, progress);
    Load(db, false);
    ASSERT_EQ(db.orbits().size(), 1u) << c.what;
    EXPECT_EQ(db.orbits()[0].name.substr(0, 4), "Eros") << c.what;
    const std::vector<unsigned char> cache = Cache();
    ASSERT_EQ(cache.size(), 8u + kOrbitRecordBytes) << c.what;
    EXPECT_EQ(GetField<std::int32_t>(cache, 0), 0x20008) << c.what;
    EXPECT_EQ(GetField<std::int32_t>(cache, 4), 1) << c.what;
  }
}

TEST_F(MpcorbLoadTest, AValidCacheStandsInForTheTextUnlessReparsing) {
  OrbitRecord cached;
  cached.name = "Cached";
  cached.elementType = kElementsCustom;
  cached.positionValid = true;
  cached.computedRa = 12.5;
  cached.pixelX = 40.25;
  ASSERT_TRUE(WriteOrbitCache(File("MPCORB.DAT.bin").string(), kMpcorbCacheVersion,
                              std::vector<OrbitRecord>{cached, cached}));
  Write("MPCORB.DAT", Named("Text"));

  MPCORB db(main.handle, progress);
  Load(db, false);
  ASSERT_EQ(db.orbits().size(), 2u);
  for (const OrbitRecord& r : db.orbits()) {
    EXPECT_EQ(r.name, "Cached");
    EXPECT_EQ(r.elementType, kElementsMpcorb);
    EXPECT_FALSE(r.positionValid);
    EXPECT_EQ(r.computedRa, 12.5);
    EXPECT_EQ(r.pixelX, 40.25);
  }

  Load(db, true);
  ASSERT_EQ(db.orbits().size(), 1u);
  EXPECT_EQ(db.orbits()[0].name.substr(0, 4), "Text");
  EXPECT_EQ(GetField<std::int32_t>(Cache(), 4), 1);
  EXPECT_TRUE(db.reparse()) << "the flag keeps its last value";
}

TEST_F(MpcorbLoadTest, CompanionFilesGetTheirKinds) {
  WriteCache(kMpcorbCacheVersion, 0, 0);  // valid and empty: the other files are still read
  Write("MPCORB.CUSTOM", Named("Custom") + Named("Custom2"));
  Write("COMET.CUSTOM", "reg name=[2023 AB12] e=[0.1]\ncmt num=[12P] e=[0.95]\nplain line\n");
  Write("MPCORB.NEOCP", Named("Neocp"));
  Write("COMET.NEOCP", "reg name=[P21abcd]\n");
  Write("MPCORB.RECENT", Named("Recent"));
  Write("COMET.RECENT", "cmt name=[C/2024 A1]\nreg name=[2024 AA]\n");
  std::vector<bool> cometsCalledWith;
  ElementLoadSteps steps;
  steps.loadComets = [&](bool reparse, std::vector<OrbitRecord>& list) {
    cometsCalledWith.push_back(reparse);
    OrbitRecord comet;
    comet.elementType = kElementsComet;
    list.push_back(comet);
  };
  MPCORB db(main.handle, progress, std::move(steps));
  Load(db, false);

  std::vector<int> kinds;
  for (const OrbitRecord& r : db.orbits()) kinds.push_back(r.elementType);
  EXPECT_EQ(kinds, (std::vector<int>{200, 300, 300, 300, 200, 400, 400, 500, 200, 500}));
  EXPECT_EQ(cometsCalledWith, std::vector<bool>{false});
  EXPECT_EQ(ObjectCountLines(db.orbits()),
            (std::vector<std::string>{"#OBJECTS_____MPCORB.DAT=[0]", "#OBJECTS_ELEMENTS.COMET=[3]",
                                      "#OBJECTS__MPCORB.CUSTOM=[3]"}));
  EXPECT_EQ(notify.received(), std::vector<Received>{kFinished});
}

TEST_F(MpcorbLoadTest, TheCustomFileComesFromTheSettingsOfEachLoad) {
  varnu::test::TempDir elsewhere;
  const std::string mine = (elsewhere.path() / "mine.txt").string();
  std::ofstream(mine, std::ios::binary) << Named("Mine");
  Write("MPCORB.CUSTOM", Named("Default"));
  Write("MPCORB.DAT", Eros());
  MPCORB db(main.handle, progress);
  Load(db, false);
  ASSERT_EQ(db.orbits().size(), 2u);
  EXPECT_EQ(db.orbits()[1].name.substr(0, 7), "Default");

  KnownObjectSettings settings;
  SetDefaultKnownObjectSettings(settings);
  std::strncpy(settings.customElementFile, mine.c_str(), sizeof settings.customElementFile - 1);
  ASSERT_TRUE(SaveKnownObjectSettings(settings));
  Load(db, false);
  ASSERT_EQ(db.orbits().size(), 2u);
  EXPECT_EQ(db.orbits()[1].elementType, kElementsCustom);
  EXPECT_EQ(db.orbits()[1].name.substr(0, 4), "Mine");
}

TEST_F(MpcorbLoadTest, TheProgramsStepsTakeTheCometFile) {
  Write("MPCORB.DAT", Eros());
  Write("ELEMENTS.COMET",
        comet_line_test::Line("15.1234", "20240301", "73P/Schwassmann-Wachmann") + "\n");
  ElementsComet comets(main.handle);
  MPCORB db(main.handle, progress, ProgramLoadSteps(comets));
  Load(db, false);
  EXPECT_EQ(ObjectCountLines(db.orbits()),
            (std::vector<std::string>{"#OBJECTS_____MPCORB.DAT=[1]", "#OBJECTS_ELEMENTS.COMET=[1]",
                                      "#OBJECTS__MPCORB.CUSTOM=[0]"}));
}

TEST_F(MpcorbLoadTest, MissingTextWithoutCacheFails) {
  Write("MPCORB.CUSTOM", Named("Custom"));
  MPCORB db(main.handle, progress);
  Load(db, false);
  EXPECT_TRUE(db.orbits().empty());
  EXPECT_EQ(notify.received(), std::vector<Received>{kFailed});
  EXPECT_EQ(main.received().back(), kDestroyProgress);
  EXPECT_FALSE(std::filesystem::exists(File("MPCORB.DAT.bin")));
}

TEST_F(MpcorbLoadTest, CancelEmptiesTheListAndKeepsTheCache) {
  Write("MPCORB.DAT", Eros() + Eros());
  WriteCache(kMpcorbCacheVersion, 3, 3);
  const std::vector<unsigned char> before = Cache();
  progress.cancel = true;
  for (bool reparse : {false, true}) {
    MPCORB db(main.handle, progress);
    Load(db, reparse);
    EXPECT_TRUE(db.orbits().empty()) << reparse;
    EXPECT_EQ(notify.received().back(), kCancelled) << reparse;
    EXPECT_EQ(main.received().back(), kDestroyProgress) << reparse;
    EXPECT_EQ(Cache(), before) << reparse;
  }
  EXPECT_EQ(notify.received(), (std::vector<Received>{kCancelled, kCancelled}));
}

TEST_F(MpcorbLoadTest, AnUnwritableCacheEndsTheLoadWithABox) {
  Write("MPCORB.DAT", Eros());
  std::filesystem::create_directory(File("MPCORB.DAT.bin"));
  Write("MPCORB.CUSTOM", Named("Custom"));
  MPCORB db(main.handle, progress);
  Load(db, true);
  EXPECT_TRUE(db.orbits().empty());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "MPCORB::LoadFile: Unable to save binary variant to file");
  EXPECT_TRUE(notify.received().empty());
}

TEST_F(MpcorbLoadTest, ASecondLoadWaitsItsTurn) {
  Write("MPCORB.DAT", Eros());
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> updateChecked = false;
  ElementLoadSteps steps;
  steps.checkAutoUpdate = [&] {
    updateChecked = true;
    released.wait();
  };
  MPCORB db(main.handle, progress, std::move(steps));
  db.SetNotifyWindow(notify.handle);
  ASSERT_TRUE(db.StartLoad(false));
  platform::WaitUntil([&] { return updateChecked.load(); });
  EXPECT_TRUE(db.IsLoading());
  EXPECT_FALSE(db.StartLoad(true));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Loading in progress -- please wait");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_FALSE(db.reparse()) << "a refused start changes nothing";
  release.set_value();
  platform::WaitUntil([&] { return !db.IsLoading(); });
  db.WaitForLoad();
  EXPECT_EQ(db.orbits().size(), 1u);
}

TEST_F(MpcorbLoadTest, ALoadStillRunningEndsBeforeTheDatabaseGoes) {
  Write("MPCORB.DAT", Eros());
  std::atomic<bool> started = false;
  ElementLoadSteps steps;
  steps.checkAutoUpdate = [&] { started = true; };
  {
    MPCORB db(main.handle, progress, std::move(steps));
    db.SetNotifyWindow(notify.handle);
    ASSERT_TRUE(db.StartLoad(false));
    platform::WaitUntil([&] { return started.load(); });
  }  // the load asks the main thread for its progress window while this thread waits
  QCoreApplication::processEvents();
  EXPECT_EQ(main.received().front(), kCreateProgress);
  EXPECT_EQ(notify.received(), std::vector<Received>{kFinished});
}

TEST_F(MpcorbLoadTest, LongLinesArriveInPiecesOf1022Characters) {
  struct Case {
    std::size_t junk;
    std::size_t records;
  };
  for (const Case c : {Case{1022, 1}, Case{1021, 0}, Case{0, 1}}) {
    Write("MPCORB.DAT", std::string(c.junk, 'x') + Eros());
    MPCORB db(main.handle, progress);
    Load(db, true);
    EXPECT_EQ(db.orbits().size(), c.records) << c.junk;
  }
}

TEST_F(MpcorbLoadTest, ProgressMovesInWholePercents) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += Eros();
  Write("MPCORB.DAT", text);
  for (bool reparse : {true, false}) {  // the text, then the cache it left
    FakeProgress fresh;
    main.onMessage = [&](const platform::Message& m) {
      if (m.id == kMsgElementProgressWindow) fresh.exists = m.lParam == 1;
    };
    MPCORB db(main.handle, fresh);
    Load(db, reparse);
    EXPECT_EQ(db.orbits().size(), 3000u);
    const std::vector<int> percents = fresh.percents();
    ASSERT_GE(percents.size(), 90u) << reparse;
    EXPECT_LE(percents.size(), 103u) << reparse;
    EXPECT_EQ(percents.front(), 0);
    EXPECT_GE(percents.back(), 98);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  }
}

}  // namespace
