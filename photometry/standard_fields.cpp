/*
 * Fetches the AAVSO standard fields and their stars over HTTP, parses the replies and converts
 * both kinds of record to and from fixed-size binary files. A field list is downloaded to a
 * response file and parsed from there; DownloadFields then requests the photometry table of each
 * listed field and gathers the stars. Responses pass through fixed file names in the data folder,
 * so a response must be read before the next request of its kind replaces it. Writers and readers
 * of the records mirror each other and must change together.
 */
#include "photometry/standard_fields.h"

#include <cmath>

#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "lightcurves/aavso_request.h"
#include "lightcurves/tag_text.h"

namespace {

constexpr std::int32_t kVersion = 0x20001;
// These sizes must equal what the writers produce. A field is 64 + 256 text, 24 for three doubles,
// 8 for two integers and 56 zeros. A star is 120 text, 120 for fifteen doubles, 8 for the flag and
// its padding, 80 for the Sloan values and 56 zeros.
constexpr std::size_t kFieldBytes = 408, kStarBytes = 384;
constexpr std::uint64_t kMostFileBytes = std::uint64_t{512} << 20;

// Returns the text up to the first closing tag of whatever kind, so a cell with nested markup
// keeps its inner opening tag and loses what follows the inner closing tag. On success at moves
// past the "</"; on failure it is unchanged.
std::optional<std::string_view> Cell(std::string_view text, std::size_t& at) {
  const std::size_t open = FindNoCase(text, "<td>", at);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t start = open + 4;
  const std::size_t end = FindNoCase(text, "</", start);
  if (end == std::string_view::npos) return std::nullopt;
  at = end + 2;
  return text.substr(start, end - start);
}

// Reads the decimal value between "[" and "&deg;", so "10:02:00 [150.5&deg;]" gives 150.5. A cell
// without either mark gives 0, which looks the same as a true 0.
double Degrees(std::string_view cell) {
  const std::size_t open = cell.find('[');
  if (open == std::string_view::npos) return 0.0;
  const std::size_t end = FindNoCase(cell, "&deg;", open + 1);
  if (end == std::string_view::npos) return 0.0;
  return ReadLeadingDouble(cell.substr(open + 1, std::min<std::size_t>(end - open - 1, 31)));
}

void WriteField(ByteWriter& w, const StandardField& f) {
  WriteTextField(w, f.fieldId, 64);
  WriteTextField(w, f.fieldName, 256);
  w.Double(f.ra), w.Double(f.dec), w.Double(f.fov);
  w.Int32(f.count), w.Int32(f.actual);
  w.Zeros(56);
}

void WriteStar(ByteWriter& w, const StandardStar& s) {
  WriteTextField(w, s.fieldId, 20);
  WriteTextField(w, s.fieldName, 30);
  WriteTextField(w, s.auid, 40);
  WriteTextField(w, s.label, 30);
  // The constant 0.0 fills a slot between V and R that has no member; ReadStar passes over it with
  // a null pointer.
  for (double v : {s.ra, s.dec, s.magU, s.magB, s.magV, 0.0, s.magR, s.magI, s.errU, s.errB, s.errV,
                   s.errR, s.errI, s.pixelX, s.pixelY})
    w.Double(v);
  w.Byte(s.onImage ? 1 : 0);
  w.Zeros(7);
  for (double v : s.magSloan) w.Double(v);
  for (double v : s.errSloan) w.Double(v);
  w.Zeros(56);
}

bool ReadField(ByteReader& r, StandardField& f) {
  if (!ReadTextField(r, 64, f.fieldId) || !ReadTextField(r, 256, f.fieldName)) return false;
  const auto ra = r.Double(), dec = r.Double(), fov = r.Double();
  const auto count = r.Int32(), actual = r.Int32();
  // Testing the last value is enough because ReadRecords calls this with at least a whole record
  // left. A caller without that guarantee would have to test the earlier ones too.
  if (!actual || !r.Skip(56)) return false;
  f.ra = *ra, f.dec = *dec, f.fov = *fov, f.count = *count, f.actual = *actual;
  return true;
}

// The slots must keep the order WriteStar uses. A failed read may leave the star partly filled,
// and ReadRecords then discards it.
bool ReadStar(ByteReader& r, StandardStar& s) {
  if (!ReadTextField(r, 20, s.fieldId) || !ReadTextField(r, 30, s.fieldName) ||
      !ReadTextField(r, 40, s.auid) || !ReadTextField(r, 30, s.label))
    return false;
  double* slots[] = {&s.ra,   &s.dec,  &s.magU, &s.magB, &s.magV, nullptr,   &s.magR,  &s.magI,
                     &s.errU, &s.errB, &s.errV, &s.errR, &s.errI, &s.pixelX, &s.pixelY};
  for (double* slot : slots) {
    const auto v = r.Double();
    if (!v) return false;
    if (slot) *slot = *v;
  }
  const auto on = r.Byte();
  if (!on || !r.Skip(7)) return false;
  s.onImage = *on != 0;
  for (double* group : {s.magSloan, s.errSloan})
    for (int k = 0; k < 5; ++k) {
      const auto v = r.Double();
      if (!v) return false;
      group[k] = *v;
    }
  return r.Skip(56);
}

template <class Record, class ReadFn>
std::vector<Record> ReadRecords(const std::string& path, std::size_t size, ReadFn read) {
  std::vector<Record> out;
  const auto bytes = ReadWholeFile(path, kMostFileBytes);
  if (!bytes) return out;
  ByteReader r(*bytes);
  const auto version = r.Int32(), count = r.Int32();
  // Another version word gives an empty result, not an attempt to convert, so a changed record
  // layout needs a new kVersion.
  if (!version || *version != kVersion || !count || *count < 0) return out;
  // The stored count is an upper limit: if it says 10 but the bytes hold 7 whole records, those 7
  // are returned.
  for (std::int32_t k = 0; k < *count && r.remaining() >= size; ++k) {
    Record record;
    if (!read(r, record)) break;
    out.push_back(std::move(record));
  }
  return out;
}

}  // namespace

