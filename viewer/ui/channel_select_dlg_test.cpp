// The Channel Selector window: its list of channels, the buttons the selection allows, storing
// and freeing channels, the channel the viewer shows and the feed of the filter selection.

#include "viewer/ui/channel_select_dlg.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/ui/select_by_filter_dlg.h"
#include "viewer/ui/img_viewer_display_tools.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_program_fixture.h"

namespace {

using namespace platform::ui;

// These repeat the dialog's private control and timer ids, so a change there must be made here
// too.
constexpr int kApply = 1434, kReset = 1049, kMakeActive = 1892, kSelectionTimer = 3;
constexpr int kRaw = 0, kComposite = 1, kRed = 3, kGreen = 4;

using Row = std::array<std::string, 5>;

Row RowTexts(CChannelSelectDlg& dlg, int row) {
  Row texts;
  for (int c = 0; c < 5; ++c) texts[c] = dlg.List().GetItemText(row, c);
  return texts;
}

std::vector<Row> AllRows(CChannelSelectDlg& dlg) {
  std::vector<Row> rows;
  for (int r = 0; r < dlg.List().GetItemCount(); ++r) rows.push_back(RowTexts(dlg, r));
  return rows;
}

// Old selections are cleared first, so a call leaves exactly the given rows selected. The timer
// handler is then called directly, which updates the buttons without waiting for the timer.
void Select(CChannelSelectDlg& dlg, std::initializer_list<int> rows) {
  for (int r = 0; r < dlg.List().GetItemCount(); ++r) dlg.List().SetItemState(r, 0, LVIS_SELECTED);
  for (int r : rows) dlg.List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  dlg.OnTimer(kSelectionTimer);
}

bool Enabled(CChannelSelectDlg& dlg, int id) {
  return dlg.GetDlgItem(id)->IsWindowEnabled();
}

struct SelectorWindow {
  varnu::test::ScopedDataDir data;
  int redraws = 0;
  std::vector<std::uint16_t> shown;
  // Declared after redraws and shown because its hooks use them: members are destroyed in reverse
  // order, so both outlive the dialog. The hooks also hold this, so the struct must stay where it
  // was built.
  CChannelSelectDlg dlg{CChannelSelectDlg::Hooks{[this] { ++redraws; },
                                                 [this]() -> std::optional<DisplayedImage> {
                                                   // An empty vector plays the part of having no
                                                   // viewer. A filled one must hold 64 values to match
                                                   // the 8 by 8 size given here.
                                                   if (shown.empty()) return std::nullopt;
                                                   return DisplayedImage{shown, 8, 8};
                                                 }},
                        nullptr};
  SelectorWindow() { EXPECT_TRUE(dlg.Create()); }
};

// The offsets run 0, 17, 14, 11 and so on, through all values 0 to 19 in 20 steps. The pixels
// therefore stay within base to base + 19 and have a spread above zero, and the same base gives
// the same data again.
std::vector<std::uint16_t> Noise(std::uint16_t base) {
  std::vector<std::uint16_t> pixels(64);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint16_t>(base + (i * 37) % 20);
  return pixels;
}

TEST(ChannelSelectUiTest, OpensWithSixEmptyChannelsAndRawActive) {
  SelectorWindow w;
  const std::vector<Row> expected = {
      {"Raw", "OK", "Active", "0.0", "0.000"},     {"Composite", "---", "---", "0.0", "0.000"},
      {"Luminance", "---", "---", "0.0", "0.000"}, {"Red", "---", "---", "0.0", "0.000"},
      {"Green", "---", "---", "0.0", "0.000"},     {"Blue", "---", "---", "0.0", "0.000"}};
  EXPECT_EQ(AllRows(w.dlg), expected);
  // The value texts must agree with the sliders' reset position from the start, before any scroll
  // message.
  for (int id : {1894, 1895, 1896, 1897}) EXPECT_EQ(w.dlg.GetDlgItemText(id), "1.000");
  EXPECT_FALSE(Enabled(w.dlg, kApply));
  EXPECT_FALSE(Enabled(w.dlg, kReset));
  EXPECT_EQ(w.dlg.activeChannel(), kRaw);
}

TEST(ChannelSelectUiTest, OnlyGreenStoredShowsGInTheCompositeRow) {
  SelectorWindow w;
  const std::vector<std::uint16_t> green = Noise(500);
  w.dlg.SetChannelImage(kGreen, green, 8, 8);
  w.dlg.SetChannelImage(kRaw, green, 8, 8);        // never stored
  w.dlg.SetChannelImage(kComposite, green, 8, 8);  // never stored
  // Noise gives 64 pixels while 8 by 9 needs 72.
  w.dlg.SetChannelImage(kRed, green, 8, 9);        // fewer pixels than its size: not stored
  // Storing doesn't touch the list, so the rows can be compared only after this call.
  w.dlg.RefreshChannelList();
  EXPECT_EQ(RowTexts(w.dlg, kComposite)[1], "G");
  EXPECT_EQ(RowTexts(w.dlg, kGreen)[1], "OK");
  EXPECT_EQ(RowTexts(w.dlg, kRed)[1], "---");
  const ChannelImage& stored = w.dlg.Channels()[kGreen];
  EXPECT_EQ(stored.pixels, green);
  // For Noise(500) the mean is 500 + 612 / 64 = 509.5625, well inside both bounds.
  EXPECT_GT(stored.mean, 500.0);
  EXPECT_LT(stored.mean, 520.0);
  // The expected text is formatted from the stored mean, so this checks that the row shows that
  // value with one decimal.
  EXPECT_EQ(RowTexts(w.dlg, kGreen)[3], [&] {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", stored.mean);
    return std::string(text);
  }());
  double low = 0.0, high = 0.0;
  w.dlg.GetChannelLevels(kGreen, low, high);
  // The levels lie four standard deviations either side of the mean.
  EXPECT_DOUBLE_EQ(low, stored.mean - 4.0 * stored.standardDeviation);
  EXPECT_DOUBLE_EQ(high, stored.mean + 4.0 * stored.standardDeviation);
  w.dlg.GetChannelLevels(kRed, low, high);  // empty: 0 .. 1
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 1.0);

