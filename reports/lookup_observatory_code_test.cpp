#include "reports/lookup_observatory_code.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "reports/obs_codes_path.h"
#include "tests/test_support.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// Stands in for the asking window: owns the boxes and counts the openings of the codes window.
struct Asker : platform::MessageTarget {
  Asker() : handle(platform::RegisterTarget(this)) {}
  ~Asker() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message&) override { return 0; }
  std::function<void()> Opener() {
    return [this] { ++obsCodesOpened; };
  }
  platform::WindowHandle handle;
  int obsCodesOpened = 0;
};

constexpr const char* kNeedsUpdate =
    "Observatory codes need to be updated\r\nWould you like to update them now?";

TEST(LookupObservatoryCodeTest, MissingListOrCodeOffersTheCodesWindow) {
  enum class List { kNoPath, kEmpty, kStations };
  const struct {
    const char* name;
    List list;
    const char* code;
    const char* question;
  } cases[] = {
      {"no stored path", List::kNoPath, "000", kNeedsUpdate},
      {"no station in the file", List::kEmpty, "000", kNeedsUpdate},
      {"code not listed", List::kStations, "Z99",
       "Unable to find observatory with code 'Z99'\r\nWould you like to update the observatory "
       "code file?"},
      {"match is exact", List::kStations, "00",
       "Unable to find observatory with code '00'\r\nWould you like to update the observatory "
       "code file?"},
  };
  for (const auto& c : cases) {
    for (int answer : {platform::IDYES, platform::IDNO}) {
      SCOPED_TRACE(std::string(c.name) + (answer == platform::IDYES ? " yes" : " no"));
      ScopedDataDir data;
      const auto file = data.path() / "ObsCodes.html";
      if (c.list == List::kStations)
        std::ofstream(file) << "000   0.0000 0.62411 +0.77873 Greenwich\n";
      else
        std::ofstream(file) << "<pre>\nnothing listed\n</pre>\n";
      if (c.list != List::kNoPath) SaveObsCodesPath(file.string());
      MessageBoxRecorder boxes;
      boxes.AnswerWith(answer);
      Asker main;
      ObsCodeEntry entry;
      entry.name = "untouched";
      EXPECT_FALSE(LookupObservatoryCode(main.handle, c.code, entry, main.Opener()));
      EXPECT_EQ(entry.name, "untouched");
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, c.question);
      EXPECT_EQ(boxes.boxes()[0].caption, "Varnu");  // a question, not an error
      EXPECT_EQ(boxes.boxes()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNO);
      EXPECT_EQ(boxes.boxes()[0].owner, main.handle);
      EXPECT_EQ(main.obsCodesOpened, answer == platform::IDYES ? 1 : 0);
    }
  }
}

TEST(LookupObservatoryCodeTest, ListedCodeFillsTheEntryWithoutAsking) {
  ScopedDataDir data;
  const auto file = data.path() / "ObsCodes.html";
  std::ofstream(file) << "000   0.0000 0.62411 +0.77873 Greenwich\n"
                         "413 149.0642 0.85563 -0.51621 Siding Spring Observatory\n";
  SaveObsCodesPath(file.string());
  MessageBoxRecorder boxes;
  Asker main;
  ObsCodeEntry entry;
  ASSERT_TRUE(LookupObservatoryCode(main.handle, "413", entry, main.Opener()));
  EXPECT_EQ(entry.name, "Siding Spring Observatory");
  EXPECT_DOUBLE_EQ(entry.longitude, 149.0642);
  EXPECT_LT(entry.latitude, 0.0);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(main.obsCodesOpened, 0);
}

}  // namespace
