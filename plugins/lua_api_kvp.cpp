/*
 * Gives scripts a key-value store as a Lua userdata with methods. LoadKvp builds the handle and
 * attaches the shared metatable, through which method calls and garbage collection reach the
 * store. Each method fetches the store through Self, which rejects foreign values and finalized
 * handles before other arguments are read. RegisterKvpApi must run before the first load, since it
 * creates that metatable.
 */
#include <new>
#include <optional>

#include "plugins/lua_api.h"
#include "plugins/lua_binding.h"
#include "plugins/lua_host.h"
#include "plugins/plugin_kvp.h"

namespace {

// One name serves as the metatable's registry key, the type test and the script's global, so these
// stay in step.
constexpr const char* kType = "CPluginKVP";

// The userdata of a handle: the store, empty once the handle was finalized.
struct KvpHandle {
  std::optional<CPluginKVP> store;
};

// Also catches a method called with a dot and no handle. The reference points into the userdata,
// so it is valid only while the handle is alive and not finalized.
CPluginKVP& Self(lua_State* L, const char* method) {
  auto* p = static_cast<KvpHandle*>(luaL_testudata(L, 1, kType));
  if (!p) throw LuaError(std::string("bad argument #1 to '") + method + "' (CPluginKVP expected)");
  if (!p->store) throw LuaError(std::string(method) + ": CPluginKVP handle is closed");
  return *p->store;
}

// Bound directly as a C function, not through BindFunction, so it ignores a foreign value instead
// of throwing as Self does. A second call finds the store empty and does nothing.
int Gc(lua_State* L) {
  // Once empty the handle owns nothing; a finalizer of another object may still reach it.
  if (auto* p = static_cast<KvpHandle*>(luaL_testudata(L, 1, kType))) p->store.reset();
  return 0;
}

int Save(lua_State* L, PluginLuaHost&) {
  lua_pushboolean(L, Self(L, "save").Save());
  return 1;
}

int SetString(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "set_string");
  const std::string key = ArgString(L, 2, "set_string"), value = ArgString(L, 3, "set_string");
  // A refused key or value becomes a script error, so the script need not test a return value.
  if (!kvp.SetString(key, value))
    throw LuaError("set_string: key or value cannot be stored: '" + key + "'");
  return 0;
}

int SetBool(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "set_bool");
  const std::string key = ArgString(L, 2, "set_bool");
  if (!kvp.SetBool(key, ArgBool(L, 3, "set_bool")))
    throw LuaError("set_bool: key cannot be stored: '" + key + "'");
  return 0;
}

int SetInt(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "set_int");
  const std::string key = ArgString(L, 2, "set_int");
  if (!kvp.SetInt(key, ArgInt(L, 3, "set_int")))
    throw LuaError("set_int: key cannot be stored: '" + key + "'");
  return 0;
}

int SetDouble(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "set_double");
  const std::string key = ArgString(L, 2, "set_double");
  if (!kvp.SetDouble(key, ArgNumber(L, 3, "set_double")))
    throw LuaError("set_double: key cannot be stored: '" + key + "'");
  return 0;
}

int GetString(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "get_string");
  const std::string key = ArgString(L, 2, "get_string");
  // The default is mandatory and is checked even when the key exists.
  const std::string def = ArgString(L, 3, "get_string");
  const std::string* v = kvp.Find(key);
  // The default applies only when Find returns null; a stored empty string is returned as it is.
  const std::string& out = v ? *v : def;
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

int GetBool(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "get_bool");
  const std::string key = ArgString(L, 2, "get_bool");
  const bool def = ArgBool(L, 3, "get_bool");
  bool v = false;
  // The return value of GetBool tells whether v was filled, so a stored false wins over a default
  // of true. GetInt and GetDouble treat a stored 0 the same way.
  lua_pushboolean(L, kvp.GetBool(key, v) ? v : def);
  return 1;
}

int GetInt(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "get_int");
  const std::string key = ArgString(L, 2, "get_int");
  const int def = ArgInt(L, 3, "get_int");
  std::int32_t v = 0;
  lua_pushinteger(L, kvp.GetInt(key, v) ? v : def);
  return 1;
}

int GetDouble(lua_State* L, PluginLuaHost&) {
  CPluginKVP& kvp = Self(L, "get_double");
  const std::string key = ArgString(L, 2, "get_double");
  const double def = ArgNumber(L, 3, "get_double");
  double v = 0;
  lua_pushnumber(L, kvp.GetDouble(key, v) ? v : def);
  return 1;
}

int LoadKvp(lua_State* L, PluginLuaHost&) {
  const std::string label = ArgString(L, 1, "load");
  void* memory = lua_newuserdatauv(L, sizeof(KvpHandle), 0);
  // Lua supplies raw memory, so the handle must be constructed before the metatable is set;
  // otherwise __gc could run on garbage.
  auto* handle = new (memory) KvpHandle();
  handle->store.emplace();
  luaL_setmetatable(L, kType);
  // Loading comes after the metatable is attached, so if it throws, the collector still releases
  // the store.
  handle->store->Load(label);
  return 1;
}

}  // namespace

void RegisterKvpApi(lua_State* L, PluginLuaHost& host) {
  // Expects the api table on top; each push up to the pop of the metatable is balanced, so -1
  // names that table again for "kvp".
  luaL_newmetatable(L, kType);
  lua_pushcfunction(L, Gc);
  lua_setfield(L, -2, "__gc");
  // getmetatable on a handle answers false: scripts never reach __gc or the metatable.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_newtable(L);
  const struct {
    const char* name;
    LuaFunction fn;
  } methods[] = {{"save", Save},        {"set_string", SetString}, {"set_bool", SetBool},
                 {"set_int", SetInt},   {"set_double", SetDouble}, {"get_string", GetString},
                 {"get_bool", GetBool}, {"get_int", GetInt},       {"get_double", GetDouble}};
  for (const auto& m : methods) BindFunction(L, -1, m.name, m.fn, host);
  // The global of the type names its methods only.
  lua_pushvalue(L, -1);
  lua_setglobal(L, kType);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  PushSubTable(L, -1, "kvp");
  BindFunction(L, -1, "load", LoadKvp, host);
  lua_pop(L, 1);
  host.AddDoc({"kvp", "load", "PluginKVP load(string plugin_label_id)", "1.0", "13.0",
               "Returns a KVP handle for the specified plugin label ID"});
}
