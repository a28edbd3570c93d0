#include "orbits/elements_comet.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "foundation/record_fields.h"
#include "orbits/comet_elements_test_lines.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using comet_line_test::Line;
using varnu::test::MessageBoxRecorder;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr std::size_t kHeader = 8;  // version word and count
constexpr std::size_t kRecordBytes = 264;

std::vector<unsigned char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Two comets between a header line and a short line.
std::string CometFile() {
  return "Num  Name                          Epoch      q           e\r\n" +
         Line("22.7311", "20000101", "1P/Halley") + "\r\n" + std::string(100, '-') + "\n" +
         Line("13.5", "", "C/2021 A1  remark") + "\n";
}

struct CometFolder {
  ScopedDataDir data;
  fs::path text() const { return data.path() / "ELEMENTS.COMET"; }
  fs::path cache() const { return data.path() / "ELEMENTS.COMET.bin"; }
  void WriteText(const std::string& text) const { WriteFileBytes(this->text(), Bytes(text)); }
  void WriteCache(std::int32_t version, std::int32_t count, std::size_t records) const {
    std::vector<unsigned char> bytes(kHeader + records * kRecordBytes, 0);
    Put(bytes, 0, version);
    Put(bytes, 4, count);
    WriteFileBytes(cache(), bytes);
  }
};

std::vector<OrbitRecord> Load(bool reparse, bool expected = true) {
  ElementsComet comets({});
  std::vector<OrbitRecord> list;
  EXPECT_EQ(comets.LoadFile(reparse, list), expected);
  return list;
}

TEST(ElementsCometTest, TextFileGivesCometsAndRewritesTheCache) {
  CometFolder folder;
  folder.WriteText(CometFile());
  const auto list = Load(false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Halley");
  EXPECT_EQ(list[1].name, "C/2021 A1");
  EXPECT_EQ(list[1].perihelionHour, 12);

  const auto cache = ReadFileBytes(folder.cache());
  ASSERT_EQ(cache.size(), kHeader + 2 * kRecordBytes);
  EXPECT_EQ(GetField<std::int32_t>(cache, 0), 0x20008);
  EXPECT_EQ(GetField<std::int32_t>(cache, 4), 2);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(GetField<std::int32_t>(cache, kHeader + i * kRecordBytes + 232), 200);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cache[kHeader + 24])), "Halley");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cache[kHeader + 12])), "1P");
}

TEST(ElementsCometTest, ValidCacheIsReadInsteadOfTheText) {
  CometFolder folder;
  folder.WriteText(CometFile());
  Load(false);
  // A position-valid flag and another kind in the cache are not taken over.
  auto cache = ReadFileBytes(folder.cache());
  Put<std::int16_t>(cache, kHeader + 90, 1);
  Put<std::int32_t>(cache, kHeader + 232, 100);
  WriteFileBytes(folder.cache(), cache);
  fs::remove(folder.text());

  const auto list = Load(false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].elementType, 200);
  EXPECT_FALSE(list[0].positionValid);
  EXPECT_EQ(list[1].name, "C/2021 A1");
  EXPECT_EQ(ReadFileBytes(folder.cache()), cache);
}

TEST(ElementsCometTest, EmptyCacheGivesNoCometsAndIsKept) {
  CometFolder folder;
  folder.WriteText(CometFile());
  folder.WriteCache(0x20008, 0, 0);
  EXPECT_TRUE(Load(false).empty());
  EXPECT_EQ(fs::file_size(folder.cache()), kHeader);
}

TEST(ElementsCometTest, InvalidCacheOrReparseGoesBackToTheText) {
  const struct {
    const char* name;
    std::int32_t version, count;
    std::size_t records;
    bool reparse;
  } cases[] = {
      {"other version", 0x20007, 1, 1, false},
      {"negative count", 0x20008, -1, 0, false},
      {"ends before its count", 0x20008, 3, 2, false},
      {"reparse over a valid cache", 0x20008, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CometFolder folder;
    folder.WriteText(CometFile());
    folder.WriteCache(c.version, c.count, c.records);
    const auto list = Load(c.reparse);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Halley");
    const auto cache = ReadFileBytes(folder.cache());
    ASSERT_GE(cache.size(), kHeader);
    EXPECT_EQ(GetField<std::int32_t>(cache, 0), 0x20008);
    EXPECT_EQ(GetField<std::int32_t>(cache, 4), 2);
  }
}

TEST(ElementsCometTest, NoFileAndNoCacheGiveNothingQuietly) {
  CometFolder folder;
  MessageBoxRecorder boxes;
  EXPECT_TRUE(Load(false, false).empty());
  EXPECT_TRUE(Load(true, false).empty());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(fs::exists(folder.cache()));
}

TEST(ElementsCometTest, UnwritableCacheKeepsTheCometsWithABox) {
  CometFolder folder;
  folder.WriteText(CometFile());
  fs::create_directory(folder.cache());
  MessageBoxRecorder boxes;
  const auto list = Load(false, false);
  EXPECT_EQ(list.size(), 2u);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "ElementsComet::LoadFile: Unable to save binary variant to file");
}

