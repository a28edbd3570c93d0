/*
 * Connects C++ functions to Lua and checks the values that scripts hand them. BindFunction stores
 * a closure over Trampoline that carries the host and the target function; the target reads its
 * input through the Arg and Read helpers, which throw LuaError on a wrong type, and Trampoline
 * turns the exception into a Lua error. ProtectedCall covers the way from C++ into Lua and returns
 * errors as text. The Read helpers leave the stack balanced even when they throw.
 */
#include "plugins/lua_binding.h"

#include <climits>
#include <cmath>

#include "plugins/lua_host.h"

namespace {

// The upvalue numbers must match the push order in BindFunction: host first, function second.
int Trampoline(lua_State* L) {
  auto fn = reinterpret_cast<LuaFunction>(lua_touserdata(L, lua_upvalueindex(2)));
  auto* host = static_cast<PluginLuaHost*>(lua_touserdata(L, lua_upvalueindex(1)));
  {
    // The string sits in an inner block because lua_error may leave by longjmp, which runs no
    // destructors. lua_pushlstring copies the text, so the string can end before the jump.
    std::string error;
    try {
      return fn(L, *host);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "Unknown exception";
    }
    lua_pushlstring(L, error.data(), error.size());
  }
  return lua_error(L);
}

// Calling fast(nil) gives "bad argument #1 to 'fast' (function expected, got nil)".
[[noreturn]] void ArgError(lua_State* L, int index, const char* function, const char* expected) {
  throw LuaError("bad argument #" + std::to_string(index) + " to '" + function + "' (" + expected +
                 " expected, got " + luaL_typename(L, index) + ")");
}

// The field key of table on the top of the stack; the caller pops it.
int GetField(lua_State* L, int table, const char* key) {
  lua_pushstring(L, key);
  // The pushed key shifts relative indexes by one, so a table at -1 is now at -2. The raw read
  // runs no __index metamethod: a default supplied by a metatable counts as absent.
  return lua_rawget(L, table < 0 ? table - 1 : table);
}

[[noreturn]] void FieldError(lua_State* L, const char* type, const char* key) {
  // Removes the value GetField pushed, since the throw skips the reader's own pop.
  lua_pop(L, 1);
  throw LuaError(std::string("lua: error: Expected ") + type + " for '" + key + "'");
}

}  // namespace

void BindFunction(lua_State* L, int tableIndex, const char* name, LuaFunction fn,
                  PluginLuaHost& host) {
  // Made absolute because the pushes below would move a relative index away from the table.
  const int table = lua_absindex(L, tableIndex);
  lua_pushlightuserdata(L, &host);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(fn));
  lua_pushcclosure(L, Trampoline, 2);
  lua_setfield(L, table, name);
}

void PushSubTable(lua_State* L, int hostIndex, const char* name) {
  const int hostTable = lua_absindex(L, hostIndex);
  lua_getfield(L, hostTable, name);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  // lua_setfield consumes one copy; the other stays on the stack as the result.
  lua_pushvalue(L, -1);
  lua_setfield(L, hostTable, name);
}

std::string ArgString(lua_State* L, int index, const char* function) {
  // lua_isstring would also accept numbers; here 5 is refused and "5" accepted. The copy below
  // goes by length, so embedded zero bytes survive.
  if (lua_type(L, index) != LUA_TSTRING) ArgError(L, index, function, "string");
  std::size_t n = 0;
  const char* s = lua_tolstring(L, index, &n);
  return std::string(s, n);
}

double ArgNumber(lua_State* L, int index, const char* function) {
  if (lua_type(L, index) != LUA_TNUMBER) ArgError(L, index, function, "number");
  return lua_tonumber(L, index);
}

// A Lua integer is clamped, so 3000000000 gives 2147483647. Floats go through RoundToInt, and
// anything else gets ArgNumber's error.
int ArgInt(lua_State* L, int index, const char* function) {
  if (lua_isinteger(L, index)) {
    const lua_Integer v = lua_tointeger(L, index);
    return static_cast<int>(std::clamp<lua_Integer>(v, INT_MIN, INT_MAX));
  }
  return RoundToInt(ArgNumber(L, index, function));
}

bool ArgBool(lua_State* L, int index, const char* function) {
  if (lua_type(L, index) != LUA_TBOOLEAN) ArgError(L, index, function, "boolean");
  return lua_toboolean(L, index) != 0;
}

void ArgFunction(lua_State* L, int index, const char* function) {
  if (lua_type(L, index) != LUA_TFUNCTION) ArgError(L, index, function, "function");
}

std::int32_t RoundToInt(double value) {
  // NaN has no place in the range and becomes 0. The clamp has to precede the cast, because
  // converting an out-of-range double to an integer is undefined; 1e12 gives 2147483647 and -2.5
  // gives -3.
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  return static_cast<std::int32_t>(std::clamp(r, double{INT_MIN}, double{INT_MAX}));
}

void ReadBoolField(lua_State* L, int table, const char* key, bool& out) {
  const int type = GetField(L, table, key);
  // No truthiness here: 0, 1 or "true" throws.
  if (type == LUA_TBOOLEAN)
    out = lua_toboolean(L, -1) != 0;
  else if (type != LUA_TNIL)
    FieldError(L, "boolean", key);
  lua_pop(L, 1);
}

void ReadIntField(lua_State* L, int table, const char* key, std::int32_t& out, int offset) {
  const int type = GetField(L, table, key);
  if (type == LUA_TNUMBER) {
    const std::int32_t v = lua_isinteger(L, -1) ? static_cast<std::int32_t>(std::clamp<lua_Integer>(
                                                      lua_tointeger(L, -1), INT_MIN, INT_MAX))
                                                : RoundToInt(lua_tonumber(L, -1));
    // The offset applies to a value that was read: 3 with offset -1 stores 2, while an absent key
    // leaves out as it was.
    out = v + offset;
  } else if (type != LUA_TNIL) {
    FieldError(L, "number", key);
  }
  lua_pop(L, 1);
}

void ReadNumberField(lua_State* L, int table, const char* key, double& out) {
  const int type = GetField(L, table, key);
  if (type == LUA_TNUMBER)
    out = lua_tonumber(L, -1);
  else if (type != LUA_TNIL)
    FieldError(L, "number", key);
  lua_pop(L, 1);
}

void ReadStringField(lua_State* L, int table, const char* key, std::string& out) {
  const int type = GetField(L, table, key);
  if (type == LUA_TSTRING) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    out.assign(s, n);
  } else if (type != LUA_TNIL) {
    FieldError(L, "string", key);
  }
  lua_pop(L, 1);
}

std::string ErrorText(lua_State* L, int index) {
  // An error object may be any Lua value; a table, for instance, gets the fixed text. The value
  // stays on the stack for the caller to pop.
  if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return std::string(s, n);
  }
  return "Unknown exception";
}

bool ProtectedCall(lua_State* L, int nargs, int nresults, std::string& error) {
  // lua_pcall removes the function and its arguments either way. On failure just the error value
  // is left, and it is popped here, so the caller has nothing to clean up.
  if (lua_pcall(L, nargs, nresults, 0) == LUA_OK) return true;
  error = ErrorText(L, -1);
  lua_pop(L, 1);
  return false;
}
