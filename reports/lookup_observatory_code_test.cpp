#include "reports/lookup_observatory_code.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ui/win_types.h"
#include "reports/obs_codes_path.h"
#include "tests/test_support.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// Stands in for the main window: counts the menu commands it receives.
struct CommandCounter : platform::MessageTarget {
  CommandCounter() : handle(platform::RegisterTarget(this)) {}
  ~CommandCounter() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == platform::ui::WM_COMMAND && (m.wParam & 0xFFFF) == 33191) ++obsCodesOpened;
    return 0;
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
      CommandCounter main;
      ObsCodeEntry entry;
      entry.name = "untouched";
      EXPECT_FALSE(LookupObservatoryCode(main.handle, c.code, entry));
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
  CommandCounter main;
  ObsCodeEntry entry;
  ASSERT_TRUE(LookupObservatoryCode(main.handle, "413", entry));
  EXPECT_EQ(entry.name, "Siding Spring Observatory");
  EXPECT_DOUBLE_EQ(entry.longitude, 149.0642);
  EXPECT_LT(entry.latitude, 0.0);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(main.obsCodesOpened, 0);
}

}  // namespace
