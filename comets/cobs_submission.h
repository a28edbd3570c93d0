#pragma once
// One comet observation sent to the COBS database: the submission options (endpoint and token)
// and their settings file, the observation record, its JSON body and the authorised HTTPS POST.
// Tokens live in files only their owner may read and never reach a log or a message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

inline constexpr std::int32_t kCobsOptionsVersion = 0x1FFFF;
inline constexpr std::size_t kCobsOptionsRecordBytes = 16440;
inline constexpr std::size_t kCobsTextChars = 4095;
inline constexpr std::string_view kCobsOptionsFile = "/settings_cobs_options.dat";
// The user's own token, and the installation's service token, each on the first line of a file
// of mode 0600 in the data folder.
inline constexpr std::string_view kCobsCustomTokenFile = "/cobs_custom_token.txt";
inline constexpr std::string_view kCobsServiceTokenFile = "/cobs_service_token.txt";

struct CobsOptions {
  std::string url;  // the submission endpoint
  std::string customToken;
  std::int32_t tokenMode = 0;  // 0 the installation's service token, 1 the custom one
};

// The cobs_service= host of service_hosts.txt with "/api/single_obs.api".
std::string DefaultCobsSubmissionUrl();
CobsOptions DefaultCobsOptions();
// The defaults, then the settings file and the custom token file; false when the settings file
// is missing or of another version (the defaults stay). A token still in the settings file is
// taken as the custom token.
bool ReadCobsOptions(CobsOptions& options);
// The record with an empty token field, and the custom token into its owner-only file (removed
// when empty).
bool SaveCobsOptions(const CobsOptions& options);

struct CobsObservation {
  std::string type, observerIcq, comet, obsDate, submitMode, location, magnitude, method,
      refCatalog, instrumentType, instrumentAperture, focalRatio, instrumentPower, comaDiameter,
      apertureShape, apertureSize, apertureUnit, camera, chip, software, imageCorrection, published,
      imageNumber, imagesCoadded, magnitudeError, comparisonMagnitude, pixelSizeX, pixelSizeY,
      pixelSizeUnit, comment, tailLength, tailLengthUnit, tailPa;
};

// The JSON object of the non-empty fields; number fields that are not JSON numbers as they stand
// are written as strings.
std::string CobsObservationToJson(const CobsObservation& observation);
// "&", "<" and ">" as entities; everything else unchanged.
std::string EscapeXmlText(std::string_view text);

struct CobsSubmitResult {
  bool sent = false;  // the request went through, whatever the status
  int status = 0;
  std::string response;
  std::string error;  // why it was not sent; names no token
};
struct CobsSubmitLimits {
  long connectTimeoutMs = 5000;
  long timeoutMs = 30000;
  std::string caFile{};  // further trusted certificates (a private service, tests)
};
// POSTs the observation to the options' URL, which must be https, to exactly its host, with
// the token of the options' mode. Blocks.
CobsSubmitResult SubmitCobsObservation(const CobsObservation& observation,
                                       const CobsOptions& options,
                                       const CobsSubmitLimits& limits = {});
