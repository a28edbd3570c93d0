#pragma once
// The fields of the ALCDEF export window: read from a set's metadata, checked, and written
// into the working metadata that every set's site fields then take.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lightcurves/alcdef_metadata.h"

struct AlcdefExportForm {
  std::string objectNumber, objectName, objectDesignation;  // a number of 0 shows as none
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
// Neither a number (other than 0), a name nor a designation.
bool LacksAlcdefObject(const AlcdefMetadata& metadata);
// The object's number, name and designation of from.
void CopyAlcdefObject(const AlcdefMetadata& from, AlcdefMetadata& to);

// The report parameters' stand-ins the contact fields still hold, in the window's order.
std::vector<std::string_view> AlcdefContactStandIns(const AlcdefExportForm& form);
// Asked before a file with those stand-ins is written; Yes writes it as it is.
std::string AlcdefStandInQuestion(std::span<const std::string_view> standIns);

// Checks the form in the window's order and writes what passes into working; the first
// refusal's text, empty when all of it is in working.
std::string ApplyAlcdefExportForm(const AlcdefExportForm& form, AlcdefMetadata& working);