TEST(ElementsCometTest, CometsFollowTheListAndOnlyTheyAreCached) {
  CometFolder folder;
  folder.WriteText(CometFile());
  std::vector<OrbitRecord> list(3);
  for (auto& r : list) r.elementType = 100;
  ElementsComet comets({});
  ASSERT_TRUE(comets.LoadFile(true, list));
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[3].name, "Halley");
  EXPECT_EQ(GetField<std::int32_t>(ReadFileBytes(folder.cache()), 4), 2);
}

TEST(ElementsCometTest, LinesArriveInPiecesOf255Characters) {
  CometFolder folder;
  // The comet follows 255 characters on the same line; a reader that takes the whole line
  // sees no perihelion distance in its columns.
  folder.WriteText(std::string(255, 'x') + Line("22.7311", "20000101", "1P/Halley") + "\n");
  const auto list = Load(true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Halley");
}

// Stands in for the database window and the download: writes ELEMENTS.COMET when asked.
class FakeHost : public CometUpdateHost {
 public:
  FakeHost(const CometFolder& folder, bool downloads, bool windowOpen)
      : folder_(folder), downloads_(downloads), windowOpen_(windowOpen) {}

  bool DownloadElementsComet() override {
    if (hold_) hold_->get_future().wait();
    ++downloadCalls;
    if (downloads_) folder_.WriteText(CometFile());
    return downloads_;
  }
  bool DatabaseWindowOpen() override { return windowOpen_; }
  void CometDownloaded(std::int64_t seconds) override { downloadedAt.push_back(seconds); }
  void EnableDatabaseButtons() override { ++enabled; }

  void HoldDownload(std::promise<void>& release) { hold_ = &release; }

  int downloadCalls = 0;
  std::vector<std::int64_t> downloadedAt;
  int enabled = 0;

 private:
  const CometFolder& folder_;
  bool downloads_, windowOpen_;
  std::promise<void>* hold_ = nullptr;
};

TEST(ElementsCometTest, UpdateRecordsTheTimeRebuildsTheCacheAndEnablesTheButtons) {
  const struct {
    const char* name;
    bool downloads, windowOpen, updated;
    int enabled;
  } cases[] = {
      {"downloaded", true, true, true, 1},
      {"download failed: the buttons come back for another try", false, true, false, 1},
      {"window closed", true, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CometFolder folder;
    folder.WriteCache(0x20008, 0, 0);
    FakeHost host(folder, c.downloads, c.windowOpen);
    ElementsComet comets({});
    const std::int64_t before = std::time(nullptr);
    comets.UpdateElements(host);
    const std::int64_t after = std::time(nullptr);
    EXPECT_EQ(host.downloadCalls, 1);
    EXPECT_EQ(host.enabled, c.enabled);
    EXPECT_EQ(GetField<std::int32_t>(ReadFileBytes(folder.cache()), 4), c.updated ? 2 : 0);
    ASSERT_EQ(host.downloadedAt.size(), c.updated ? 1u : 0u);
    if (c.updated) {
      EXPECT_GE(host.downloadedAt[0], before);
      EXPECT_LE(host.downloadedAt[0], after);
    }
  }
}

TEST(ElementsCometTest, OneDownloadAtATime) {
  CometFolder folder;
  FakeHost host(folder, true, true);
  std::promise<void> release;
  host.HoldDownload(release);
  ElementsComet comets({});
  ASSERT_TRUE(comets.StartCometDownload(host));
  EXPECT_TRUE(comets.IsDownloading());
  EXPECT_FALSE(comets.StartCometDownload(host));
  release.set_value();
  comets.WaitForDownload();
  EXPECT_FALSE(comets.IsDownloading());
  EXPECT_EQ(host.downloadCalls, 1);
  EXPECT_EQ(host.enabled, 1);
  EXPECT_EQ(GetField<std::int32_t>(ReadFileBytes(folder.cache()), 4), 2);
}

TEST(ElementsCometTest, DownloadTimeGoesIntoTheSavedSettings) {
  ScopedDataDir data;
  KnownObjectSettings settings;
  SetDefaultKnownObjectSettings(settings);
  RecordCometDownload(settings, 1765000000);
  EXPECT_EQ(settings.lastCometDownload, 1765000000);
  KnownObjectSettings loaded;
  ASSERT_TRUE(LoadKnownObjectSettings(loaded));
  EXPECT_EQ(loaded.lastCometDownload, 1765000000);
  EXPECT_EQ(loaded.lastAsteroidDownload, 0);
}

}  // namespace
