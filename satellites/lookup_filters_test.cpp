#include "satellites/lookup_filters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ScopedDataDir;

template <typename T>
T At(const std::vector<unsigned char>& b, std::size_t offset) {
  T v{};
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

std::vector<std::string> Values(const std::vector<LookupFilterItem>& items) {
  std::vector<std::string> v;
  for (const auto& item : items) v.push_back(item.value);
  return v;
}

TEST(LookupFiltersTest, ASavedSlotHasTheDocumentedLayout) {
  ScopedDataDir data;
  LookupSlot slot;
  slot.historical = true;
  LookupFilterItem item = AdvancedCondition(4, 2, "15.5");
  item.selected = 1;
  slot.items.push_back(item);
  ASSERT_TRUE(SaveLookupFilters(slot, 2));
  const auto path = data.path() / "settings_plot_sat_lookup_filters_3.dat";
  ASSERT_TRUE(std::filesystem::exists(path));
  const auto b = varnu::test::ReadFileBytes(path);
  ASSERT_EQ(b.size(), 10u + 392u);
  EXPECT_EQ(At<std::int32_t>(b, 0), 0x2000a);
  EXPECT_EQ(b[4], 0);
  EXPECT_EQ(b[5], 1);
  EXPECT_EQ(At<std::int32_t>(b, 6), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[10]), "15.5");
  EXPECT_EQ(At<std::uint32_t>(b, 10 + 60), 0u);
  EXPECT_EQ(At<std::int32_t>(b, 10 + 64), 4);
  EXPECT_EQ(At<std::uint32_t>(b, 10 + 68), 2u);
  EXPECT_EQ(At<std::int32_t>(b, 10 + 72), -1);
  EXPECT_EQ(b[10 + 384], 1);
  for (std::size_t i = 76; i < 384; ++i) EXPECT_EQ(b[10 + i], 0) << i;

  const LookupSlot back = LoadLookupFilters(2);
  EXPECT_TRUE(back.historical);
  EXPECT_FALSE(back.ensureVisible);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].value, "15.5");
  EXPECT_EQ(back.items[0].parameter, 4);
  EXPECT_TRUE(LoadLookupFilters(3).items.empty());
  EXPECT_FALSE(SaveLookupFilters(slot, 5));
}

TEST(LookupFiltersTest, ValuesKeepAtMost58Characters) {
  const std::string long59(59, 'x');
  EXPECT_EQ(AdvancedCondition(6, 4, long59).value, std::string(58, 'x'));
  EXPECT_EQ(AdvancedCondition(6, 4, std::string(58, 'y')).value, std::string(58, 'y'));

  // A stored value without its terminator is read up to byte 58.
  std::vector<unsigned char> raw(392, 0);
  std::memset(raw.data(), 'z', 60);
  Put<std::int32_t>(raw, 72, -1);
  const LookupFilterItem item =
      DecodeLookupItem(std::span<const unsigned char, 392>(raw.data(), 392));
  EXPECT_EQ(item.value, std::string(58, 'z'));
}

