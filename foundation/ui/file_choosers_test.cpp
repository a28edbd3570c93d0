/*
 * Runs the choosers against canned answers instead of a real dialog, and checks the edit control,
 * the output string and the request that was sent. The second test sets a text with a two-byte
 * character and reads it back at several buffer sizes.
 */
#include "foundation/ui/file_choosers.h"

#include <gtest/gtest.h>

#include "platform/ui/choosers.h"
#include "platform/ui/dialog.h"

namespace {

using namespace platform::ui;

struct Answer {
  // The handler writes through this, so the object must stay in place while installed. The member
  // seen is declared before previous and therefore exists before the handler can run.
  explicit Answer(std::optional<std::string> a)
      : previous(SetChooserHandler([this, a](const ChooserRequest& r) {
          seen = r;
          return a;
        })) {}
  // Putting the earlier handler back lets each block install its own answer.
  ~Answer() { SetChooserHandler(previous); }
  ChooserRequest seen;
  ChooserHandler previous;
};

TEST(ChoosersUiTest, ChosenPathsGoToTheEditAndCancelChangesNothing) {
  CDialog dlg(9000, nullptr);
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  CWnd* edit = dlg.GetDlgItem(11);
  {
    Answer a("/data/night1/a.fits");
    EXPECT_EQ(BrowseForFileIntoEdit(edit, "FITS (*.fits)|*.fits||"), 1);
    EXPECT_EQ(a.seen.kind, ChooserRequest::Kind::OpenFile);
    EXPECT_EQ(edit->GetWindowText(), "/data/night1/a.fits");
  }
  {
    Answer a(std::nullopt);
    std::string out = "kept";
    EXPECT_FALSE(BrowseForFolder(edit, &out));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(a.seen.title, "Select Folder");
    // Still the path from the first block, as the cancel wrote nothing.
    EXPECT_EQ(edit->GetWindowText(), "/data/night1/a.fits");
  }
  {
    Answer a("/data/night2");
    std::string out;
    EXPECT_TRUE(BrowseForFolder(nullptr, &out));
    EXPECT_EQ(out, "/data/night2");
  }
}

TEST(ChoosersUiTest, WindowTextIsCutToItsBufferWithoutSplittingACharacter) {
  CDialog dlg(9000, nullptr);
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  CWnd* edit = dlg.GetDlgItem(11);
  SetWindowTextNarrow(edit, "M\xC3\xBCnchen");  // "München"
  EXPECT_EQ(GetWindowTextNarrow(edit, 100), "M\xC3\xBCnchen");
  // Two bytes would end inside the two-byte character, so it goes entirely; a count of 4 has room
  // for it.
  EXPECT_EQ(GetWindowTextNarrow(edit, 3), "M");
  EXPECT_EQ(GetWindowTextNarrow(edit, 4), "M\xC3\xBC");
  EXPECT_EQ(GetWindowTextNarrow(edit, 1), "");
}

}  // namespace
