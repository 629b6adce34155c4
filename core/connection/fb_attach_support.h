#pragma once

// What a database attach and a service manager attach share. For the .cpp
// files of the connection library only: it pulls in the client API.

#include <stop_token>
#include <string>

#include "core/connection/fb_api.h"
#include "core/connection/fb_connection_options.h"

namespace tallyvane::connection::fb {

//! The client-side configuration every attach carries. The provider list pins
//! the route, so that a network connection never quietly becomes an embedded
//! one or back; a host other than this computer gets the strict login.
std::string ClientConfig(const FbConnectionOptions& options);

//! Throws the failure of an attach made with `options`: the client's error as
//! an FbException, and for a server that could not be reached the socket error
//! behind it as a nested platform::SocketException.
[[noreturn]] void ThrowAttachFailure(Firebird::IStatus* status, const FbConnectionOptions& options,
                                     const std::stop_token& stop);

}  // namespace tallyvane::connection::fb