// Each search starts where the previous value closed, and its opening text begins with that
// value's closing tag. The elements must therefore follow one another in this exact order with
// nothing between them. The first missing element ends the list; fields completed before it are
// kept.
std::vector<StandardField> ParseFieldList(std::string_view text) {
  std::vector<StandardField> fields;
  std::size_t at = 0;
  while (true) {
    StandardField f;
    const auto id = ValueBetween(text, "<StandardField><Id>", "</", at);
    if (!id) break;
    const auto name = ValueBetween(text, "</Id><Name>", "</", id->closeAt);
    if (!name) break;
    const auto ra = ValueBetween(text, "</Name><RA>", "</", name->closeAt);
    if (!ra) break;
    const auto dec = ValueBetween(text, "</RA><Dec>", "</", ra->closeAt);
    if (!dec) break;
    const auto fov = ValueBetween(text, "</Dec><Fov>", "</", dec->closeAt);
    if (!fov) break;
    const auto count = ValueBetween(text, "</Fov><Count>", "</", fov->closeAt);
    if (!count) break;
    // The cuts leave room for a terminator in the 64- and 256-byte text fields of the file.
    f.fieldId = Cut(id->value, 63);
    f.fieldName = Cut(name->value, 255);
    f.ra = ReadLeadingDouble(ra->value.substr(0, 31));
    f.dec = ReadLeadingDouble(dec->value.substr(0, 31));
    f.fov = ReadLeadingDouble(fov->value.substr(0, 31));
    f.count = ReadLeadingInt(count->value.substr(0, 31));
    fields.push_back(std::move(f));
    at = count->closeAt;
  }
  return fields;
}

// The field of view is rounded in the request, but the magnitude limit is chosen from the
// unrounded value: 43.2 is sent as 43 yet gets "14.5". A declination of exactly 0 takes the
// southern orientation.
std::string FieldRequestPath(const StandardField& f) {
  const bool north = f.dec > 0;
  return PrintfText(
      "/vsp/photometry/?title=%s&ra=%f&dec=%f&fov=%i&maglimit=%s&special=std_field&all=on&"
      "north=%s&east=%s",
      "NGC+1252", f.ra, f.dec, static_cast<int>(f.fov + 0.5), f.fov <= 43 ? "16.0" : "14.5",
      north ? "up" : "down", north ? "left" : "right");
}

MagnitudeCell ParseMagnitudeCell(std::string_view cell) {
  MagnitudeCell m;
  const std::size_t open = cell.find(" (");
  // The value is read only when an error bracket follows, so a bare "12.345" gives -99 for both.
  // With the bracket left open, just the error stays -99.
  if (open == std::string_view::npos) return m;
  m.value = ReadLeadingDouble(cell.substr(0, std::min<std::size_t>(open, 63)));
  const std::size_t close = cell.find(')', open + 2);
  if (close != std::string_view::npos)
    m.error = ReadLeadingDouble(cell.substr(open + 2, std::min<std::size_t>(close - open - 2, 63)));
  return m;
}

