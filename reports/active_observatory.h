#pragma once
// The observatory in force: the image set's own (automatic runs, the dataset navigator) or the
// active one of the list. Every getter loads a fresh list, so it sees the file as last saved.
// The caller passes what the current image set names.

#include <optional>
#include <string>
#include <string_view>

#include "reports/observatory.h"

// What the current image set names (kept by the main dialog for the automatic-run window): a
// unique id (1000 and up) or a 1-based list position (1 to 999); 0 or less names none.
struct DatasetObservatoryChoice {
  int number = 0;
  bool openedFromNavigator = false;
  bool autoRunInProgress = false;
};

// The unique id the image set names, or -1.
int DatasetObservatoryId(const DatasetObservatoryChoice& choice);
// The observatory whose settings files are used: the image set's own when it names one, else the
// active one of the list; -1 for none.
int SettingsObservatoryId(const DatasetObservatoryChoice& dataset);
// Of a program without an image set: the active one of the list, -1 for none.
int ListObservatoryId();

bool GetActiveObservatory(const DatasetObservatoryChoice& dataset, Observatory& out);
// The list's entry of the unique id, as GetActiveObservatory gives the active one; nothing when
// the list holds no such entry.
std::optional<Observatory> GetObservatoryById(int uniqueId);
// "none" (false) when no observatory is in force.
bool GetActiveObservatoryCode(const DatasetObservatoryChoice& dataset, std::string& out);
bool GetActiveObservatoryLabel(const DatasetObservatoryChoice& dataset, std::u16string& out);

// Makes the first entry with the unique id (or, for id -1, the MPC code, or without a code the
// label) active and saves the list.
bool SelectActiveObservatory(int uniqueId, std::optional<std::string_view> code,
                             std::optional<std::u16string_view> label);

inline constexpr unsigned MSG_OBSERVATORY_CHANGED = 32851;
