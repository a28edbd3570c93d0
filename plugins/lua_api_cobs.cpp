#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "comets/cobs_submission.h"
#include "comets/comet_icq_settings.h"

#include "plugins/lua_api.h"
#include "plugins/lua_binding.h"
#include "plugins/lua_host.h"
#include "plugins/plugin_services.h"

namespace {

void SetString(lua_State* L, const char* key, const std::string& value) {
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, key);
}

// Nesting levels json_decode takes; deeper text is refused before anything is pushed.
constexpr int kMaxJsonDepth = 200;

struct JsonTooDeep {};

void PushJson(lua_State* L, const nlohmann::json& value);

// One more level on the Lua stack: its table and one member being built.
void CheckJsonLevel(lua_State* L) {
  if (!lua_checkstack(L, 2)) throw LuaError("json_decode: nesting too deep");
}

void PushJsonObject(lua_State* L, const nlohmann::json& value) {
  CheckJsonLevel(L);
  lua_createtable(L, 0, static_cast<int>(value.size()));
  for (const auto& [key, member] : value.items()) {
    if (member.is_null()) continue;
    PushJson(L, member);
    lua_setfield(L, -2, key.c_str());
  }
}

void PushJsonArray(lua_State* L, const nlohmann::json& value) {
  CheckJsonLevel(L);
  lua_createtable(L, static_cast<int>(value.size()), 0);
  lua_Integer i = 1;
  for (const auto& element : value) {
    if (!element.is_null()) {
      PushJson(L, element);
      lua_rawseti(L, -2, i);
    }
    ++i;
  }
}

void PushJson(lua_State* L, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      return PushJsonObject(L, value);
    case nlohmann::json::value_t::array:
      return PushJsonArray(L, value);
    case nlohmann::json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      lua_pushlstring(L, s.data(), s.size());
      return;
    }
    case nlohmann::json::value_t::boolean:
      lua_pushboolean(L, value.get<bool>());
      return;
    case nlohmann::json::value_t::number_integer:
      lua_pushinteger(L, value.get<std::int64_t>());
      return;
    case nlohmann::json::value_t::number_unsigned:
      lua_pushinteger(L, static_cast<lua_Integer>(value.get<std::uint64_t>()));
      return;
    case nlohmann::json::value_t::number_float:
      lua_pushnumber(L, value.get<double>());
      return;
    default:
      lua_pushnil(L);
  }
}

nlohmann::json ParseJson(const std::string& text) {
  const auto limit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) throw JsonTooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text, limit);
  } catch (const JsonTooDeep&) {
    throw LuaError("json_decode: nesting too deep");
  } catch (const nlohmann::json::exception& e) {
    throw LuaError(std::string("json_decode: ") + e.what());
  }
}

int JsonDecode(lua_State* L, PluginLuaHost&) {
  const nlohmann::json value = ParseJson(ArgString(L, 1, "json_decode"));
  PushJson(L, value);
  return 1;
}

// The ICQ record's members; the rest come from the comet photometry window.
void SetIcqDefaults(lua_State* L, const CometIcqSettings& icq) {
  const std::pair<const char*, std::string> members[] = {{"observer_icq", icq.observerCode},
                                                         {"obs_method", icq.method.substr(0, 1)},
                                                         {"inst_type", icq.telescopeCode},
                                                         {"cam_type", icq.cameraCode},
                                                         {"chip_type", icq.chipCode},
                                                         {"software", "VRN"},
                                                         {"phot_aper_shape", "C"},
                                                         {"phot_aper_unit", "m"},
                                                         {"obs_pub", "U"},
                                                         {"pix_size_unit", "s"}};
  for (const auto& [key, value] : members) SetString(L, key, value);
}

int CobsDefaults(lua_State* L, PluginLuaHost& host) {
  lua_newtable(L);
  SetString(L, "obs_type", "C");
  SetString(L, "submit_mode", "test");
  PluginServices* services = host.Services();
  const std::optional<CometCobsValues> window =
      services ? services->CometWindowCobsValues() : std::nullopt;
  if (!window) return 1;
  CometIcqSettings icq;
  LoadCometIcqSettings(icq);
  SetIcqDefaults(L, icq);
  for (const auto& [key, value] : *window) SetString(L, key.c_str(), value);
  return 1;
}