// No result means there is no table body at all; an empty vector means a body without complete
// rows. The caller's field supplies the id and name copied into each star.
std::optional<std::vector<StandardStar>> ExtractField(std::string_view text, StandardField& field) {
  const std::size_t body = FindNoCase(text, "<tbody>");
  if (body == std::string_view::npos) return std::nullopt;
  std::vector<StandardStar> stars;
  std::size_t at = body + 7;
  while (true) {
    const std::size_t row = FindNoCase(text, "<tr>", at);
    const std::size_t end = FindNoCase(text, "</tbody>", at);
    // A row that starts after the body's end belongs to something else on the page, so it stops
    // the loop.
    if (row == std::string_view::npos || end == std::string_view::npos || end < row) break;
    at = row + 4;
    std::string_view cells[10];
    for (auto& cell : cells) {
      const auto c = Cell(text, at);
      // Running out of cells drops the unfinished row and keeps the stars before it. Cell does not
      // look for the row's end, so rows are expected to hold at least ten cells.
      if (!c) return stars;
      cell = *c;
    }
    StandardStar s;
    s.fieldId = Cut(field.fieldId, 19);
    s.fieldName = Cut(field.fieldName, 29);
    s.auid = Cut(cells[0], 39);
    std::string_view label = cells[3];
    // Cell stops at the inner closing tag, so a label in strong markup still carries the opening
    // tag, which is removed here.
    if (const std::size_t strong = FindNoCase(label, "<strong>"); strong != std::string_view::npos)
      label = label.substr(strong + 8);
    s.label = Cut(label, 29);
    s.ra = Degrees(cells[1]);
    s.dec = Degrees(cells[2]);
    const MagnitudeCell u = ParseMagnitudeCell(cells[4]), b = ParseMagnitudeCell(cells[5]),
                        v = ParseMagnitudeCell(cells[6]), r = ParseMagnitudeCell(cells[8]),
                        i = ParseMagnitudeCell(cells[9]);
    s.magU = u.value, s.errU = u.error, s.magB = b.value, s.errB = b.error;
    s.magV = v.value, s.errV = v.error, s.magR = r.value, s.errR = r.error;
    s.magI = i.value, s.errI = i.error;
    stars.push_back(std::move(s));
    // Adds to the existing count, so actual equals the number of stars found only if it was 0
    // before the call.
    ++field.actual;
  }
  return stars;
}

std::vector<unsigned char> FieldsFileBytes(std::span<const StandardField> fields) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Int32(static_cast<std::int32_t>(fields.size()));
  for (const StandardField& f : fields) WriteField(w, f);
  return w.Take();
}

// An 8-byte header precedes the records, so three stars give 8 + 3 * 384 = 1160 bytes.
std::vector<unsigned char> StarsFileBytes(std::span<const StandardStar> stars) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Int32(static_cast<std::int32_t>(stars.size()));
  for (const StandardStar& s : stars) WriteStar(w, s);
  return w.Take();
}

std::vector<StandardField> ReadFieldsFile(const std::string& path) {
  return ReadRecords<StandardField>(path, kFieldBytes, ReadField);
}

std::vector<StandardStar> ReadStarsFile(const std::string& path) {
  return ReadRecords<StandardStar>(path, kStarBytes, ReadStar);
}

namespace {

std::string ResponsePath(const char* name) {
  return DataFolderFile(std::string("/") + name);
}

bool Request(const StdFieldsService& service, const std::string& path, const char* file,
             const StdFieldsLog& log) {
  AavsoRequest request;
  request.host = service.host;
  request.method = platform::http::Method::kPost;
  request.path = path;
  request.responseFile = ResponsePath(file);
  request.timeoutMs = service.timeoutMs;
  request.cancel = service.cancel;
  return RunAavsoRequest(request, log);
}

}  // namespace

bool DownloadFieldList(const StdFieldsService& service, const StdFieldsLog& log) {
  log(PrintfText("Connecting to [%s]...", service.host.c_str()));
  return Request(service, kStdFieldListPath, "response_aavso_std_field_list.txt", log);
}

std::vector<StandardField> ParseFieldListFile(const StdFieldsLog& log) {
  const auto bytes =
      ReadWholeFile(ResponsePath("response_aavso_std_field_list.txt"), kMostFileBytes);
  if (!bytes) {
    log("Unable to open field list file.");
    return {};
  }
  // The view points into bytes, which stays alive until the parse returns; the parsed fields hold
  // their own strings.
  return ParseFieldList(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Works through the fields one at a time. A failed request or unreadable response is skipped, so
// the result may cover fewer fields than the list.
std::vector<StandardStar> DownloadFields(const StdFieldsService& service,
                                         std::vector<StandardField>& fields,
                                         const StdFieldsLog& log) {
  std::vector<StandardStar> stars;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    // Cancelling ends the loop between fields and returns the stars gathered so far. A null cancel
    // pointer means this check does not stop the loop.
    if (service.cancel && *service.cancel) break;
    StandardField& f = fields[k];
    log(PrintfText("Downloading field %i/%i ([%s]: [%s])...", static_cast<int>(k + 1),
                   static_cast<int>(fields.size()), f.fieldId.c_str(), f.fieldName.c_str()));
    if (!Request(service, FieldRequestPath(f), "response_aavso_std_field_extract.txt", log))
      continue;
    const auto bytes =
        ReadWholeFile(ResponsePath("response_aavso_std_field_extract.txt"), kMostFileBytes);
    if (!bytes) {
      log("ExtractField: Unable to open response file for reading.");
      continue;
    }
    const auto found = ExtractField(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), f);
    // A response without a table body adds nothing, but the log line below still appears with the
    // field's count.
    if (found) stars.insert(stars.end(), found->begin(), found->end());
    log(PrintfText("....[%i] stars received (Total stars=[%i])", f.actual,
                   static_cast<int>(stars.size())));
  }
  return stars;
}