  w.dlg.SetChannelImage(2, green, 8, 8);
  w.dlg.SetChannelImage(5, green, 8, 8);
  w.dlg.RefreshChannelList();
  // The letters follow channel order, not the order of storing, and Red is missing because its
  // short image was refused.
  EXPECT_EQ(RowTexts(w.dlg, kComposite)[1], "LGB");
}

TEST(ChannelSelectUiTest, TheLastSelectedRowDecidesTheButtons) {
  struct Case {
    std::initializer_list<int> rows;
    bool enabled;
  };
  SelectorWindow w;
  // The mixed case {kComposite, kRed} is the telling one: a row that can't be stored doesn't block
  // the buttons when a storable row comes after it. The empty case follows enabled ones, so it
  // also checks that the buttons are switched off again.
  for (const Case& c :
       {Case{{kRaw}, false}, Case{{kComposite}, false}, Case{{kGreen}, true}, Case{{2}, true},
        Case{{kGreen, 5}, true}, Case{{kComposite, kRed}, true}, Case{{}, false}}) {
    Select(w.dlg, c.rows);
    EXPECT_EQ(Enabled(w.dlg, kApply), c.enabled) << c.rows.size();
    EXPECT_EQ(Enabled(w.dlg, kReset), c.enabled) << c.rows.size();
  }
}

TEST(ChannelSelectUiTest, ApplyStoresTheShownImageResetFreesIt) {
  SelectorWindow w;
  w.shown = Noise(900);
  // Two rows at once check that Apply stores the image in every selected channel, not just the
  // first.
  Select(w.dlg, {kRed, kGreen});
  w.dlg.SendCommand(kApply);
  EXPECT_EQ(w.dlg.Channels()[kRed].pixels, w.shown);
  EXPECT_EQ(w.dlg.Channels()[kGreen].pixels, w.shown);
  EXPECT_EQ(RowTexts(w.dlg, kComposite)[1], "RG");

  // Reset on an empty channel changes nothing.
  const std::vector<Row> before = AllRows(w.dlg);
  // Commands that rebuild the list may drop the selection, so the steps here select their rows
  // anew before sending the next command.
  Select(w.dlg, {5});
  w.dlg.SendCommand(kReset);
  EXPECT_EQ(AllRows(w.dlg), before);
  EXPECT_EQ(w.dlg.Channels()[kRed].pixels, w.shown);

  Select(w.dlg, {kRed});
  w.dlg.SendCommand(kReset);
  // The pixels must be gone as well as the row's text; the composite row then loses its R and
  // keeps G.
  EXPECT_FALSE(w.dlg.Channels()[kRed].HasPixels());
  EXPECT_EQ(RowTexts(w.dlg, kRed), (Row{"Red", "---", "---", "0.0", "0.000"}));
  EXPECT_EQ(RowTexts(w.dlg, kComposite)[1], "G");

  Select(w.dlg, {kGreen});
  w.dlg.SendCommand(kMakeActive);
  EXPECT_EQ(w.dlg.activeChannel(), kGreen);
  EXPECT_EQ(RowTexts(w.dlg, kGreen)[2], "Active");
  // Make Active with no row selected keeps the channel shown.
  Select(w.dlg, {});
  w.dlg.SendCommand(kMakeActive);
  EXPECT_EQ(w.dlg.activeChannel(), kGreen);
}

