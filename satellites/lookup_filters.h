#pragma once
// The satellite lookup's filters: items of AND/OR/parenthesis conditions kept in five numbered
// slot files that the online service receives unchanged, and the lookup window's settings.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kLookupSlots = 5;
inline constexpr std::int32_t kLookupFiltersVersion = 0x2000a;
inline constexpr std::int32_t kLookupSettingsVersion = 0x2000b;
inline constexpr std::size_t kLookupItemBytes = 392;
inline constexpr std::size_t kLookupSlotHeadBytes = 10;
inline constexpr std::size_t kLookupSettingsBytes = 344;
inline constexpr std::size_t kLookupValueChars = 58;
inline constexpr std::uint32_t kLookupMaxItems = 99;

enum LookupItemKind : std::uint32_t {
  kLookupCondition = 0,
  kLookupOpen = 1,
  kLookupClose = 2,
  kLookupAnd = 3,
  kLookupOr = 4,
};
inline constexpr std::int32_t kLookupAdvanced = -1;  // the category of an advanced condition

struct LookupFilterItem {
  std::string value;  // advanced conditions; at most kLookupValueChars
  std::uint32_t kind = kLookupCondition;
  std::int32_t parameter = 0;
  std::uint32_t op = 0;
  std::int32_t category = 0;
  std::uint8_t selected = 0;
};

struct LookupSlot {
  bool ensureVisible = false;
  bool historical = false;
  std::vector<LookupFilterItem> items;
};

struct LookupSettings {
  std::string lastValue;  // up to 255 characters
  std::int32_t unused1 = 3, unused2 = 3;
  std::int32_t typeOperator = 0;
  std::int32_t parameter = 1;         // Inclination
  std::int32_t advancedOperator = 3;  // greater than
  std::int32_t slot = 0;
  std::int32_t category = 0;
};

LookupFilterItem TypeCondition(std::uint32_t op, std::int32_t category);
LookupFilterItem AdvancedCondition(std::int32_t parameter, std::uint32_t op,
                                   std::string_view value);
LookupFilterItem LogicalItem(std::uint32_t kind);

std::array<unsigned char, kLookupItemBytes> EncodeLookupItem(const LookupFilterItem& item);
LookupFilterItem DecodeLookupItem(std::span<const unsigned char, kLookupItemBytes> bytes);

std::vector<unsigned char> EncodeLookupSlot(const LookupSlot& slot);
// None for another version word, more than 99 items or a file shorter than its items.
std::optional<LookupSlot> DecodeLookupSlot(std::span<const unsigned char> bytes);

// "settings_plot_sat_lookup_filters_<slot + 1>.dat" in the data folder; empty for a slot
// outside 0 to 4.
std::string LookupSlotPath(int slot);
// An empty slot when the file is missing or refused.
LookupSlot LoadLookupFilters(int slot);
// False when the file could not be written.
bool SaveLookupFilters(const LookupSlot& slot, int slotIndex);

std::vector<unsigned char> EncodeLookupSettings(const LookupSettings& settings);
// The defaults unless the file holds version 0x2000b and the whole record.
LookupSettings LoadLookupSettings();
bool SaveLookupSettings(const LookupSettings& settings);

// Selected items swap with an unselected neighbour above (up) or below; a selected block at
// the end it moves towards stays.
void MoveSelectedLookupItems(std::vector<LookupFilterItem>& items, bool up);
void DeleteSelectedLookupItems(std::vector<LookupFilterItem>& items);

// The list columns "Num", "Mode", "Parameter", "Operator", "Value" of the item at row.
std::array<std::string, 5> LookupRowTexts(const LookupFilterItem& item, int row);

extern const std::array<const char*, 20> kLookupCategoryCombo;
extern const std::array<const char*, 20> kLookupCategoryList;
extern const std::array<const char*, 7> kLookupParameters;
extern const std::array<const char*, 6> kLookupOperatorCombo;
