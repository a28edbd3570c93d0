#pragma once
// A thin layer over Lua's C API for the program's functions. A bound function throws
// LuaError; the trampoline turns it into a Lua error once no C++ object is left on its frame.

#include <lua.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class PluginLuaHost;

struct LuaError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using LuaFunction = int (*)(lua_State* L, PluginLuaHost& host);

// Stores fn under name in the table at tableIndex, as a closure that carries host.
void BindFunction(lua_State* L, int tableIndex, const char* name, LuaFunction fn,
                  PluginLuaHost& host);
// The sub-table of host named name, made when it is not a table; pushed on the stack.
void PushSubTable(lua_State* L, int hostIndex, const char* name);

// Arguments, checked with the binding's argument error.
std::string ArgString(lua_State* L, int index, const char* function);
double ArgNumber(lua_State* L, int index, const char* function);
int ArgInt(lua_State* L, int index, const char* function);
bool ArgBool(lua_State* L, int index, const char* function);
void ArgFunction(lua_State* L, int index, const char* function);

// Settings readers: an absent or nil field keeps out; a field of another type throws
// "lua: error: Expected <type> for '<key>'".
void ReadBoolField(lua_State* L, int table, const char* key, bool& out);
void ReadIntField(lua_State* L, int table, const char* key, std::int32_t& out, int offset = 0);
void ReadNumberField(lua_State* L, int table, const char* key, double& out);
void ReadStringField(lua_State* L, int table, const char* key, std::string& out);

// Rounds halves away from zero into the int32 range.
std::int32_t RoundToInt(double value);

// A protected call of the function below nargs arguments; false with the error text.
bool ProtectedCall(lua_State* L, int nargs, int nresults, std::string& error);
std::string ErrorText(lua_State* L, int index);
