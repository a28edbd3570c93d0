#include <nlohmann/json.hpp>

#include "plugins/lua_api.h"
#include "plugins/lua_binding.h"
#include "plugins/lua_host.h"

namespace {

constexpr const char* kNotSetUp = "The COBS service is not set up in this build.";

void PushJson(lua_State* L, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      lua_createtable(L, 0, static_cast<int>(value.size()));
      for (const auto& [key, member] : value.items()) {
        if (member.is_null()) continue;
        PushJson(L, member);
        lua_setfield(L, -2, key.c_str());
      }
      return;
    case nlohmann::json::value_t::array: {
      lua_createtable(L, static_cast<int>(value.size()), 0);
      lua_Integer i = 1;
      for (const auto& element : value) {
        if (!element.is_null()) {
          PushJson(L, element);
          lua_rawseti(L, -2, i);
        }
        ++i;
      }
      return;
    }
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

int JsonDecode(lua_State* L, PluginLuaHost&) {
  const std::string text = ArgString(L, 1, "json_decode");
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw LuaError(std::string("json_decode: ") + e.what());
  }
  // Deeply nested input would exhaust the C stack.
  luaL_checkstack(L, 8, "json_decode");
  PushJson(L, value);
  return 1;
}

int CobsDefaults(lua_State* L, PluginLuaHost&) {
  lua_newtable(L);
  lua_pushstring(L, "C");
  lua_setfield(L, -2, "obs_type");
  lua_pushstring(L, "test");
  lua_setfield(L, -2, "submit_mode");
  return 1;
}

// The members of a submission, in the order the observation takes them.
constexpr const char* kSubmissionFields[] = {
    "obs_type",       "observer_icq",     "comet_name", "obs_date",      "submit_mode",
    "obs_location",   "obs_magnitude",    "obs_method", "ref_catalog",   "inst_type",
    "inst_aperture",  "inst_ratio",       "inst_power", "coma_diameter", "phot_aper_shape",
    "phot_aper_size", "phot_aper_unit",   "cam_type",   "chip_type",     "software",
    "img_corr",       "obs_pub",          "img_num",    "img_coadd",     "mag_error",
    "comp_star_mag",  "pix_size_x",       "pix_size_y", "pix_size_unit", "obs_comment",
    "tail_length",    "tail_length_unit", "tail_pa"};

// The first member that is missing or not a string; none when the table is complete.
const char* FirstInvalidField(lua_State* L, int table) {
  for (const char* key : kSubmissionFields) {
    if (!lua_istable(L, table)) return key;
    lua_pushstring(L, key);
    const int type = lua_rawget(L, table);
    lua_pop(L, 1);
    if (type != LUA_TSTRING) return key;
  }
  return nullptr;
}

// Checks the submission; sending it needs the COBS submission service, which this build lacks.
int CobsSubmit(lua_State* L, PluginLuaHost&) {
  const char* invalid = FirstInvalidField(L, 1);
  const std::string message =
      invalid ? std::string("Missing or invalid field: ") + invalid : std::string(kNotSetUp);
  lua_newtable(L);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "success");
  lua_pushlstring(L, message.data(), message.size());
  lua_setfield(L, -2, "message");
  return 1;
}

}  // namespace

void RegisterCobsLuaFunctions(lua_State* L, PluginLuaHost& host) {
  BindFunction(L, -1, "json_decode", JsonDecode, host);
  BindFunction(L, -1, "get_cobs_defaults", CobsDefaults, host);
  BindFunction(L, -1, "cobs_submit", CobsSubmit, host);
}