// The members of a submission, in the order the observation takes them.
struct SubmissionField {
  const char* key;
  std::string CobsObservation::*member;
};
constexpr SubmissionField kSubmissionFields[] = {
    {"obs_type", &CobsObservation::type},
    {"observer_icq", &CobsObservation::observerIcq},
    {"comet_name", &CobsObservation::comet},
    {"obs_date", &CobsObservation::obsDate},
    {"submit_mode", &CobsObservation::submitMode},
    {"obs_location", &CobsObservation::location},
    {"obs_magnitude", &CobsObservation::magnitude},
    {"obs_method", &CobsObservation::method},
    {"ref_catalog", &CobsObservation::refCatalog},
    {"inst_type", &CobsObservation::instrumentType},
    {"inst_aperture", &CobsObservation::instrumentAperture},
    {"inst_ratio", &CobsObservation::focalRatio},
    {"inst_power", &CobsObservation::instrumentPower},
    {"coma_diameter", &CobsObservation::comaDiameter},
    {"phot_aper_shape", &CobsObservation::apertureShape},
    {"phot_aper_size", &CobsObservation::apertureSize},
    {"phot_aper_unit", &CobsObservation::apertureUnit},
    {"cam_type", &CobsObservation::camera},
    {"chip_type", &CobsObservation::chip},
    {"software", &CobsObservation::software},
    {"img_corr", &CobsObservation::imageCorrection},
    {"obs_pub", &CobsObservation::published},
    {"img_num", &CobsObservation::imageNumber},
    {"img_coadd", &CobsObservation::imagesCoadded},
    {"mag_error", &CobsObservation::magnitudeError},
    {"comp_star_mag", &CobsObservation::comparisonMagnitude},
    {"pix_size_x", &CobsObservation::pixelSizeX},
    {"pix_size_y", &CobsObservation::pixelSizeY},
    {"pix_size_unit", &CobsObservation::pixelSizeUnit},
    {"obs_comment", &CobsObservation::comment},
    {"tail_length", &CobsObservation::tailLength},
    {"tail_length_unit", &CobsObservation::tailLengthUnit},
    {"tail_pa", &CobsObservation::tailPa}};

// Fills the observation; the first member that is missing or not a string, none when complete.
const char* ReadSubmission(lua_State* L, int table, CobsObservation& observation) {
  for (const SubmissionField& field : kSubmissionFields) {
    if (!lua_istable(L, table)) return field.key;
    lua_pushstring(L, field.key);
    const int type = lua_rawget(L, table);
    if (type == LUA_TSTRING) {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      observation.*field.member = std::string(text, size);
    }
    lua_pop(L, 1);
    if (type != LUA_TSTRING) return field.key;
  }
  return nullptr;
}

int PushAnswer(lua_State* L, bool success, const std::string& message) {
  lua_newtable(L);
  lua_pushboolean(L, success ? 1 : 0);
  lua_setfield(L, -2, "success");
  SetString(L, "message", message);
  return 1;
}

// Hands the observation to the comet photometry window; the service's answer reaches the
// plug-in's pages from there.
int CobsSubmit(lua_State* L, PluginLuaHost& host) {
  auto observation = std::make_shared<CobsObservation>();
  if (const char* invalid = ReadSubmission(L, 1, *observation))
    return PushAnswer(L, false, std::string("Missing or invalid field: ") + invalid);
  if (PluginServices* services = host.Services())
    services->PostCobsSubmission(std::move(observation));
  return PushAnswer(L, true, "OK");
}

}  // namespace

void RegisterCobsLuaFunctions(lua_State* L, PluginLuaHost& host) {
  BindFunction(L, -1, "json_decode", JsonDecode, host);
  BindFunction(L, -1, "get_cobs_defaults", CobsDefaults, host);
  BindFunction(L, -1, "cobs_submit", CobsSubmit, host);
}
