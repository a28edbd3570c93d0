#include "reports/active_observatory.h"

#include "reports/observatory_list.h"

namespace {

// The image set's observatory as a unique id, a position being looked up in list.
int DatasetIdIn(const DatasetObservatoryChoice& choice, const ObservatoryList* list) {
  if (!choice.openedFromNavigator && !choice.autoRunInProgress) return -1;
  if (choice.number >= kFirstObservatoryId) return choice.number;
  if (choice.number <= 0) return -1;
  ObservatoryList loaded;
  if (list == nullptr) {
    if (!loaded.Load()) return -1;
    list = &loaded;
  }
  const auto position = static_cast<std::size_t>(choice.number - 1);
  return position < list->entries.size() ? list->entries[position].uniqueId : -1;
}

// The entry in force: the image set's own when it names an id, else the active one.
const Observatory* EntryInForce(const DatasetObservatoryChoice& dataset,
                                const ObservatoryList& list) {
  const int datasetId = DatasetIdIn(dataset, &list);
  return list.FindById(datasetId >= kFirstObservatoryId ? datasetId : list.activeId);
}

// The entry in force of a freshly loaded list, copied; nothing when none is.
std::optional<Observatory> LoadEntryInForce(const DatasetObservatoryChoice& dataset) {
  ObservatoryList list;
  if (!list.Load()) return std::nullopt;
  const Observatory* entry = EntryInForce(dataset, list);
  if (entry == nullptr) return std::nullopt;
  return *entry;
}

Observatory* FindSelection(ObservatoryList& list, int uniqueId,
                           std::optional<std::string_view> code,
                           std::optional<std::u16string_view> label) {
  if (uniqueId != -1) return list.FindById(uniqueId);
  for (Observatory& entry : list.entries) {
    if (code ? entry.mpcCode == *code : label && entry.label == *label) return &entry;
  }
  return nullptr;
}

}  // namespace

int DatasetObservatoryId(const DatasetObservatoryChoice& choice) {
  return DatasetIdIn(choice, nullptr);
}

int SettingsObservatoryId(const DatasetObservatoryChoice& dataset) {
  const int datasetId = DatasetObservatoryId(dataset);
  if (datasetId >= kFirstObservatoryId) return datasetId;
  ObservatoryList list;
  return list.Load() && list.Active() ? list.activeId : -1;
}

int ListObservatoryId() {
  return SettingsObservatoryId(DatasetObservatoryChoice{});
}

bool GetActiveObservatory(const DatasetObservatoryChoice& dataset, Observatory& out) {
  SetDefaultObservatory(out);
  std::optional<Observatory> entry = LoadEntryInForce(dataset);
  if (!entry) return false;
  StripTelescopePrefix(entry->telescopeDesign);
  out = std::move(*entry);
  return true;
}

std::optional<Observatory> GetObservatoryById(int uniqueId) {
  ObservatoryList list;
  if (!list.Load()) return std::nullopt;
  const Observatory* entry = list.FindById(uniqueId);
  if (entry == nullptr) return std::nullopt;
  Observatory found = *entry;
  StripTelescopePrefix(found.telescopeDesign);
  return found;
}

bool GetActiveObservatoryCode(const DatasetObservatoryChoice& dataset, std::string& out) {
  const std::optional<Observatory> entry = LoadEntryInForce(dataset);
  out = entry ? entry->mpcCode : "none";
  return entry.has_value();
}

bool GetActiveObservatoryLabel(const DatasetObservatoryChoice& dataset, std::u16string& out) {
  const std::optional<Observatory> entry = LoadEntryInForce(dataset);
  out = entry ? entry->label : u"none";
  return entry.has_value();
}

bool SelectActiveObservatory(int uniqueId, std::optional<std::string_view> code,
                             std::optional<std::u16string_view> label) {
  ObservatoryList list;
  if (!list.Load()) return false;
  const Observatory* chosen = FindSelection(list, uniqueId, code, label);
  if (chosen == nullptr) return false;
  list.activeId = chosen->uniqueId;
  list.Save();
  return true;
}