TEST(ChannelSelectUiTest, WeightsFollowTheSlidersAndAutoWhiteBalanceToggles) {
  SelectorWindow w;
  auto* red = w.dlg.Item<CSliderCtrl>(1108);
  red->SetPos(1500);
  // Moving the slider from code is followed by the scroll handler here, since that is where the
  // weights are read. The handler finds the slider by its pointer, so red has to be the dialog's
  // own control.
  w.dlg.OnHScroll(TB_THUMBTRACK, 1500, red);
  // 1500 / 1000.0 is exactly 1.5 in binary, so plain equality holds. Index 1 is Red, and the other
  // three must stay at 1.0.
  EXPECT_EQ(w.dlg.channelWeights(), (std::array<double, 4>{1.0, 1.5, 1.0, 1.0}));
  EXPECT_EQ(w.dlg.GetDlgItemText(1895), "1.500");
  w.dlg.ResetSlider(1108);
  EXPECT_EQ(w.dlg.channelWeights()[1], 1.0);
  EXPECT_EQ(w.dlg.GetDlgItemText(1895), "1.000");
  w.dlg.SendCommand(1867);
  EXPECT_TRUE(w.dlg.autoWhiteBalance());
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1867), BST_CHECKED);
  // The flag has to reach the view's data too, not just the check box.
  EXPECT_TRUE(w.dlg.CompositeView()->autoWhiteBalance);
}

// Compares the three low bytes and ignores the top one: 0xFF404040 is grey, 0xFF40C040 isn't.
bool Grey(std::uint32_t c) {
  return (c >> 16 & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 8 & 0xFF);
}

TEST(ChannelSelectUiTest, ActiveGreenShowsTheGreenChannelAloneInTheViewer) {
  varnu::test::ProgramViewer p;
  ASSERT_NE(p.viewer, nullptr);
  const std::vector<std::uint32_t> raw = p.ViewPixels();
  // The picture must start grey, otherwise a green tint found later would prove nothing about the
  // selector.
  ASSERT_TRUE(std::all_of(raw.begin(), raw.end(), Grey));
  p.viewer->SendCommand(kCmdChannelSelector);
  CChannelSelectDlg* selector = p.program.window.ChannelSelector();
  ASSERT_NE(selector, nullptr);
  Select(*selector, {kGreen});
  selector->SendCommand(kApply);
  EXPECT_EQ(selector->Channels()[kGreen].width, 64);
  // Apply fills the channel without making it active, so the view must not change yet.
  EXPECT_EQ(p.ViewPixels(), raw);  // Raw is still shown

  Select(*selector, {kGreen});
  selector->SendCommand(kMakeActive);
  const std::vector<std::uint32_t> green = p.ViewPixels();
  // Red and blue must match in every pixel, while green need exceed them in just one, as black
  // pixels have no tint.
  EXPECT_TRUE(std::all_of(green.begin(), green.end(),
                          [](std::uint32_t c) { return (c >> 16 & 0xFF) == (c & 0xFF); }));
  EXPECT_TRUE(std::any_of(green.begin(), green.end(),
                          [](std::uint32_t c) { return (c >> 8 & 0xFF) > (c & 0xFF); }));
  varnu::test::SaveWindowShot(*selector->GetWidget(), "channel_selector");

  // Raised when open; a closed selector gives the normal image back.
  p.viewer->SendCommand(kCmdChannelSelector);
  EXPECT_EQ(p.program.window.ChannelSelector(), selector);
  selector->SendCommand(IDCANCEL);
  // Cancel must remove the window from the program, not merely hide it.
  EXPECT_EQ(p.program.window.ChannelSelector(), nullptr);
  EXPECT_EQ(p.ViewPixels(), raw);

  // Opened again: six empty channels.
  p.viewer->SendCommand(kCmdChannelSelector);
  ASSERT_NE(p.program.window.ChannelSelector(), nullptr);
  // The reopened window starts from fresh state, so neither Green's pixels nor its active mark may
  // survive.
  EXPECT_FALSE(p.program.window.ChannelSelector()->Channels()[kGreen].HasPixels());
  EXPECT_EQ(p.program.window.ChannelSelector()->activeChannel(), kRaw);
}

TEST(ChannelSelectUiTest, FilterSelectionFeedsTheShownImageIntoAChannel) {
  varnu::test::ProgramViewer p;
  ASSERT_NE(p.viewer, nullptr);
  CImageManagerDlg* manager = p.program.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  std::unique_ptr<CSelectByFilterDlg> filters;
  ASSERT_NE(OpenSelectByFilter(*manager, filters, manager->seams().channelFeed), nullptr);
  // Opening the filter window alone must not open the selector; the next command has to do that.
  ASSERT_EQ(p.program.window.ChannelSelector(), nullptr);
  filters->SendCommand(1010);  // "Apply to Red": the selector opens for it
  CChannelSelectDlg* selector = p.program.window.ChannelSelector();
  ASSERT_NE(selector, nullptr);
  const std::span<const std::uint16_t> shown = p.viewer->GetDisplayedPixels().pixels;
  // The form with both end iterators compares the lengths too, so a shortened copy fails.
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), selector->Channels()[kRed].pixels.begin(),
                         selector->Channels()[kRed].pixels.end()));
  EXPECT_EQ(selector->activeChannel(), kRed);
  EXPECT_EQ(RowTexts(*selector, kComposite)[1], "R");

  filters->SendCommand(1011);  // "Apply to Green": the same selector
  EXPECT_EQ(p.program.window.ChannelSelector(), selector);
  // The second feed adds to the channels already held, and the channel fed last becomes the active
  // one.
  EXPECT_EQ(RowTexts(*selector, kComposite)[1], "RG");
  EXPECT_EQ(selector->activeChannel(), kGreen);
}

}  // namespace
