#include "satellites/lookup_filters.h"

#include <algorithm>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

const std::array<const char*, 20> kLookupCategoryCombo = {
    "Starlink",
    "OneWeb",
    "Rocket Body",
    "Debris",
    "GNSS (All)",
    "GNSS (Astrometry)",
    "NavStar (GPS)",
    "GLONASS",
    "Beidou",
    "Galileo",
    "Geostationary (GEO)",
    "Geosynchronous",
    "Tundra",
    "Molniya",
    "Low Earth (LEO)",
    "Medium Earth (MEO)",
    "Highly Elliptical (HEO)",
    "Sun-Synchronous (SSO)",
    "Polar",
    "Brightest",
};

const std::array<const char*, 20> kLookupCategoryList = [] {
  std::array<const char*, 20> texts = kLookupCategoryCombo;
  texts[17] = "Sun-synch (SSO)";
  return texts;
}();

const std::array<const char*, 7> kLookupParameters = {
    "Catalog Number", "Inclination", "Eccentricity", "Launch Year", "Revs/Day", "RAAN", "Name",
};

const std::array<const char*, 6> kLookupOperatorCombo = {
    "Equal", "Not equal", "Less than", "Greater than", "Contains", "Does not contain",
};

namespace {

constexpr std::uint64_t kMaxSlotFileBytes =
    kLookupSlotHeadBytes + kLookupItemBytes * kLookupMaxItems + 4096;

const char* OperatorText(std::uint32_t op) {
  constexpr const char* kTexts[] = {"Equals",       "Not equal", "Less than",
                                    "Greater than", "Contains",  "Does not contain"};
  return op < std::size(kTexts) ? kTexts[op] : "???";
}

template <std::size_t N>
const char* TableText(const std::array<const char*, N>& table, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : "???";
}

void PutU32(unsigned char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t GetU32(const unsigned char* at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}

std::span<const unsigned char> Bytes(const std::vector<unsigned char>& v) {
  return {v.data(), v.size()};
}

}  // namespace

LookupFilterItem TypeCondition(std::uint32_t op, std::int32_t category) {
  LookupFilterItem item;
  item.op = op;
  item.category = category;
  return item;
}

LookupFilterItem AdvancedCondition(std::int32_t parameter, std::uint32_t op,
                                   std::string_view value) {
  LookupFilterItem item;
  item.parameter = parameter;
  item.op = op;
  item.category = kLookupAdvanced;
  item.value = std::string(value.substr(0, kLookupValueChars));
  return item;
}

LookupFilterItem LogicalItem(std::uint32_t kind) {
  LookupFilterItem item;
  item.kind = kind;
  return item;
}

std::array<unsigned char, kLookupItemBytes> EncodeLookupItem(const LookupFilterItem& item) {
  std::array<unsigned char, kLookupItemBytes> b{};
  const std::size_t n = std::min(item.value.size(), kLookupValueChars);
  std::memcpy(b.data(), item.value.data(), n);
  PutU32(&b[60], item.kind);
  PutU32(&b[64], static_cast<std::uint32_t>(item.parameter));
  PutU32(&b[68], item.op);
  PutU32(&b[72], static_cast<std::uint32_t>(item.category));
  b[384] = item.selected;
  return b;
}

LookupFilterItem DecodeLookupItem(std::span<const unsigned char, kLookupItemBytes> bytes) {
  LookupFilterItem item;
  const auto text = bytes.first(kLookupValueChars + 1);
  item.value.assign(text.begin(), std::find(text.begin(), text.end(), 0));
  item.value.resize(std::min(item.value.size(), kLookupValueChars));
  item.kind = GetU32(&bytes[60]);
  item.parameter = static_cast<std::int32_t>(GetU32(&bytes[64]));
  item.op = GetU32(&bytes[68]);
  item.category = static_cast<std::int32_t>(GetU32(&bytes[72]));
  item.selected = bytes[384];
  return item;
}

std::vector<unsigned char> EncodeLookupSlot(const LookupSlot& slot) {
  ByteWriter w;
  w.Int32(kLookupFiltersVersion);
  w.Byte(slot.ensureVisible ? 1 : 0);
  w.Byte(slot.historical ? 1 : 0);
  w.Int32(static_cast<std::int32_t>(slot.items.size()));
  for (const LookupFilterItem& item : slot.items) w.Bytes(EncodeLookupItem(item));
  return w.Take();
}

std::optional<LookupSlot> DecodeLookupSlot(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const auto version = r.Int32();
  const auto visible = r.Byte(), historical = r.Byte();
  const auto count = r.Int32();
  if (!count || *version != kLookupFiltersVersion) return std::nullopt;
  const auto n = static_cast<std::uint32_t>(*count);
  if (n > kLookupMaxItems || r.remaining() < std::uint64_t{n} * kLookupItemBytes)
    return std::nullopt;
  LookupSlot slot;
  slot.ensureVisible = *visible != 0;
  slot.historical = *historical != 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::array<unsigned char, kLookupItemBytes> b{};
    r.Bytes(b);
    slot.items.push_back(DecodeLookupItem(b));
  }
  return slot;
}

