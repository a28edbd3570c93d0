/*
 * Turns one comet observation into a JSON body, posts it over HTTPS with a token, and keeps the
 * endpoint and token choice in the data folder. The options pass through a fixed-size binary
 * record, while the custom token goes to a text file beside it. Submission takes the options as
 * the caller holds them, checks URL, scheme and token in that order, and in service mode reads the
 * token from its file at each call. Failures come back as an error text in the result.
 */
#include "comets/cobs_submission.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "foundation/binary_io.h"
#include "foundation/http_failure_text.h"
#include "foundation/password_file.h"
#include "foundation/paths.h"
#include "foundation/service_hosts.h"
#include "platform/atomic_file_writer.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kTextBytes = 4096;

std::string Cut(std::string_view text) {
  return std::string(text.substr(0, kCobsTextChars));
}

// The first line of an owner-only file; empty when there is none.
std::string ReadToken(std::string_view name) {
  // The reason for a failed read is dropped, so callers see a missing file and a refused one
  // alike, as an empty token.
  std::string error;
  return ReadPasswordFile(DataFolderFile(name), error).value_or(std::string());
}

bool WriteToken(std::string_view name, const std::string& token) {
  const std::string path = DataFolderFile(name);
  if (path.empty()) return false;
  // An empty token deletes the file. Removing a file that is not there sets no error code, so that
  // counts as success too.
  if (token.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !ec;
  }
  AtomicFileWriter writer;
  if (!writer.Open(path, 0600) || !writer.Write(token + "\n") || !writer.Commit()) return false;
  // Sets the mode on the final path; if that fails the caller gets false although the new token is
  // already in place.
  return ::chmod(path.c_str(), 0600) == 0;
}

bool IsServiceToken(std::string_view token) {
  if (token.size() != 40) return false;
  for (char c : token)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  return true;
}

// The text as a JSON number when it is one exactly as it stands (no blanks, no "+5" or ".5").
std::optional<Json> JsonNumber(const std::string& text) {
  // The parser skips blanks around a value, so they are checked first. Accepted text may still be
  // true, a string or an object, hence the number test; a non-finite number would be dumped as
  // null.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
      std::isspace(static_cast<unsigned char>(text.back())) || !Json::accept(text))
    return std::nullopt;
  Json value = Json::parse(text);
  if (!value.is_number()) return std::nullopt;
  if (value.is_number_float() && !std::isfinite(value.get<double>())) return std::nullopt;
  return value;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

}  // namespace

std::string DefaultCobsSubmissionUrl() {
  return LoadServiceHosts().cobsService + "/api/single_obs.api";
}

CobsOptions DefaultCobsOptions() {
  return {DefaultCobsSubmissionUrl(), {}, 0};
}

bool ReadCobsOptions(CobsOptions& options) {
  options = DefaultCobsOptions();
  // Set before the settings file is looked at, so the custom token is filled in even when that
  // file is missing and the result is false.
  options.customToken = ReadToken(kCobsCustomTokenFile);
  const auto bytes = ReadWholeFile(DataFolderFile(kCobsOptionsFile), 1 << 20);
  if (!bytes || bytes->size() < 4 + kCobsOptionsRecordBytes) return false;
  ByteReader r(*bytes);
  if (r.Int32() != kCobsOptionsVersion) return false;
  std::string url, token;
  ReadTextField(r, kTextBytes, url);
  ReadTextField(r, kTextBytes, token);
  options.url = url;
  if (!token.empty()) options.customToken = token;  // an older file's token
  // Any stored value but 1 falls back to the service token.
  options.tokenMode = r.Int32().value_or(0) == 1 ? 1 : 0;
  return true;
}

bool SaveCobsOptions(const CobsOptions& options) {
  // The token goes first: if its file cannot be written, the settings record stays untouched, and
  // with it a token that an older record may still hold.
  if (!WriteToken(kCobsCustomTokenFile, Cut(options.customToken))) return false;
  ByteWriter w;
  w.Int32(kCobsOptionsVersion);
  WriteTextField(w, Cut(options.url), kTextBytes);
  w.Zeros(kTextBytes);  // the token field stays empty
  w.Int32(options.tokenMode);
  // Fills the record to its full size: 16440 - 8192 - 4 = 8244 bytes. ReadCobsOptions refuses a
  // shorter file.
  w.Zeros(kCobsOptionsRecordBytes - 2 * kTextBytes - 4);
  const std::string path = DataFolderFile(kCobsOptionsFile);
  return !path.empty() && WriteFileAtomic(path, w.Take());
}

