/*
 * Converts a set's metadata into the plain strings of the export form and, once they pass, back
 * into ALCDEF fields. Reading strips the "OBSERVERS=" and "COMMENT=" keywords and splits each
 * coordinate into an absolute value and a direction flag; applying the form puts both back. Checks
 * report by text: an empty string means success, and anything else is the message to show.
 * Applying stops at the first message, so the order of the checks decides which one the user sees.
 */
#include "lightcurves/alcdef_export_form.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "foundation/printf_text.h"
#include "reports/obs_record.h"
#include "reports/report_persons.h"

namespace {

constexpr std::size_t kMaxObserverName = 240;
// Compared with the joined observer lines plus the bare new name; the new line's own keyword and
// CR LF are not counted. The stored text can therefore reach 999 + 2 + 10 = 1011 characters.
constexpr std::size_t kMaxObserverText = 1000;
constexpr std::size_t kMaxComments = 2048;
// With "COMMENT=" in front, the longest accepted line is 247 + 8 = 255 characters.
constexpr std::size_t kMaxCommentLine = 247;
constexpr std::size_t kMaxObjectText = 49;

// The view points into m, so m must outlive it.
std::string_view ObjectNumber(const AlcdefMetadata& m) {
  const std::string_view number = FieldText(m.objectNumber);
  return number == "0" ? std::string_view() : number;
}

std::string CheckObject(const AlcdefExportForm& f) {
  if (f.objectNumber.empty() && f.objectName.empty() && f.objectDesignation.empty())
    return "Please specify the object: its number, name or MPC designation";
  // all_of is true for an empty number, so an object known by name or designation alone passes.
  if (!std::all_of(f.objectNumber.begin(), f.objectNumber.end(),
                   [](unsigned char c) { return std::isdigit(c); }) ||
      f.objectNumber == "0")
    return "'Number' must be the object's number (digits only)";
  for (const std::string* text : {&f.objectNumber, &f.objectName, &f.objectDesignation})
    if (text->size() > kMaxObjectText)
      return PrintfText("The object's number, name and designation must not exceed %i characters",
                        static_cast<int>(kMaxObjectText));
  return {};
}

// Only the text is upper-cased for the comparison, so keyword must be given in capitals. It must
// not be empty either: an empty match would never advance i. Matches are removed wherever they
// stand, not just at line starts.
std::string WithoutKeyword(std::string_view text, std::string_view keyword) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool match = i + keyword.size() <= text.size();
    for (std::size_t k = 0; match && k < keyword.size(); ++k)
      match = std::toupper(static_cast<unsigned char>(text[i + k])) == keyword[k];
    if (match) {
      i += keyword.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// CR and LF each end a line, so "a\r\nb" gives "a", "" and "b", and empty text gives one empty
// line. Callers skip the empty pieces, which is why CR LF needs no special case.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

// The sign is dropped here because the form carries it in west and south: -105.5 becomes
// "105.500000" with west set.
std::string Number(double value) {
  return PrintfText("%f", std::fabs(value));
}

// "'%S' must be ..." for the first failed check; the value in out.
std::string ReadDegrees(std::string_view text, const char* label, double limit, double& out) {
  if (text.empty()) return PrintfText("'%s' must be specified", label);
  // atof needs a terminated string, which a string_view does not promise, hence the copy.
  out = std::atof(std::string(text).c_str());
  // Both ends are allowed. A typed minus sign is refused unless the value is zero, since direction
  // comes from the form's flags.
  if (out < 0.0 || out > limit)
    return PrintfText("'%s' must be a value between %f and %f", label, 0.0, limit);
  return {};
}

}  // namespace

AlcdefExportForm AlcdefExportFormOf(const AlcdefMetadata& m) {
  AlcdefExportForm f;
  f.objectNumber = ObjectNumber(m);
  f.objectName = FieldText(m.objectName);
  f.objectDesignation = FieldText(m.mpcDesig);
  f.contactName = FieldText(m.contactName);
  f.contactInfo = FieldText(m.contactInfo);
  f.mpcCode = FieldText(m.mpcCode);
  f.facility = FieldText(m.facility);
  f.longitude = Number(m.obsLongitude);
  f.latitude = Number(m.obsLatitude);
  f.west = m.obsLongitude < 0;
  f.south = m.obsLatitude < 0;
  // Lines returns its own copies, so the stripped text it was given may be destroyed before the
  // loop body runs.
  for (std::string& line : Lines(WithoutKeyword(FieldText(m.observers), "OBSERVERS=")))
    if (!line.empty()) f.observers.push_back(std::move(line));
  f.comments = WithoutKeyword(FieldText(m.comment), "COMMENT=");
  return f;
}

// There is no CR LF after the last name; the file writer adds it when it appends the whole field.
std::string AlcdefObserverLines(const std::vector<std::string>& observers) {
  std::string text;
  for (const std::string& name : observers) {
    if (!text.empty()) text += "\r\n";
    text += "OBSERVERS=" + name;
  }
  return text;
}

std::string AddAlcdefObserver(AlcdefExportForm& form, std::string_view name) {
  if (name.empty()) return "Please specify an observer";
  if (name.size() > kMaxObserverName) return "Observer name exceeds 240 characters";
  // For example, 966 characters of existing lines leave room for a name of 33: 966 + 33 = 999
  // passes, 966 + 34 = 1000 does not.
  if (AlcdefObserverLines(form.observers).size() + name.size() >= kMaxObserverText)
    return "Too many observers";
  form.observers.emplace_back(name);
  return {};
}

bool LacksAlcdefObject(const AlcdefMetadata& m) {
  return ObjectNumber(m).empty() && FieldText(m.objectName).empty() &&
         FieldText(m.mpcDesig).empty();
}

void CopyAlcdefObject(const AlcdefMetadata& from, AlcdefMetadata& to) {
  SetFieldText(to.objectNumber, FieldText(from.objectNumber));
  SetFieldText(to.objectName, FieldText(from.objectName));
  SetFieldText(to.mpcDesig, FieldText(from.mpcDesig));
}

// Searches for each mark inside the fields, so one wrapped in brackets is found too. A mark
// present in both fields is listed once.
std::vector<std::string_view> AlcdefContactStandIns(const AlcdefExportForm& form) {
  std::vector<std::string_view> found;
  for (const std::string_view mark : {kPlaceholderPersonName, kPlaceholderEmail})
    if (form.contactName.find(mark) != std::string::npos ||
        form.contactInfo.find(mark) != std::string::npos)
      found.push_back(mark);
  return found;
}

std::string AlcdefStandInQuestion(std::span<const std::string_view> standIns) {
  std::string listed;
  for (const std::string_view mark : standIns)
    listed += (listed.empty() ? "\"" : ", \"") + std::string(mark) + "\"";
  return "The contact fields still carry stand-ins where your own details belong: " + listed +
         ".\r\nEnter your name and address in Contact Name and Email/Postal mail, or under "
         "Settings > Report Parameters for the next sets.\r\n\r\nWrite the file as it is?";
}

// The contact texts are stored as they pass, so a later refusal can leave them changed in w. The
// coordinates, object, comment, observers and flags are written only after the last check; take w
// as complete only when the result is empty.
std::string ApplyAlcdefExportForm(const AlcdefExportForm& f, AlcdefMetadata& w) {
  if (const std::string refusal = CheckObject(f); !refusal.empty()) return refusal;
  if (f.comments.size() >= kMaxComments) return "Comments must be less than 2048 characters";
  std::string comment;
  for (const std::string& line : Lines(f.comments)) {
    if (line.size() > kMaxCommentLine)
      return PrintfText("One or more comment lines exceed %i characters",
                        static_cast<int>(kMaxCommentLine));
    // Skipping blank lines means comments made of line breaks alone store an empty field rather
    // than bare keywords.
    if (line.empty()) continue;
    if (!comment.empty()) comment += "\r\n";
    comment += "COMMENT=" + line;
  }
  if (f.observers.empty()) return "Please specify at least one observer";
  const std::string observers = AlcdefObserverLines(f.observers);
  // Each row pairs a reference into the form with a span over the matching array in w, so the loop
  // below writes straight into w.
  const struct {
    const std::string& text;
    const char* label;
    std::size_t limit;
    std::span<char> field;
  } texts[] = {
      {f.contactName, "Contact Name", 80, w.contactName},
      {f.contactInfo, "Email/Postal mail", 120, w.contactInfo},
      {f.mpcCode, "MPC code", 10, w.mpcCode},
      {f.facility, "Observatory Name", 80, w.facility},
  };
  for (const auto& t : texts) {
    if (t.text.size() > t.limit)
      return PrintfText("'%s' must not exceed %i characters", t.label, static_cast<int>(t.limit));
    // Clearing the whole field first keeps the tail of a longer old text from showing after a
    // shorter new one.
    std::fill(t.field.begin(), t.field.end(), '\0');
    std::copy(t.text.begin(), t.text.end(), t.field.begin());
  }
  double longitude = 0.0, latitude = 0.0;
  if (auto e = ReadDegrees(f.longitude, "Longitude", 180.0, longitude); !e.empty()) return e;
  if (auto e = ReadDegrees(f.latitude, "Latitude", 90.0, latitude); !e.empty()) return e;
  // ReadDegrees let no negative value through, so the flag alone decides the sign.
  w.obsLongitude = f.west ? -longitude : longitude;
  w.obsLatitude = f.south ? -latitude : latitude;
  SetFieldText(w.objectNumber, f.objectNumber);
  SetFieldText(w.objectName, f.objectName);
  SetFieldText(w.mpcDesig, f.objectDesignation);
  SetFieldText(w.comment, comment);
  SetFieldText(w.observers, observers);
  w.revisedData = f.revisedData;
  w.submitPds = f.submitPds;
  w.allowSharing = f.allowSharing;
  return {};
}