std::string LookupSlotPath(int slot) {
  if (slot < 0 || slot >= kLookupSlots) return {};
  return DataFolderFile(PrintfText("/settings_plot_sat_lookup_filters_%i.dat", slot + 1));
}

LookupSlot LoadLookupFilters(int slot) {
  const std::string path = LookupSlotPath(slot);
  const auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, kMaxSlotFileBytes);
  if (!bytes) return {};
  return DecodeLookupSlot(*bytes).value_or(LookupSlot{});
}

bool SaveLookupFilters(const LookupSlot& slot, int slotIndex) {
  const std::string path = LookupSlotPath(slotIndex);
  return !path.empty() && WriteFileAtomic(path, Bytes(EncodeLookupSlot(slot)));
}

std::vector<unsigned char> EncodeLookupSettings(const LookupSettings& s) {
  ByteWriter w;
  w.Int32(kLookupSettingsVersion);
  WriteTextField(w, s.lastValue, 256);
  for (std::int32_t v :
       {s.unused1, s.unused2, s.typeOperator, s.parameter, s.advancedOperator, s.slot, s.category})
    w.Int32(v);
  w.Zeros(60);
  return w.Take();
}

LookupSettings LoadLookupSettings() {
  LookupSettings s;
  const std::string path = DataFolderFile("/settings_plot_sat_lookup.dat");
  const auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, 1 << 16);
  if (!bytes || bytes->size() < 4 + kLookupSettingsBytes) return s;
  ByteReader r(*bytes);
  if (r.Int32() != kLookupSettingsVersion) return s;
  LookupSettings read;
  ReadTextField(r, 256, read.lastValue);
  for (std::int32_t* v : {&read.unused1, &read.unused2, &read.typeOperator, &read.parameter,
                          &read.advancedOperator, &read.slot, &read.category})
    *v = r.Int32().value_or(0);
  return read;
}

bool SaveLookupSettings(const LookupSettings& settings) {
  const std::string path = DataFolderFile("/settings_plot_sat_lookup.dat");
  return !path.empty() && WriteFileAtomic(path, Bytes(EncodeLookupSettings(settings)));
}

void MoveSelectedLookupItems(std::vector<LookupFilterItem>& items, bool up) {
  const std::size_t n = items.size();
  for (std::size_t k = 1; k < n; ++k) {
    const std::size_t i = up ? k : n - 1 - k;
    const std::size_t other = up ? i - 1 : i + 1;
    if (items[i].selected && !items[other].selected) std::swap(items[i], items[other]);
  }
}

void DeleteSelectedLookupItems(std::vector<LookupFilterItem>& items) {
  std::erase_if(items, [](const LookupFilterItem& item) { return item.selected != 0; });
}

std::array<std::string, 5> LookupRowTexts(const LookupFilterItem& item, int row) {
  std::array<std::string, 5> t;
  t[0] = PrintfText("%i", row + 1);
  if (item.kind >= kLookupOpen && item.kind <= kLookupOr) {
    constexpr const char* kModes[] = {"(", ")", "AND", "OR"};
    t[1] = kModes[item.kind - kLookupOpen];
    t[2] = t[3] = t[4] = "---";
    return t;
  }
  t[1] = "---";
  t[3] = OperatorText(item.op);
  if (item.category == kLookupAdvanced) {
    t[2] = TableText(kLookupParameters, item.parameter);
    t[4] = item.value;
  } else {
    t[2] = "Type";
    t[4] = TableText(kLookupCategoryList, item.category);
  }
  return t;
}
