#pragma once

#include <string>
#include <string_view>

namespace tallyvane::app {

//! The once-only flag that keeps the offer to switch to a client-server endpoint from coming back.
class AutoswitchDismissal {
public:
    //! "conn_autoswitch_dismissed:" and the endpoint without surrounding white space.
    static std::string Key(std::string_view endpoint);
};

}  // namespace tallyvane::app