std::string CobsObservationToJson(const CobsObservation& o) {
  Json body = Json::object();
  const auto text = [&](const char* key, const std::string& value) {
    if (!value.empty()) body[key] = value;
  };
  const auto number = [&](const char* key, const std::string& value) {
    if (value.empty()) return;
    // "11.5" becomes the number 11.5, while "+5" is kept as a string, so the observer's input is
    // not lost.
    if (auto n = JsonNumber(value))
      body[key] = std::move(*n);
    else
      body[key] = value;
  };
  const std::pair<const char*, const std::string*> texts[] = {
      {"type", &o.type},
      {"observer_icq", &o.observerIcq},
      {"comet", &o.comet},
      {"obs_date", &o.obsDate},
      {"location", &o.location},
      {"obs_method", &o.method},
      {"ref_catalog", &o.refCatalog},
      {"instrument_type", &o.instrumentType},
      {"instrument_power", &o.instrumentPower},
      {"photometry_aperture_shape", &o.apertureShape},
      {"photometry_aperture_unit", &o.apertureUnit},
      {"camera_type", &o.camera},
      {"chip_type", &o.chip},
      {"software_type", &o.software},
      {"observation_published", &o.published},
      {"pixel_size_unit", &o.pixelSizeUnit},
      {"image_coadded", &o.imagesCoadded},
      {"obs_comment", &o.comment}};
  for (const auto& [key, value] : texts) text(key, *value);
  // Left out when no mode is given; "TEST" and "test" give true and any other mode gives false.
  if (!o.submitMode.empty()) body["validate_only"] = EqualsNoCase(o.submitMode, "test");
  const std::pair<const char*, const std::string*> numbers[] = {
      {"magnitude", &o.magnitude},
      {"instrument_aperture", &o.instrumentAperture},
      {"instrument_focal_ratio", &o.focalRatio},
      {"coma_diameter", &o.comaDiameter},
      {"photometry_aperture_size", &o.apertureSize},
      {"image_correction", &o.imageCorrection},
      {"image_number", &o.imageNumber},
      {"magnitude_error", &o.magnitudeError},
      {"comparison_star_magnitude", &o.comparisonMagnitude},
      {"pixel_size_x", &o.pixelSizeX},
      {"pixel_size_y", &o.pixelSizeY}};
  for (const auto& [key, value] : numbers) number(key, *value);
  // The unit and tail_pa say nothing without a length, so an empty length drops all three.
  if (!o.tailLength.empty()) {
    number("tail_length", o.tailLength);
    text("tail_length_unit", o.tailLengthUnit);
    number("tail_pa", o.tailPa);
  }
  // Compact output. Bytes that are not valid UTF-8 become the replacement character, where the
  // default handler would throw.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string EscapeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

CobsSubmitResult SubmitCobsObservation(const CobsObservation& observation,
                                       const CobsOptions& options, const CobsSubmitLimits& limits) {
  CobsSubmitResult out;
  const auto url = platform::http::ParseUrl(options.url);
  if (!url || url->host.empty()) {
    out.error = "Could not parse URL for COBS submission";
    return out;
  }
  // Checked before a token file is read, since the token travels in a request header.
  if (url->scheme != "https") {
    out.error = "The COBS submission URL must begin with https://";
    return out;
  }
  const std::string token =
      options.tokenMode == 1 ? options.customToken : ReadToken(kCobsServiceTokenFile);
  if (options.tokenMode == 1 && token.empty()) {
    out.error = "Please specify a token";
    return out;
  }
  if (options.tokenMode != 1 && !IsServiceToken(token)) {
    out.error = "No COBS service token is set up (cobs_service_token.txt in the data folder).";
    return out;
  }
  platform::http::Request request;
  request.method = platform::http::Method::kPost;
  request.url = options.url;
  request.headers = {{"User-Agent", "VarnuClient/1.0"},
                     {"Accept", "application/json"},
                     {"Authorization", "Token " + token}};
  request.contentType = "application/json; charset=utf-8";
  request.body = CobsObservationToJson(observation);
  request.noCache = true;
  request.connectTimeoutMs = limits.connectTimeoutMs;
  request.timeoutMs = limits.timeoutMs;
  request.caFile = limits.caFile;
  platform::http::Response response = platform::http::Fetch(request);
  if (!response.result.ok()) {
    out.error = HttpFailureText(response.result, url->host, url->path);
    return out;
  }
  // Set for error statuses too, such as 400; the caller must look at status to learn whether the
  // service accepted the observation.
  out.sent = true;
  out.status = response.result.head.status;
  out.response = std::move(response.body);
  // The text ends at the first NUL: a body of ab, NUL, cd is kept as ab.
  if (const std::size_t nul = out.response.find('\0'); nul != std::string::npos)
    out.response.resize(nul);
  return out;
}