TEST(LookupFiltersTest, DamagedSlotFilesGiveAnEmptySlot) {
  ScopedDataDir data;
  LookupSlot good;
  good.ensureVisible = true;
  good.items = {TypeCondition(0, 3), LogicalItem(kLookupAnd)};
  const std::vector<unsigned char> bytes = EncodeLookupSlot(good);
  auto otherVersion = bytes;
  Put<std::int32_t>(otherVersion, 0, 0x20009);
  auto tooMany = std::vector<unsigned char>(10 + 392 * 100, 0);
  Put<std::int32_t>(tooMany, 0, 0x2000a);
  Put<std::int32_t>(tooMany, 6, 100);
  auto negative = bytes;
  Put<std::int32_t>(negative, 6, -1);
  auto cut = bytes;
  cut.pop_back();
  const struct {
    const char* name;
    std::vector<unsigned char> file;
    std::size_t items;
  } cases[] = {
      {"whole", bytes, 2},       {"other version", otherVersion, 0},
      {"100 items", tooMany, 0}, {"negative count", negative, 0},
      {"cut short", cut, 0},     {"empty", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::WriteFileBytes(data.path() / "settings_plot_sat_lookup_filters_1.dat", c.file);
    const LookupSlot slot = LoadLookupFilters(0);
    EXPECT_EQ(slot.items.size(), c.items);
    EXPECT_EQ(slot.ensureVisible, c.items != 0);
  }
}

TEST(LookupFiltersTest, MovingSelectedItems) {
  const struct {
    const char* name;
    std::vector<int> selected;
    bool up;
    std::vector<std::string> order;
  } cases[] = {
      {"first and third up", {0, 2}, true, {"a", "c", "b", "d"}},
      {"top block stays", {0, 1}, true, {"a", "b", "c", "d"}},
      {"block below the top moves", {1, 2}, true, {"b", "c", "a", "d"}},
      {"last down stays", {3}, false, {"a", "b", "c", "d"}},
      {"second and fourth down", {1, 3}, false, {"a", "c", "b", "d"}},
      {"first down", {0}, false, {"b", "a", "c", "d"}},
      {"none", {}, true, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LookupFilterItem> items;
    for (const char* v : {"a", "b", "c", "d"}) items.push_back(AdvancedCondition(0, 0, v));
    for (int i : c.selected) items[i].selected = 1;
    MoveSelectedLookupItems(items, c.up);
    EXPECT_EQ(Values(items), c.order);
  }
  std::vector<LookupFilterItem> items;
  for (const char* v : {"a", "b", "c"}) items.push_back(AdvancedCondition(0, 0, v));
  items[0].selected = items[2].selected = 1;
  DeleteSelectedLookupItems(items);
  EXPECT_EQ(Values(items), std::vector<std::string>{"b"});
}

TEST(LookupFiltersTest, RowTexts) {
  using Row = std::array<std::string, 5>;
  LookupFilterItem strange = TypeCondition(0, 1);
  strange.kind = 7;
  const struct {
    LookupFilterItem item;
    Row texts;
  } cases[] = {
      {LogicalItem(kLookupOpen), {"1", "(", "---", "---", "---"}},
      {LogicalItem(kLookupClose), {"1", ")", "---", "---", "---"}},
      {LogicalItem(kLookupAnd), {"1", "AND", "---", "---", "---"}},
      {LogicalItem(kLookupOr), {"1", "OR", "---", "---", "---"}},
      {TypeCondition(1, 17), {"1", "---", "Type", "Not equal", "Sun-synch (SSO)"}},
      {TypeCondition(0, 0), {"1", "---", "Type", "Equals", "Starlink"}},
      {AdvancedCondition(5, 5, "12"), {"1", "---", "RAAN", "Does not contain", "12"}},
      {AdvancedCondition(0, 9, "1"), {"1", "---", "Catalog Number", "???", "1"}},
      {strange, {"1", "---", "Type", "Equals", "OneWeb"}},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupRowTexts(c.item, 0), c.texts);
  EXPECT_EQ(LookupRowTexts(LogicalItem(kLookupAnd), 11)[0], "12");
}

TEST(LookupFiltersTest, SettingsFile) {
  ScopedDataDir data;
  const auto path = data.path() / "settings_plot_sat_lookup.dat";
  LookupSettings defaults = LoadLookupSettings();
  EXPECT_EQ(defaults.parameter, 1);
  EXPECT_EQ(defaults.advancedOperator, 3);
  EXPECT_EQ(defaults.slot, 0);

  std::vector<unsigned char> file(4 + 344, 0);
  Put<std::int32_t>(file, 0, 0x2000b);
  PutText(file, 4, "STARLINK");
  Put<std::int32_t>(file, 4 + 264, 1);
  Put<std::int32_t>(file, 4 + 268, 6);
  Put<std::int32_t>(file, 4 + 272, 4);
  Put<std::int32_t>(file, 4 + 276, 3);
  Put<std::int32_t>(file, 4 + 280, 19);
  varnu::test::WriteFileBytes(path, file);
  const LookupSettings s = LoadLookupSettings();
  EXPECT_EQ(s.lastValue, "STARLINK");
  EXPECT_EQ(s.typeOperator, 1);
  EXPECT_EQ(s.parameter, 6);
  EXPECT_EQ(s.advancedOperator, 4);
  EXPECT_EQ(s.slot, 3);
  EXPECT_EQ(s.category, 19);
  ASSERT_TRUE(SaveLookupSettings(s));
  EXPECT_EQ(varnu::test::ReadFileBytes(path), file);

  Put<std::int32_t>(file, 0, 0x2000a);
  varnu::test::WriteFileBytes(path, file);
  EXPECT_EQ(LoadLookupSettings().slot, 0);
}

}  // namespace
