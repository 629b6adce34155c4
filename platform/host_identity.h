#pragma once

#include <string>
#include <vector>

#include "platform/ip_address.h"

namespace tallyvane::platform {

//! The names and addresses by which other computers reach this one, for
//! telling whether a Saga server named in the settings is this computer.
class HostIdentity {
public:
    //! The computer's short name (Windows' NetBIOS name; the host name up to
    //! its first '.' on Linux). Throws std::system_error when it cannot be had.
    static std::string MachineName();
    //! The computer's DNS name: the canonical name the resolver gives for the
    //! host name, else the host name itself. Throws std::system_error when the
    //! host name cannot be had.
    static std::string DnsHostName();
    //! The unicast addresses of every network interface, whatever its state
    //! (loopback included). Throws std::system_error when the interfaces cannot
    //! be listed.
    static std::vector<IpAddress> InterfaceAddresses();
};

}  // namespace tallyvane::platform
