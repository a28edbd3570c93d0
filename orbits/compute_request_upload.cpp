#include "orbits/compute_request_upload.h"

#include "astrometry/plate_solve_upload.h"
#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::int32_t kProgramVersion = 1000;

std::string FieldValue(const RequestField& field) {
  switch (field.type) {
    case kRequestFieldText:
      return field.text;
    case kRequestFieldDouble:
      return PrintfText("%f", field.real);
    case kRequestFieldInt:
      return PrintfText("%i", field.integer);
    default:
      return {};
  }
}

std::string FieldPart(std::string_view boundary, std::string_view name, std::string_view value) {
  return "--" + std::string(boundary) + "\r\nContent-Disposition: form-data; name=\"" +
         std::string(name) + "\"\r\n\r\n" + std::string(value) + "\r\n";
}

double SignedLatitude(const Observatory& o) {
  return o.latHemisphere == 1 ? -o.latitude : o.latitude;
}

double SignedLongitude(const Observatory& o) {
  return o.lonHemisphere == 1 ? -o.longitude : o.longitude;
}

double JulianDateToSeconds(double jd) {
  double seconds = 0.0;
  return JulianDateToTime64(jd, seconds) ? seconds : 0.0;
}

}  // namespace

void AddRequestFieldText(RequestFields& fields, std::string_view name, std::string_view text) {
  RequestField field;
  field.name = name;
  field.text = text;
  fields.push_back(std::move(field));
}

void AddRequestFieldDouble(RequestFields& fields, std::string_view name, double value) {
  RequestField field;
  field.name = name;
  field.type = kRequestFieldDouble;
  field.real = value;
  fields.push_back(std::move(field));
}

void AddRequestFieldInt(RequestFields& fields, std::string_view name, std::int32_t value) {
  RequestField field;
  field.name = name;
  field.type = kRequestFieldInt;
  field.integer = value;
  fields.push_back(std::move(field));
}

void AddRequestHeaderFields(RequestFields& fields, const ComputeRequestHeader& header,
                            const Observatory* observatory) {
  const UploadFields machine = MachineUploadFields();
  AddRequestFieldText(fields, "os_name", "windows");
  AddRequestFieldInt(fields, "num_procs", machine.processors);
  AddRequestFieldInt(fields, "physical_mem",
                     static_cast<std::int32_t>(machine.physicalMemoryKb & 0xffffffffu));
  AddRequestFieldInt(fields, "varnu_version", kProgramVersion);
  AddRequestFieldText(fields, "obs_code", observatory ? observatory->mpcCode : "none");
  AddRequestFieldDouble(fields, "obs_lat", observatory ? SignedLatitude(*observatory) : 0.0);
  AddRequestFieldDouble(fields, "obs_lon", observatory ? SignedLongitude(*observatory) : 0.0);
  AddRequestFieldText(fields, "obj_name", header.objectName);
  AddRequestFieldInt(fields, "num_objs", header.objectCount);
  AddRequestFieldInt(fields, "num_jd", header.timeCount);
  AddRequestFieldDouble(fields, "first_jd", JulianDateToSeconds(header.firstJulianDate));
  AddRequestFieldInt(fields, "req_type", header.requestType);
}

RequestBody FormatContentFromFile(std::string_view path, const RequestFields& fields,
                                  std::string_view boundary) {
  const auto bytes = ReadWholeFile(path, kMaxRequestUploadBytes + 1);
  if (!bytes) {
    const auto head = ReadFileHead(path, 1);
    return {std::nullopt, head ? "FormatContentFromFile: File size exceeds limit"
                               : "FormatContentFromFile: Could not open file for reading"};
  }
  if (bytes->empty()) return {std::nullopt, "FormatContentFromFile: File is empty"};
  if (bytes->size() > kMaxRequestUploadBytes)
    return {std::nullopt, "FormatContentFromFile: File size exceeds limit"};
  const std::string b(boundary);
  std::string body =
      "--" + b +
      "\r\nContent-Disposition: form-data; name=\"fileToUpload\"; "
      "filename=\"varnu-file.dat\"\r\nContent-Type: application/octet-stream\r\n\r\n";
  body.append(bytes->begin(), bytes->end());
  body += "\r\n";
  for (const RequestField& field : fields) {
    const bool known = field.type >= kRequestFieldText && field.type <= kRequestFieldInt;
    if (known) body += FieldPart(b, field.name, FieldValue(field));
  }
  body += FieldPart(b, "submit", "Upload File");
  body += "--" + b + "--\r\n";
  return {std::move(body), {}};
}
