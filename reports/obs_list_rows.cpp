#include "reports/obs_list_rows.h"

#include "foundation/printf_text.h"
#include "reports/sort_obs_records.h"

const std::array<ObsListColumn, kObsListColumnCount>& ObsListColumns() {
  static constexpr std::array<ObsListColumn, kObsListColumnCount> columns = {{
      {"Obs", 50},
      {"Tgt", 50},
      {"PermID", 70},
      {"ProvID", 80},
      {"TrkID", 70},
      {"MPCDate", 120},
      {"RA", 90},
      {"DEC", 90},
      {"Mag", 60},
      {"X", 60},
      {"Y", 60},
  }};
  return columns;
}

std::vector<int> ObsObjectNumbers(const ObsRecordList& list) {
  std::vector<int> numbers;
  numbers.reserve(list.size());
  std::string previous;
  int object = 0;
  for (const ObsRecord& record : list) {
    std::string key = ObsObjectKey(record);
    if (key != previous) ++object;
    previous = std::move(key);
    numbers.push_back(object);
  }
  return numbers;
}

std::array<std::string, kObsListColumnCount> ObsListRowTexts(const ObsRecord& record, int row,
                                                             int object,
                                                             const ObservationTiming& timing,
                                                             bool stackedSet) {
  return {PrintfText("%i", row),
          PrintfText("%i", object),
          std::string(FieldText(record.permID)),
          std::string(FieldText(record.provID)),
          std::string(FieldText(record.trkSub)),
          FormatMpcObsDate(record.timeFirst, record.timeLast, record.exposureFirst,
                           record.exposureLast, timing, stackedSet, timing)
              .value_or(""),
          std::string(FieldText(record.raText)),
          std::string(FieldText(record.decText)),
          PrintfText("%5.2f", record.mag),
          PrintfText("%5.2f", record.x),
          PrintfText("%5.2f", record.y)};
}
