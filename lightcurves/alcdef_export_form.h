#pragma once
// The fields of the ALCDEF export window: read from a set's metadata, checked, and written
// into the working metadata that every set's site fields then take.

#include <string>
#include <string_view>
#include <vector>

#include "lightcurves/alcdef_metadata.h"

struct AlcdefExportForm {
  std::string contactName, contactInfo, mpcCode, facility;
  std::string longitude, latitude;  // absolute degrees as typed
  bool west = false, south = false;
  std::vector<std::string> observers;
  std::string comments;  // lines without their keyword
  // Never taken from the metadata.
  bool revisedData = false, submitPds = true, allowSharing = true;
};

AlcdefExportForm AlcdefExportFormOf(const AlcdefMetadata& metadata);
// "OBSERVERS=" and each name, joined with CR LF.
std::string AlcdefObserverLines(const std::vector<std::string>& observers);
// The refusal text, empty when the name was added.
std::string AddAlcdefObserver(AlcdefExportForm& form, std::string_view name);
// Checks the form in the window's order and writes what passes into working; the first
// refusal's text, empty when all of it is in working.
std::string ApplyAlcdefExportForm(const AlcdefExportForm& form, AlcdefMetadata& working);
