#pragma once
// A TCP connection to a loopback port from a chosen source address of 127.0.0.0/8, the way
// another local process would come: its reads give up after 20 s, so a test never waits for
// ever.

#include <string_view>

#include "platform/unique_fd.h"

namespace varnu::test {

// Not open when the connection failed.
UniqueFd OpenLoopbackConnection(int port, std::string_view from = "127.0.0.1");

}  // namespace varnu::test
